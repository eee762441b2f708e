#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "LogoFile.h"

class TavoComCtrl;
class VigilMemClass;

// The settings the installer sets once (wUsine), as a working copy with one pending flag per page:
//   page 1 (Transmission): whether the unit transmits its events to the PC: settings tag 30 ("1" or
//     "0"), the current image's ValidationAlerion and, through the caller, the menu item mnuTrans;
//   page 2 (Company): the company name (tag 20), its address (tag 21, lines separated by CR LF) and
//     the logo (tag 22, a bare file name in the data directory, LogoFile.h).
// Nothing reaches the settings database, the image or the data directory before a page is applied;
// a page is applied only when it changed, so editing the company data never touches the image.
//
// The option as the unit holds it (register 0x1004) is read and written here as well: a read stores
// nothing; a write goes through a whole configuration of the unit, read into a separate image whose
// texts travel raw (UnitImage), so that the unit gets its own configuration back byte for byte with
// only the option changed.
class FactorySettings {
public:
    enum Page { Transmission = 1, Company = 2 };

    static constexpr int TagCompanyName = 20;
    static constexpr int TagCompanyAddress = 21;
    static constexpr int TagLogo = 22;
    static constexpr int TagTransmission = 30;
    static constexpr int32_t TransmissionRegister = 0x1004;

    // The settings as stored (GetConfig), nothing pending. The option is on when the number of tag 30
    // is not 0.
    explicit FactorySettings(QString dataDirectory);

    bool TransmissionOn() const { return transmission_; }
    QString CompanyName() const { return companyName_; }
    QString CompanyAddress() const { return companyAddress_; }
    QString LogoName() const { return logo_.name; }

    // Each change marks its page pending, even when it gives the value held.
    void setTransmissionOn(bool on);
    void setCompanyName(const QString& name);
    void setCompanyAddress(const QString& address);  // any line ends; stored with CR LF
    // A name typed for a logo that must already be in the data directory. A name equal to the
    // chosen file's keeps that file.
    void setLogoName(const QString& name);
    // A picture chosen anywhere (the browse button). When accepted, the logo becomes its bare name
    // and the file is copied when page 2 is applied; a refused file changes nothing.
    LogoFile::Plan ChooseLogoFile(const QString& path);

    bool Pending(Page page) const { return page == Transmission ? transmissionPending_ : companyPending_; }
    bool AnyPending() const { return transmissionPending_ || companyPending_; }

    // Page 1: tag 30 first; only when it is written, the image's ValidationAlerion (which marks the
    // image modified). A settings database without the row of tag 30 raises RunTimeError 3021 and
    // leaves the image as it was, like any other database error. The caller then sets the menu
    // item mnuTrans to TransmissionOn().
    void ApplyTransmission(VigilMemClass& image);

    // Why page 2 was not applied.
    struct CompanyRefusal {
        LogoFile::Verdict verdict = LogoFile::Verdict::Accepted;  // the logo was refused
        bool replaceDeclined = false;  // the user kept the data directory's other file of that name
    };
    // Page 2: the logo first, when it was changed (checked again, copied when it comes from elsewhere;
    // replacing a different file of its name only when `allowReplace(name)` agrees), then tags 20, 21 and 22
    // (a missing row is skipped). False, with nothing written, when the logo is refused or the user declined;
    // `refusal` then says why. Errors of the database or of the copy are raised as RunTimeError, and the page
    // stays pending.
    bool ApplyCompany(const std::function<bool(const QString& name)>& allowReplace, CompanyRefusal* refusal);

    // The unit's word at 0x1004 as this dialog shows it: on when not 0.
    static bool TransmissionFromUnitWord(int32_t word);
    // Reads the option from the unit (one register at 0x1004): the link result; `on` is set only on 0.
    static int32_t ReadTransmissionFromUnit(TavoComCtrl& link, int16_t unit, bool& on);
    // The separate image into which the unit's configuration is read before the option is written
    // back with it: on `link`, its texts moved raw.
    static VigilMemClass UnitImage(TavoComCtrl& link);
    // Whether a read into such an image went to its end: result 0 and the image marked as read. A
    // read stopped by an error that was reported returns 0 too, but leaves the image unmarked.
    static bool ReadCompleted(int32_t result, const VigilMemClass& image);

private:
    QString dataDirectory_;
    bool transmission_ = false;
    QString companyName_;
    QString companyAddress_;
    LogoFile::Plan logo_;
    bool logoChanged_ = false;  // the logo is no longer the stored one
    bool logoChosen_ = false;   // logo_ comes from ChooseLogoFile, not from a typed name
    bool transmissionPending_ = false;
    bool companyPending_ = false;
};
