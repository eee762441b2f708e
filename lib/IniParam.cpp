#include "IniParam.h"

#include <QFile>
#include <QStringDecoder>

#include "AtomicFileWriter.h"
#include "Cp1252.h"
#include "IniDocument.h"

namespace {

constexpr qsizetype kValueBuffer = 1024;
constexpr qsizetype kKeyListBuffer = 4096;

// Ini files are UTF-8. A file that is not valid UTF-8 was written in the 8-bit code page 1252 by an
// older program: it is read as such, and written back as UTF-8 at its next change.
QString DecodeIniText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Cp1252::Decode(bytes) : text;
}

IniDocument Load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return IniDocument::Parse(DecodeIniText(file.readAll()));
}

// A failed write is silent, as every write of these functions; the old file is then left whole.
void Save(const IniDocument& doc, const QString& fileName) {
    (void)AtomicFileWriter::WriteFile(fileName, doc.ToText().toUtf8());
}

QString TrimSpaces(const QString& s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == u' ') ++first;
    while (last > first && s[last - 1] == u' ') --last;
    return s.mid(first, last - first);
}

// What the system's fixed buffer leaves of a value: at most size - 1 characters, up to the first NUL.
QString ThroughBuffer(const QString& value) {
    QString kept = value.left(kValueBuffer - 1);
    const qsizetype nul = kept.indexOf(QChar(u'\0'));
    if (nul >= 0)
        kept.truncate(nul);
    return kept;
}

}  // namespace

QString IniParam::GetPrivateParam(const QString& sTopic, const QString& sItem, const QString& sDefaut,
                                  const QString& sIniFileName) {
    std::lock_guard lock(mutex_);
    const auto value = Load(sIniFileName).Value(sTopic, sItem);
    return TrimSpaces(ThroughBuffer(value.value_or(sDefaut)));
}

void IniParam::SetPrivateParam(const QString& sTopic, const QString& sItem, const QString& sValue,
                               const QString& sIniFileName) {
    std::lock_guard lock(mutex_);
    IniDocument doc = Load(sIniFileName);
    if (doc.SetValue(sTopic, sItem, sValue))
        Save(doc, sIniFileName);
}

void IniParam::SetPrivateParams(const QString& sTopic, const QList<std::pair<QString, QString>>& items,
                                const QString& sIniFileName) {
    std::lock_guard lock(mutex_);
    IniDocument doc = Load(sIniFileName);
    bool changed = false;
    for (const auto& [key, value] : items) changed = doc.SetValue(sTopic, key, value) || changed;
    if (changed)
        Save(doc, sIniFileName);
}

void IniParam::DelPrivateParam(const QString& sTopic, const QString& sItem, const QString& sIniFileName) {
    std::lock_guard lock(mutex_);
    IniDocument doc = Load(sIniFileName);
    if (doc.RemoveKey(sTopic, sItem))
        Save(doc, sIniFileName);
}

void IniParam::DelPrivateSection(const QString& sTopic, const QString& sIniFileName) {
    std::lock_guard lock(mutex_);
    IniDocument doc = Load(sIniFileName);
    if (doc.RemoveSection(sTopic))
        Save(doc, sIniFileName);
}

int16_t IniParam::GetPrivateParamsList(QStringList& sTab, const QString& sTopic,
                                       const QString& sIniFileName) {
    std::unique_lock lock(mutex_);
    const QStringList keys = Load(sIniFileName).Keys(sTopic);
    lock.unlock();
    QStringList names;
    qsizetype used = 1;  // the empty name that ends the list
    for (const QString& key : keys) {
        used += key.size() + 1;
        if (used > kKeyListBuffer || names.size() == INT16_MAX)
            break;
        names.append(key);
    }
    if (!names.isEmpty())
        sTab = names;
    return static_cast<int16_t>(names.size());
}

IniParam& IniParamInstance() {
    static IniParam instance;
    return instance;
}
