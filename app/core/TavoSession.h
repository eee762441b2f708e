#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "TavoComCtrl.h"
#include "UnitNumber.h"

class MostRecentFilesClass;

// Where the session's current image came from, as the question before a write names it.
struct ImageOrigin {
    enum Kind { New, File, Unit } kind = New;
    QDateTime when;  // when it was opened or read
};
class VigilMemClass;

// What the windows of one run of the program share: the serial link to the central unit, the unit
// number, the current configuration image (the one the File and Unit menus load, save, read and write),
// the recent files and the data directory. The main window owns one session and hands it to every
// window it opens; no window reaches another window for any of these.
//
// The current image keeps its address for the whole session: New, Open and a read from the unit
// replace its content (ReplaceConfiguration), so a window may keep a reference to it. Every change of
// the current image that a window should follow is announced by configurationChanged.
class TavoSession : public QObject {
    Q_OBJECT

public:
    // The session's link; without one, a link on the real serial-port layer. The link's design
    // settings are 3 attempts of 2 s each until the ini file's settings are applied.
    explicit TavoSession(std::unique_ptr<TavoComCtrl> link = nullptr, QObject* parent = nullptr);
    ~TavoSession() override;

    TavoComCtrl& Link() { return *link_; }

    // The unit number; nothing while none is chosen.
    std::optional<UnitNumber> Unit() const { return unit_; }
    // The unit number for the command layer: 0 while none is chosen (every exchange then fails).
    int16_t UnitValue() const { return unit_ ? unit_->value() : int16_t(0); }
    void SetUnit(std::optional<UnitNumber> unit);

    // The current configuration image (gclsConf), on the session's link.
    VigilMemClass& Configuration() { return *configuration_; }
    const VigilMemClass& Configuration() const { return *configuration_; }
    // Puts `image` in place of the current image's content, on the session's link, and announces it.
    void ReplaceConfiguration(VigilMemClass image, ImageOrigin origin = {});
    ImageOrigin ConfigurationOrigin() const { return origin_; }

    // What the unit of that number holds as far as this session knows: the configuration last read
    // from it or written to it, and when; nullptr when neither happened in this session.
    void RememberUnitConfiguration(UnitNumber unit, const VigilMemClass& image, const QDateTime& when);
    const VigilMemClass* KnownUnitConfiguration(UnitNumber unit, QDateTime* when = nullptr) const;
    // Announces a change made to the current image in place (an editor's OK).
    void ConfigurationEdited();

    MostRecentFilesClass& RecentFiles() { return *recentFiles_; }

    // The folder of the databases, the ini file and the history files of this run.
    QString DataDirectory() const;

signals:
    void unitChanged();
    void configurationChanged();

private:
    std::unique_ptr<TavoComCtrl> link_;
    std::optional<UnitNumber> unit_;
    std::unique_ptr<VigilMemClass> configuration_;
    ImageOrigin origin_;
    struct KnownUnit {
        int16_t unit = 0;
        std::unique_ptr<VigilMemClass> image;
        QDateTime when;
    };
    KnownUnit knownUnit_;
    std::unique_ptr<MostRecentFilesClass> recentFiles_;
};
