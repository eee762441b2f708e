// Pages 4 and 5 of the editor: the library texts and the scribe records with their special texts.
#include "ConfigEditModel.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

constexpr int kLastAllocated = 255;  // special texts the editor gives out: 1..255

bool isSpecialText(int number) {
    return number >= 1 && number < L::SpecialTextCount;
}

}  // namespace

// ---- page 4 ----

QByteArray ConfigEditModel::LibraryRow(int number) const {
    return number >= 1 && number <= LibrarySize ? library_[number - 1] : QByteArray();
}

// The row shown in the edit box: the box always edits the selected row, whoever selected it.
void ConfigEditModel::showLibraryRow(int number) {
    libraryRow_ = number >= 1 && number <= LibrarySize ? number : -1;
    libraryEdit_ = LibraryRow(libraryRow_);
}

void ConfigEditModel::SelectLibraryRow(int number) {
    showLibraryRow(number);
    if (page_ == 5)
        page5Pending_ = true;
}

void ConfigEditModel::EditLibraryText(const QByteArray& text) {
    libraryEdit_ = text;
    if (libraryRow_ < 1)
        return;
    library_[libraryRow_ - 1] = text;
    page4Pending_ = true;
}

void ConfigEditModel::ApplyPage4() {
    takePage4();
}

void ConfigEditModel::takePage4() {
    for (int n = 1; n <= LibrarySize; ++n) work_.setTexteStandard(n - 1, library_[n - 1]);
    for (int n = 1; n <= LibrarySize; ++n) library_[n - 1] = work_.TexteStandard(n - 1);
    page4Pending_ = false;
    globalPending_ = true;
}

void ConfigEditModel::RecallLibrary() {
    for (int n = 1; n <= LibrarySize; ++n) library_[n - 1] = work_.TexteStandard(n - 1);
    libraryEdit_.clear();
    page4Pending_ = false;
}

void ConfigEditModel::ResetLibrary() {
    for (QByteArray& text : library_) text.clear();
    libraryEdit_.clear();
    page4Pending_ = true;
}

// ---- page 5: the fields ----

// The working record of the selected channel, or empty fields without one. Showing a record is no
// edit: nothing is pending on the page afterwards.
void ConfigEditModel::showScribeRecord() {
    page5Pending_ = false;
    if (module_ < 0 || channel_ < 0) {
        clearScribeFields();
        return;
    }
    showLibraryRow(work_.ScribStdText(module_, channel_));
    const int special = work_.ScribSpeText(module_, channel_);
    scribeText_ = isSpecialText(special) ? work_.ScribTexte(special) : QByteArray();
    scribePrint_ = work_.ScribPrint(module_, channel_);
    scribeWatchdog_ = work_.ScribCdg(module_, channel_);
}

// EffaceTexteScribe.
void ConfigEditModel::clearScribeFields() {
    showLibraryRow(-1);
    scribeText_.clear();
    scribePrint_ = false;
    scribeWatchdog_ = false;
}

void ConfigEditModel::EditScribeText(const QByteArray& text) {
    scribeText_ = text;
    scribePrint_ = true;
    page5Pending_ = true;
}

void ConfigEditModel::SetScribePrint(bool on) {
    scribePrint_ = on;
    page5Pending_ = true;
}

void ConfigEditModel::SetScribeWatchdog(bool on) {
    scribeWatchdog_ = on;
    page5Pending_ = true;
}

// ---- page 5: Apply ----

EditOutcome ConfigEditModel::checkPage5() const {
    const auto missing = [](EditFocus list) {
        return EditOutcome::Failure(EditResult::IncompleteSelection, 5, list);
    };
    if (module_ < 0)
        return missing(EditFocus::ModuleList);
    if (channel_ < 0)
        return missing(EditFocus::ChannelList);
    if (libraryRow_ < 1)
        return missing(EditFocus::LibraryList);
    if (!isSpecialText(work_.ScribSpeText(module_, channel_)) && freeSpecialText() == 0)
        return EditOutcome::Failure(EditResult::NoFreeSpecialText, 5);
    return EditOutcome::Success();
}

EditOutcome ConfigEditModel::ApplyPage5() {
    if (const EditOutcome o = checkPage5(); !o.ok())
        return o;
    takePage5();
    return EditOutcome::Success();
}

// The record gets the library text and the flags; the text goes to the channel's special text, which
// keeps its number even when emptied (the channel stays labelled with its library text). A channel
// without one takes the lowest free number.
void ConfigEditModel::takePage5() {
    const QByteArray text = scribeText_.trimmed();
    work_.setScribStdText(module_, channel_, libraryRow_);
    work_.setScribPrint(module_, channel_, scribePrint_);
    work_.setScribCdg(module_, channel_, scribeWatchdog_);
    int special = work_.ScribSpeText(module_, channel_);
    if (!isSpecialText(special)) {
        special = freeSpecialText();
        work_.setScribSpeText(module_, channel_, special);
    }
    work_.setScribTexte(special, text);
    scribeText_ = work_.ScribTexte(special);
    page5Pending_ = false;
    globalPending_ = true;
}

// The lowest number 1..255 that no record refers to and whose text is empty; 0 when none is.
int ConfigEditModel::freeSpecialText() const {
    std::vector<bool> used(L::SpecialTextCount, false);
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c)
            if (const int k = work_.ScribSpeText(m, c); isSpecialText(k))
                used[k] = true;
    for (int k = 1; k <= kLastAllocated; ++k)
        if (!used[k] && work_.ScribTexte(k).isEmpty())
            return k;
    return 0;
}

// Whether a record other than (module, channel) refers to special text `number`.
bool ConfigEditModel::specialTextShared(int number, int exceptModule, int exceptChannel) const {
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c)
            if ((m != exceptModule || c != exceptChannel) && work_.ScribSpeText(m, c) == number)
                return true;
    return false;
}

// The record set to 0; its special text emptied unless another channel's record refers to it.
void ConfigEditModel::clearScribeChannel(int module, int channel) {
    const int special = work_.ScribSpeText(module, channel);
    if (isSpecialText(special) && !specialTextShared(special, module, channel))
        work_.setScribTexte(special, {});
    work_.setScribStdText(module, channel, 0);
    work_.setScribSpeText(module, channel, 0);
    work_.setScribPrint(module, channel, false);
    work_.setScribCdg(module, channel, false);
}

void ConfigEditModel::DeleteScribeChannel() {
    if (module_ < 0 || channel_ < 0)
        return;
    clearScribeChannel(module_, channel_);
    showScribeRecord();
    globalPending_ = true;
}

void ConfigEditModel::DeleteScribeModule() {
    if (module_ < 0)
        return;
    for (int c = 0; c < L::ChannelCount; ++c) clearScribeChannel(module_, c);
    channel_ = -1;
    sharedSelectionChanged();
    globalPending_ = true;
}

void ConfigEditModel::ResetScribe() {
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c) {
            work_.setScribStdText(m, c, 0);
            work_.setScribSpeText(m, c, 0);
            work_.setScribPrint(m, c, false);
            work_.setScribCdg(m, c, false);
        }
    for (int k = 0; k < L::SpecialTextCount; ++k) work_.setScribTexte(k, {});
    module_ = -1;
    channel_ = -1;
    sharedSelectionChanged();
    globalPending_ = true;
}
