// The editor's frame: opening, pages, the Apply flags, the global Apply and page 1.
#include "ConfigEditModel.h"

#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// The printer-management byte holds 0xFF when on and 0 when off; any other value shows as
// Undecided.
constexpr uint8_t kGestionOn = 0xFF;
constexpr int16_t kWidth80 = 0;  // the width word holds the complement of Imp80Cols
constexpr int16_t kWidth40 = -1;

// Reads a 16-bit word with its low byte first: bytes 0x34 then 0x12 give 0x1234.
int16_t wordAt(const VigilMemClass& image, int offset) {
    const auto& bytes = image.FileBytes();
    return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The bauds at a stored speed position, 0 for a position outside the table. Read from the stored
// position, so that a faulty one is shown as no selection rather than reported on opening.
int32_t storedSpeed(int position) {
    const auto& table = VigilMemClass::SpeedTable();
    return position >= 0 && position < static_cast<int>(table.size()) ? table[position] : 0;
}

int32_t speedOf(const VigilMemClass& image, ConfigEditModel::SpeedList list) {
    switch (list) {
        case ConfigEditModel::SpeedList::Panel:
            return storedSpeed(wordAt(image, L::SpeedIndexM));
        case ConfigEditModel::SpeedList::Printer:
            // The printer's speed position is a single byte, not a word; the byte after it is the
            // management flag read by loadPage1.
            return storedSpeed(image.FileBytes()[L::PrinterWord]);
        case ConfigEditModel::SpeedList::Supervision:
            return storedSpeed(wordAt(image, L::SpeedIndexE));
    }
    return 0;
}

// Reads a stored flag in three states. The on value gives Checked and the off value gives
// Unchecked. Anything else stays Undecided, so writePage1 leaves that stored value untouched.
ConfigEditModel::Check checkOf(int value, int on, int off) {
    if (value == on)
        return ConfigEditModel::Check::Checked;
    if (value == off)
        return ConfigEditModel::Check::Unchecked;
    return ConfigEditModel::Check::Undecided;
}

}  // namespace

// work_ is the copy of the image that every page edits. Page 1 is held in separate fields, and the
// standard texts are held in library_, filled from work_'s entries 0..LibrarySize-1.
ConfigEditModel::ConfigEditModel(const VigilMemClass& image) : work_(image) {
    loadPage1(image);
    for (int n = 1; n <= LibrarySize; ++n) library_[n - 1] = work_.TexteStandard(n - 1);
}

void ConfigEditModel::ShowPage(int page) {
    if (page < 1 || page > PageCount)
        return;
    page_ = page;
    // Pages 3 and 5 share the module and channel lists, and slot names depend on the page, which
    // is passed as the mode. Switching between the two pages therefore renames the list and
    // rechecks the selected channel.
    if ((page == 3 || page == 5) && listsPage_ != page) {
        listsPage_ = page;
        keepSharedSelection();
    }
}

bool ConfigEditModel::AnythingPending() const {
    return globalPending_ || page2Pending_ || page4Pending_ || page5Pending_;
}

// All checks come before any write, so a failure leaves both work_ and the image untouched. Pages
// 2 and 5 are checked only when pending; the printer codes are always checked.
EditOutcome ConfigEditModel::Apply(VigilMemClass& image) {
    if (!AnythingPending())
        return EditOutcome::Failure(EditResult::NothingToApply);
    if (page2Pending_)
        if (const EditOutcome o = checkPage2(); !o.ok())
            return o;
    if (page5Pending_)
        if (const EditOutcome o = checkPage5(); !o.ok())
            return o;
    if (const EditOutcome o = CheckCodes(); !o.ok())
        return o;

    if (page2Pending_)
        takePage2();
    if (page4Pending_)
        takePage4();
    if (page5Pending_)
        takePage5();
    // Page 1 is also written into work_, so that work_ matches what the image now holds.
    writePage1(work_);
    applyTo(image);
    // The code boxes are formatted again from the stored bytes, so they show the stored form of
    // what was typed.
    changeCode_ = PrinterCodeBoxes::Format(work_.ImpCodeChgt());
    returnCode_ = PrinterCodeBoxes::Format(work_.ImpCodeRetN());
    globalPending_ = false;
    return EditOutcome::Success();
}

void ConfigEditModel::applyTo(VigilMemClass& image) const {
    // The working copy holds every field the pages edit and, untouched, every other byte of the
    // image; page 1's values go on top. The image keeps its link, file name and handlers.
    VigilMemClass edited = work_;
    edited.setLink(image.Link());
    edited.setFilename(image.Filename());
    writePage1(edited);
    edited.setModified(true);
    image = edited;
}

// ---- page 1 ----

