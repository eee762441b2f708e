/*
 * Holds what one session shares. The link is created first, and the configuration image is then
 * built on it. The image keeps its address while ReplaceConfiguration swaps in new content. Unit
 * and image changes are announced by signals. Only one unit's image is remembered, so remembering
 * another unit replaces the earlier copy.
 */
#include "TavoSession.h"

#include "DataDirectory.h"
#include "MostRecentFilesClass.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"

TavoSession::TavoSession(std::unique_ptr<TavoComCtrl> link, QObject* parent)
    : QObject(parent),
      link_(link ? std::move(link) : std::make_unique<TavoComCtrl>()),
      recentFiles_(std::make_unique<MostRecentFilesClass>()) {
    // Keeps the link's current port and speed, and sets 3 attempts of 2000 ms each, before the
    // image is built on that link.
    link_->ReadProperties(TavoComProperties{link_->CommPort(), link_->CommBauds(), 3, 2000});
    configuration_ = std::make_unique<VigilMemClass>(link_.get());
}

TavoSession::~TavoSession() = default;

void TavoSession::SetUnit(std::optional<UnitNumber> unit) {
    if (unit == unit_)
        return;
    unit_ = unit;
    emit unitChanged();
}

void TavoSession::ReplaceConfiguration(VigilMemClass image, ImageOrigin origin) {
    // The incoming image is attached to the session's link before it is moved in, so the current
    // image stays on that link.
    image.setLink(link_.get());
    *configuration_ = std::move(image);
    origin_ = origin;
    emit configurationChanged();
}

void TavoSession::RememberUnitConfiguration(UnitNumber unit, const VigilMemClass& image,
                                            const QDateTime& when) {
    knownUnit_ = {unit.value(), std::make_unique<VigilMemClass>(image), when};
}

const VigilMemClass* TavoSession::KnownUnitConfiguration(UnitNumber unit, QDateTime* when) const {
    if (!knownUnit_.image || knownUnit_.unit != unit.value())
        return nullptr;
    if (when)
        *when = knownUnit_.when;
    return knownUnit_.image.get();
}

void TavoSession::ConfigurationEdited() {
    emit configurationChanged();
}

QString TavoSession::DataDirectory() const {
    return ::DataDirectory::Path();
}
