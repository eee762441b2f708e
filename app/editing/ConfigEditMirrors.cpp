// The module and channel lists shared by pages 3 and 5, and page 3: mirrors.
#include "ConfigEditModel.h"
#include "Naming.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

constexpr int kImpulse = 0;
constexpr int kPermanent = 1;
constexpr int kReset = 2;
constexpr int kUnusedKind = 3;
const QString kResetName = QStringLiteral("Reset");

}  // namespace

// ---- shared lists ----

QStringList ConfigEditModel::ChannelEntries() const {
    QStringList entries;
    if (module_ < 0)
        return entries;
    const auto type = static_cast<int16_t>(moduleType(module_));
    const int n = ModuleSlotNum(type, listsPage_);
    for (int i = 0; i < n; ++i)
        entries << SlotName(type, i, listsPage_,
                            static_cast<int16_t>(VoieType(work_.VoieConfig(module_, i))));
    return entries;
}

void ConfigEditModel::SelectModule(int module) {
    module_ = L::isModule(module) ? module : -1;
    channel_ = -1;
    sharedSelectionChanged();
}

void ConfigEditModel::SelectChannel(int row) {
    channel_ = module_ >= 0 && row >= 0 && row < ChannelEntries().size() ? row : -1;
    sharedSelectionChanged();
}

// The selected channel changed: page 3 shows its mirrors, page 5 its scribe record (an edit of the
// channel shown before that was not applied is dropped, as the fields show another record now).
void ConfigEditModel::sharedSelectionChanged() {
    sourceChanged();
    showScribeRecord();
}

// The channel list was named again (another page holds it, or the module's type changed): the
// selected channel stays when the list still has it.
void ConfigEditModel::keepSharedSelection() {
    if (channel_ >= ChannelEntries().size()) {
        channel_ = -1;
        sharedSelectionChanged();
    } else {
        sourceChanged();
    }
}

// MiseAJourListesModules, after the module types changed.
void ConfigEditModel::refreshModuleLists() {
    keepSharedSelection();
    SelectTargetModule(-1);
}

// ---- page 3: the source ----

void ConfigEditModel::sourceChanged() {
    mirrors_.clear();
    mirror_ = -1;
    if (module_ < 0 || channel_ < 0) {
        sourceKind_ = -1;
        labelsChanged();
        return;
    }
    sourceKind_ = VoieType(work_.VoieConfig(module_, channel_));
    if (ChannelEntries().value(channel_) == kResetName)
        sourceKind_ = kReset;
    if (sourceKind_ == kReset)
        mirrorOption_ = kReset;
    fillMirrors();
    labelsChanged();
}

bool ConfigEditModel::TargetChannelsShown() const {
    return sourceKind_ < kReset;
}

bool ConfigEditModel::ImpulsePermanentEnabled() const {
    return sourceKind_ < kReset;
}

void ConfigEditModel::SelectMirrorOption(int option) {
    mirrorOption_ = option >= kImpulse && option <= kReset ? option : -1;
}

// ---- page 3: the target ----

void ConfigEditModel::SelectTargetModule(int module) {
    targetModule_ = L::isModule(module) ? module : -1;
    targetChannel_ = -1;
    targetKind_ = -1;
    labelsChanged();
}

QStringList ConfigEditModel::TargetChannelEntries() const {
    QStringList entries;
    if (targetModule_ < 0)
        return entries;
    const auto type = static_cast<int16_t>(moduleType(targetModule_));
    for (int i = 0; i < ModuleSlotNum(type, 0); ++i) entries << SlotName(type, i, 0, -1);
    return entries;
}

void ConfigEditModel::SelectTargetChannel(int row) {
    const bool listed = targetModule_ >= 0 && row >= 0 && row < TargetChannelEntries().size();
    targetChannel_ = listed ? row : -1;
    targetKind_ = listed ? VoieType(work_.VoieConfig(targetModule_, row)) : -1;
    fillMirrors();
    labelsChanged();
}

// Add follows the two kind labels: a source and a target of the same kind, or a reset source.
void ConfigEditModel::labelsChanged() {
    addEnabled_ = !TargetChannelsShown() || sourceKind_ == targetKind_;
}

// ---- page 3: the list ----