const std::vector<int32_t>& ConfigEditModel::SpeedItems(SpeedList list) {
    // The panel list offers 19200 on top of the four speeds shared by the printer and supervision
    // lists. A selection is a row in these lists, not a position in SpeedTable.
    static const std::vector<int32_t> panel = {1200, 2400, 4800, 9600, 19200};
    static const std::vector<int32_t> others = {1200, 2400, 4800, 9600};
    return list == SpeedList::Panel ? panel : others;
}

void ConfigEditModel::loadPage1(const VigilMemClass& image) {
    for (SpeedList list : {SpeedList::Panel, SpeedList::Printer, SpeedList::Supervision}) {
        const auto& items = SpeedItems(list);
        // A speed the list lacks, including the 0 given by a faulty stored position, leaves that
        // list with no selection (-1).
        const auto it = std::find(items.begin(), items.end(), speedOf(image, list));
        speeds_[static_cast<size_t>(list)] = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }
    printerManagement_ = checkOf(image.FileBytes()[L::PrinterWord + 1], kGestionOn, 0);
    // A width word of 0 checks the 80-columns box, and -1 unchecks it.
    printer80_ = checkOf(wordAt(image, L::PrinterWidth), kWidth80, kWidth40);
    changeCode_ = PrinterCodeBoxes::Format(image.ImpCodeChgt());
    returnCode_ = PrinterCodeBoxes::Format(image.ImpCodeRetN());
}

void ConfigEditModel::writePage1(VigilMemClass& image) const {
    // Undecided boxes and lists with no selection write nothing, so the stored value survives. The
    // two printer codes are always written.
    if (printer80_ != Check::Undecided)
        image.setImp80Cols(printer80_ == Check::Checked);
    if (printerManagement_ != Check::Undecided)
        image.setImpGestion(printerManagement_ == Check::Checked);
    if (const int row = SpeedSelection(SpeedList::Printer); row >= 0)
        image.setVitesseImp(SpeedItems(SpeedList::Printer)[row]);
    if (const int row = SpeedSelection(SpeedList::Panel); row >= 0)
        image.setVitesseModbusM(SpeedItems(SpeedList::Panel)[row]);
    if (const int row = SpeedSelection(SpeedList::Supervision); row >= 0)
        image.setVitesseModbusE(SpeedItems(SpeedList::Supervision)[row]);
    image.setImpCodeChgt(code(CodeRow::Change));
    image.setImpCodeRetN(code(CodeRow::Return));
}

int ConfigEditModel::SpeedSelection(SpeedList list) const {
    return speeds_[static_cast<size_t>(list)];
}

void ConfigEditModel::SelectSpeed(SpeedList list, int row) {
    const int count = static_cast<int>(SpeedItems(list).size());
    // An out-of-range row clears the selection instead of being refused; in either case the global
    // Apply is flagged.
    speeds_[static_cast<size_t>(list)] = row >= 0 && row < count ? row : -1;
    globalPending_ = true;
}

void ConfigEditModel::SetPrinterManagement(bool on) {
    printerManagement_ = on ? Check::Checked : Check::Unchecked;
    globalPending_ = true;
}

void ConfigEditModel::SetPrinter80Columns(bool on) {
    printer80_ = on ? Check::Checked : Check::Unchecked;
    globalPending_ = true;
}

QString ConfigEditModel::CodeBox(CodeRow row, int box) const {
    // Box numbers outside 0..Count-1 read as empty, and setting them is ignored.
    if (box < 0 || box >= PrinterCodeBoxes::Count)
        return {};
    return (row == CodeRow::Change ? changeCode_ : returnCode_)[box];
}

void ConfigEditModel::SetCodeBox(CodeRow row, int box, const QString& text) {
    if (box < 0 || box >= PrinterCodeBoxes::Count)
        return;
    (row == CodeRow::Change ? changeCode_ : returnCode_)[box] = text;
    globalPending_ = true;
}

EditOutcome ConfigEditModel::CheckCodes() const {
    // The change code is checked first, so its first bad box gets the focus on page 1 before any
    // return-code error is shown.
    if (const auto box = PrinterCodeBoxes::FirstInvalid(changeCode_))
        return EditOutcome::Failure(EditResult::BadChangeCode, 1, EditFocus::ChangeCodeBox, *box);
    if (const auto box = PrinterCodeBoxes::FirstInvalid(returnCode_))
        return EditOutcome::Failure(EditResult::BadReturnCode, 1, EditFocus::ReturnCodeBox, *box);
    return EditOutcome::Success();
}

QByteArray ConfigEditModel::code(CodeRow row) const {
    // Parse turns the boxes back into the bytes that writePage1 stores; Apply runs it only after
    // CheckCodes has passed.
    return PrinterCodeBoxes::Parse(row == CodeRow::Change ? changeCode_ : returnCode_);
}
