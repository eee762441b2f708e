/*
 * Implements the shared helpers. The separators come from the source once and are cached. Mini,
 * Maxi and Borner rank values through IsGreater using those separators. Num tries the locale
 * reader before a comma rule. Results that do not fit their type raise LibError(ErrNo::Overflow).
 */
#include "Divers.h"

#include <QProcess>
#include <cmath>
#include <limits>

#include "LibError.h"
#include "NumberText.h"
#include "VariantOrder.h"

namespace {

bool IsSpace(QChar c) {
    return c == u' ' || c == QChar(0xA0);
}

// Drops every space and no-break space that is not the first character, from the left, until the
// first one left is the first character or none is left.
QString WithoutInnerSpaces(QString text) {
    // One space is removed per pass: "1 2 3" becomes "123". " 1 2" is returned as is, because the
    // first space found sits at the start.
    for (;;) {
        const auto it = std::find_if(text.begin(), text.end(), IsSpace);
        if (it == text.end() || it == text.begin())
            return text;
        text.remove(it - text.begin(), 1);
    }
}

// Reached only when the locale reader fails. "1,234.5" drops the comma and reads 1234.5, and
// "1,2,3" reads 123. "1,5" reads 1.5 when the locale's decimal is ","; when it is ".", reading
// stops at the comma.
double ReadWithCommas(QString text, const QString& decimal) {
    if (text.contains(u'.'))
        return ReadLeadingNumber(text.remove(u','));
    const qsizetype commas = text.count(u',');
    if (commas == 0)
        return 0;
    if (commas > 1)
        return ReadLeadingNumber(text.remove(u','));
    if (decimal != QStringLiteral("."))
        text.replace(u',', u'.');
    return ReadLeadingNumber(text);
}

QString WithoutQuotes(const QString& name) {
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

Divers::Divers(SeparatorSource source) : source_(std::move(source)) {}

const LocaleSeparators& Divers::Separators() {
    // A null source gives an empty set that CompleteSeparators fills with the defaults.
    if (!separators_)
        separators_ = CompleteSeparators(source_ ? source_() : LocaleSeparators{});
    return *separators_;
}

QString Divers::SepList() {
    return Separators().list;
}
QString Divers::SepDec() {
    return Separators().decimal;
}
QString Divers::SepMil() {
    return Separators().thousands;
}

QVariant Divers::Mini(const QVariant& ValA, const QVariant& ValB) {
    return IsGreater(ValA, ValB, Separators()) ? ValB : ValA;
}

QVariant Divers::Maxi(const QVariant& ValA, const QVariant& ValB) {
    return IsGreater(ValA, ValB, Separators()) ? ValA : ValB;
}

void Divers::Borner(QVariant& Valeur, const QVariant& ValMin, const QVariant& ValMax) {
    // The maximum is applied before the minimum, so crossed bounds give ValMin. Valeur 5 with min
    // 10 and max 3 gives Mini(5,3)=3, then Maxi(3,10)=10.
    Valeur = Mini(Valeur, ValMax);
    Valeur = Maxi(Valeur, ValMin);
}

float Divers::Num(const QString& ValTxt) {
    const QString text = WithoutInnerSpaces(ValTxt);
    if (text.isEmpty())
        return 0;
    const auto local = ReadLocaleNumber(text, Separators());
    const double value = local ? *local : ReadWithCommas(text, Separators().decimal);
    // Tested on the double before narrowing. NaN and infinity count as overflow, as does 1e39,
    // which is above float's largest value of about 3.4e38.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw LibError(ErrNo::Overflow);
    return static_cast<float>(value);
}

int16_t Divers::Ceiling(double Num) {
    const double up = std::ceil(Num);
    // The range test is negated so that NaN, for which every comparison is false, is refused too.
    // 32767.2 rounds up to 32768 and throws.
    if (!(up >= std::numeric_limits<int16_t>::min() && up <= std::numeric_limits<int16_t>::max()))
        throw LibError(ErrNo::Overflow);
    return static_cast<int16_t>(up);
}

QString Divers::Remplace(const QString& Original, const QString& Rech, const QString& Rempl) {
    // An empty Rech would be found at 0 and Rempl inserted in front, so it is ruled out.
    const qsizetype at = Rech.isEmpty() ? -1 : Original.indexOf(Rech);
    if (at < 0)
        return Original;
    return QString(Original).replace(at, Rech.size(), Rempl);
}

bool Divers::LaunchAndWaitForApp(const QString& AppName, const QString& AppDir, const QString& CmdLine,
                                 bool /*Masked*/) {
    QStringList arguments = QProcess::splitCommand(CmdLine.trimmed());
    QString program = WithoutQuotes(AppName.trimmed());
    if (program.isEmpty()) {
        if (arguments.isEmpty())
            return false;
        program = arguments.takeFirst();
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(AppDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    // The result says whether the process finished; its exit code is not looked at.
    return process.waitForFinished(-1);
}

Divers& DiversInstance() {
    static Divers instance;
    return instance;
}