// RemplirTableauMiroir: the used entries of the source channel, in entry order.
void ConfigEditModel::fillMirrors() {
    mirrors_.clear();
    mirror_ = -1;
    if (module_ < 0 || channel_ < 0)
        return;
    for (int k = 0; k < L::MirrorCount; ++k) {
        const int target = work_.MiroirModule(module_, channel_, k);
        if (target != 0)
            mirrors_ << MirrorRow{target, work_.MiroirVoie(module_, channel_, k),
                                  work_.MiroirType(module_, channel_, k)};
    }
}

// MettreAJourMiroirs: the rows become entries 0.. of the source channel, the other entries are freed.
// A row keeps the channel it was stored with (a new reset row stores channel 1).
void ConfigEditModel::storeMirrors() {
    for (int k = 0; k < L::MirrorCount; ++k) {
        const MirrorRow row = k < mirrors_.size() ? mirrors_[k] : MirrorRow{};
        work_.setMiroirModule(module_, channel_, k, row.module);
        work_.setMiroirVoie(module_, channel_, k, row.channel);
        work_.setMiroirType(module_, channel_, k, row.type);
    }
}

void ConfigEditModel::SelectMirror(int row) {
    mirror_ = row >= 0 && row < mirrors_.size() ? row : -1;
}

// The row with the same target as it is shown: the same module and channel, a reset row showing no
// channel.
int ConfigEditModel::findMirror(const MirrorRow& row) const {
    const auto shownChannel = [](const MirrorRow& r) { return r.type == kReset ? 0 : r.channel; };
    for (int i = 0; i < mirrors_.size(); ++i)
        if (mirrors_[i].module == row.module && shownChannel(mirrors_[i]) == shownChannel(row))
            return i;
    return -1;
}

bool ConfigEditModel::isSourceItself(int targetModule, int targetChannel) const {
    if (targetModule != module_)
        return false;
    return isResetSource() || targetChannel == channel_;
}

EditOutcome ConfigEditModel::AddMirror() {
    const auto beep = EditOutcome::Failure(EditResult::MissingMirrorSelection);
    if (module_ < 0 || channel_ < 0 || targetModule_ < 0 || sourceKind_ == kUnusedKind)
        return beep;
    const bool reset = isResetSource();
    if (!reset && (targetChannel_ < 0 || (mirrorOption_ != kImpulse && mirrorOption_ != kPermanent)))
        return beep;
    if (isSourceItself(targetModule_, targetChannel_))
        return EditOutcome::Failure(EditResult::MirrorOnItself, 3);

    const int type = mirrorOption_ == kPermanent ? kPermanent : mirrorOption_ == kReset ? kReset : kImpulse;
    const MirrorRow row{targetModule_ + 1, reset ? 1 : targetChannel_ + 1, type};
    if (const int same = findMirror(row); same >= 0) {
        mirrors_[same].type = type;
    } else {
        if (mirrors_.size() >= L::MirrorCount)
            return EditOutcome::Failure(EditResult::TooManyMirrors, 3);
        mirrors_ << row;
    }
    storeMirrors();
    fillMirrors();
    if (mirrors_.size() >= L::MirrorCount)
        addEnabled_ = false;
    globalPending_ = true;
    return EditOutcome::Success();
}

bool ConfigEditModel::CanDeleteMirror() const {
    return mirror_ >= 0;
}

void ConfigEditModel::DeleteMirror() {
    if (!CanDeleteMirror())
        return;
    mirrors_.removeAt(mirror_);
    storeMirrors();
    fillMirrors();
    addEnabled_ = true;
    globalPending_ = true;
}

bool ConfigEditModel::CanDeleteChannelMirrors() const {
    return channel_ >= 0 && !mirrors_.isEmpty();
}

void ConfigEditModel::DeleteChannelMirrors() {
    if (!CanDeleteChannelMirrors())
        return;
    mirrors_.clear();
    storeMirrors();
    fillMirrors();
    addEnabled_ = true;
    globalPending_ = true;
}

void ConfigEditModel::ResetMirrors() {
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c)
            for (int k = 0; k < L::MirrorCount; ++k) {
                work_.setMiroirModule(m, c, k, 0);
                work_.setMiroirVoie(m, c, k, 0);
                work_.setMiroirType(m, c, k, 0);
            }
    mirrors_.clear();
    mirror_ = -1;
    addEnabled_ = true;
    globalPending_ = true;
}
