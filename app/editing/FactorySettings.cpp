/*
 * Keeps a working copy of the factory settings read from the settings store, with one pending flag
 * per page, and writes a page only when its Apply method runs. The transmission page writes tag 30
 * and then the image's option. The company page first judges the logo through LogoFile, then
 * installs it and writes tags 20 to 22. The static helpers read the option from the unit and
 * prepare the separate image that carries the unit's configuration back.
 */
#include "FactorySettings.h"

#include <QDir>
#include <climits>
#include <vector>

#include "DbError.h"
#include "Global.h"
#include "IniNumber.h"
#include "RunTimeError.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"

namespace {

QString tagText(int tag) {
    return QString::number(tag);
}

// The stored option as startup reads it for the menu: on when its number is not 0 (a number too
// large to hold is not 0 either).
bool storedTransmission() {
    try {
        return IniInteger(GetConfig(tagText(FactorySettings::TagTransmission)), INT32_MIN, INT32_MAX) != 0;
    } catch (const RunTimeError&) {
        // Any RunTimeError raised while reading the tag lands here, so such a stored value turns
        // the option on.
        return true;
    }
}

// CR LF is folded to LF first so it is not doubled; for example "a\r\nb\rc\nd" becomes
// "a\nb\nc\nd" and then "a\r\nb\r\nc\r\nd".
QString withCrLf(QString text) {
    return text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
}

}  // namespace

FactorySettings::FactorySettings(QString dataDirectory) : dataDirectory_(std::move(dataDirectory)) {
    transmission_ = storedTransmission();
    companyName_ = GetConfig(tagText(TagCompanyName));
    companyAddress_ = GetConfig(tagText(TagCompanyAddress));
    // The stored name is shown as it is; it is checked when page 2 is applied.
    logo_.name = GetConfig(tagText(TagLogo));
}

void FactorySettings::setTransmissionOn(bool on) {
    transmission_ = on;
    transmissionPending_ = true;
}

void FactorySettings::setCompanyName(const QString& name) {
    companyName_ = name;
    companyPending_ = true;
}

void FactorySettings::setCompanyAddress(const QString& address) {
    companyAddress_ = withCrLf(address);
    companyPending_ = true;
}

void FactorySettings::setLogoName(const QString& name) {
    companyPending_ = true;
    logoChanged_ = true;
    // A typed name equal to the chosen file's keeps its copy plan; any other name drops it, so
    // Named looks it up in the data directory when the page is applied.
    if (logoChosen_ && name == logo_.name)
        return;
    logoChosen_ = false;
    logo_ = LogoFile::Plan();
    logo_.name = name;
}

LogoFile::Plan FactorySettings::ChooseLogoFile(const QString& path) {
    const LogoFile::Plan plan = LogoFile::Choose(path, dataDirectory_);
    if (plan.verdict != LogoFile::Verdict::Accepted)
        return plan;
    logo_ = plan;
    logoChosen_ = true;
    logoChanged_ = true;
    companyPending_ = true;
    return plan;
}

void FactorySettings::ApplyTransmission(VigilMemClass& image) {
    if (!WriteConfig(tagText(TagTransmission), transmission_ ? "1" : "0"))
        RaiseDbError(DbErr::NoCurrentRecord, "T_Config has no row for tag 30");
    image.setValidationAlerion(transmission_);
    // The pending flag is cleared only after both writes; when RaiseDbError throws, page 1 stays
    // pending.
    transmissionPending_ = false;
}

bool FactorySettings::ApplyCompany(const std::function<bool(const QString& name)>& allowReplace,
                                   CompanyRefusal* refusal) {
    CompanyRefusal why;
    // A logo the user changed is judged again now (the file may have changed since it was chosen); a
    // name left as stored is kept as it is.
    LogoFile::Plan logo = logo_;
    if (logoChanged_)
        logo = logoChosen_ ? LogoFile::Choose(logo_.source, dataDirectory_)
                           : LogoFile::Named(logo_.name, dataDirectory_);
    why.verdict = logo.verdict;
    // Replacing a different picture goes ahead only when a callback is given and agrees; an empty
    // allowReplace counts as declining.
    if (logo.verdict == LogoFile::Verdict::Accepted && logo.replacesOther &&
        !(allowReplace && allowReplace(logo.name)))
        why.replaceDeclined = true;
    if (why.verdict != LogoFile::Verdict::Accepted || why.replaceDeclined) {
        if (refusal)
            *refusal = why;
        return false;
    }
    // Install copies only when the plan says so and raises before any tag is written, so a failed
    // copy leaves the page pending.
    LogoFile::Install(logo, dataDirectory_);
    WriteConfig(tagText(TagCompanyName), companyName_);
    WriteConfig(tagText(TagCompanyAddress), companyAddress_);
    WriteConfig(tagText(TagLogo), logo.name);
    // The installed plan becomes the stored logo, and its copy flag is cleared so that a later
    // apply with no change does not copy again.
    logo_ = logo;
    logo_.copy = false;
    logoChosen_ = false;
    logoChanged_ = false;
    companyPending_ = false;
    return true;
}

bool FactorySettings::TransmissionFromUnitWord(int32_t word) {
    return word != 0;
}

int32_t FactorySettings::ReadTransmissionFromUnit(TavoComCtrl& link, int16_t unit, bool& on) {
    std::vector<int32_t> words;
    const int32_t result = link.ReadWords(unit, TransmissionRegister, 1, words);
    if (result == eCommErrNone)
        on = TransmissionFromUnitWord(words[0]);
    return result;
}

VigilMemClass FactorySettings::UnitImage(TavoComCtrl& link) {
    VigilMemClass image(&link);
    image.setTextCoding(UnitTextCoding::Raw);
    return image;
}

bool FactorySettings::ReadCompleted(int32_t result, const VigilMemClass& image) {
    return result == eCommErrNone && image.Modified();
}
