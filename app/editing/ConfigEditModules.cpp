// Page 2 of the editor: module types and channel configuration.
#include "ConfigEditModel.h"
#include "Naming.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// The table's kind cell is this number plus the channel's kind, so kind 2 shows text 45; the kind
// list offers the same numbers in kind order, so a row index is the kind.
constexpr int kFirstKindText = 43;  // texts 43, 44, 45, 46: the channel kinds 0..3
constexpr int kTextNO = 41;
constexpr int kTextNF = 42;

// The name of channel i (from 1) of a module of this type in the page's channel list and table:
// "1V" for a KT410, the number alone for a KT610, "E" for inputs and "S" for outputs.
QString confChannelName(int16_t type, int i) {
    const QString n = QString::number(i);
    switch (type) {
        case 1:
            return n + "V";
        case 2:
            return n;
        case 4:
        case 6:
            return n + "E";
        case 5:
        case 7:
            return n + "S";
        case 3:
        case 8:
            // Types 3 and 8 split their channels in half with integer division: with 16 channels,
            // 1..8 end in "E" and 9..16 in "S"; with 7, only 1..3 are inputs.
            return n + (i <= ModuleSlotNum(type, -1) / 2 ? "E" : "S");
        // Type 0 and codes outside 1..8 give an empty name.
        default:
            return {};
    }
}

// Rows of the channel table by type code 0..9; other codes show 24 rows as a KTxxx does.
int tableRowsOf(int16_t type) {
    static const int rows[10] = {0, 24, 12, 12, 12, 12, 24, 24, 24, 24};
    // Only codes 0..9 index the table; negative or larger codes fall back to 24 rows.
    return type >= 0 && type <= 9 ? rows[type] : 24;
}

// Only these types get channel names, kinds and contact cells; types 0 and 9 show blank rows.
bool namedType(int16_t type) {
    return type >= 1 && type <= 8;
}

}  // namespace

int ConfigEditModel::moduleType(int module) const {
    return work_.ModuleType(module);
}

QStringList ConfigEditModel::ModuleEntries() const {
    // Modules are shown from 1 with two digits: module 0 gives "01 : " and its type's name.
    QStringList entries;
    for (int m = 0; m < L::ModuleCount; ++m)
        entries << QString("%1 : %2").arg(m + 1, 2, 10, QChar('0')).arg(ModuleTypeName(work_.ModuleType(m)));
    return entries;
}

void ConfigEditModel::SelectConfModule(int entry) {
    // Entry 0 stands for all modules and 1..64 for modules 0..63; anything else clears the choice.
    // "All modules" leaves the type unselected, so Apply fails until one is picked.
    confModule_ = entry >= 0 && entry <= L::ModuleCount ? entry : -1;
    confType_ = -1;
    if (confModule_ >= 1) {
        const int16_t type = work_.ModuleType(confModule_ - 1);
        // A working type outside 0..8 shows no type; the image keeps it until a type is applied.
        confType_ = type >= 0 && type < TypeCount ? type : -1;
    }
    confTypeAction();
    tableModule_ = confModule_ >= 1 ? confModule_ - 1 : -1;
    // The page now shows the working copy: an edit of another module that was not applied is gone.
    page2Pending_ = false;
}

void ConfigEditModel::SelectConfType(int type) {
    confType_ = type >= 0 && type < TypeCount ? type : -1;
    confTypeAction();
    // Choosing a type rebuilds the lists and clears the channel, so a channel must be chosen again
    // before its byte can change.
    page2Pending_ = true;
}

// ModifTypeModule: the channels and kinds the selected type offers.
void ConfigEditModel::confTypeAction() {
    confChannels_.clear();
    confKinds_.clear();
    confChannel_ = -1;
    confKind_ = -1;
    contactEnabled_ = false;
    // "All modules" (entry 0) or no type leaves every list empty, so only the type is written for
    // it.
    if (confModule_ < 1 || confType_ < 0)
        return;
    const auto type = static_cast<int16_t>(confType_);
    const int n = ModuleSlotNum(type, -1);
    for (int i = 1; i <= n && namedType(type); ++i) confChannels_ << confChannelName(type, i);
    // Type 1 offers two kinds and no contact sense, types 3..8 three kinds and NO/NF, types 0 and
    // 2 no kind at all.
    if (type == 1) {
        confKinds_ = {kFirstKindText, kFirstKindText + 1};
    } else if (type >= 3 && type <= 8) {
        confKinds_ = {kFirstKindText, kFirstKindText + 1, kFirstKindText + 2};
        contactEnabled_ = true;
    }
}

void ConfigEditModel::SelectConfChannel(int row) {
    showConfChannel(row);
    page2Pending_ = true;
}

// The channel's kind and contact sense, from its working byte.
void ConfigEditModel::showConfChannel(int row) {
    confChannel_ = row >= 0 && row < confChannels_.size() ? row : -1;
    if (confChannel_ < 0)
        return;
    // A channel row exists only when a single module is chosen, so confModule_ - 1 is a module
    // index here.
    const uint8_t byte = work_.VoieConfig(confModule_ - 1, confChannel_);
    const int kind = VoieType(byte);
    // A stored kind past the offered list, such as kind 2 on a type 1 module, shows no kind, and
    // Apply then asks for one.
    confKind_ = kind < confKinds_.size() ? kind : -1;
    confContact_ = VoieNoNf(byte) ? 1 : 0;
}

void ConfigEditModel::SelectConfKind(int row) {
    confKind_ = row >= 0 && row < confKinds_.size() ? row : -1;
    page2Pending_ = true;
}

void ConfigEditModel::SelectConfContact(int option) {
    confContact_ = option == 0 || option == 1 ? option : -1;
    page2Pending_ = true;
}

QList<ConfigEditModel::ChannelRow> ConfigEditModel::ChannelTable() const {
    QList<ChannelRow> rows;
    // The table follows the working type of tableModule_, not the type chosen but not yet applied.
    if (tableModule_ < 0)
        return rows;
    const int16_t type = work_.ModuleType(tableModule_);
    for (int i = 0; i < tableRowsOf(type); ++i) {
        ChannelRow row;
        if (namedType(type)) {
            const uint8_t byte = work_.VoieConfig(tableModule_, i);
            row.channel = confChannelName(type, i + 1);
            row.kindText = kFirstKindText + VoieType(byte);
            // Type 1 shows no contact cell (0 leaves it empty).
            if (type != 1)
                row.contactText = VoieNoNf(byte) ? kTextNF : kTextNO;
        }
        rows << row;
    }
    return rows;
}

void ConfigEditModel::ClickChannelTable(int row) {
    // Rows past the channel list are ignored; unlike SelectConfChannel, a click only shows the
    // working byte and marks nothing pending.
    if (confModule_ >= 1 && row >= 0 && row < confChannels_.size())
        showConfChannel(row);
}

EditOutcome ConfigEditModel::checkPage2() const {
    const auto incomplete = EditOutcome::Failure(EditResult::IncompleteSelection, 2);
    if (confModule_ < 0 || confType_ < 0)
        return incomplete;
    // Kind and contact are required only once a channel of a single module is chosen; "all
    // modules" needs only a type.
    if (confModule_ >= 1 && confChannel_ >= 0) {
        // Types 0 and 2 offer no kinds, so their channels pass without one.
        if (!confKinds_.isEmpty() && confKind_ < 0)
            return incomplete;
        if (contactEnabled_ && confContact_ < 0)
            return incomplete;
    }
    return EditOutcome::Success();
}

EditOutcome ConfigEditModel::ApplyPage2() {
    if (const EditOutcome o = checkPage2(); !o.ok())
        return o;
    takePage2();
    return EditOutcome::Success();
}

void ConfigEditModel::takePage2() {
    const auto type = static_cast<int16_t>(confType_);
    // Every module gets the type; no channel byte is touched.
    if (confModule_ == 0) {
        for (int m = 0; m < L::ModuleCount; ++m) work_.setModuleType(m, type);
    } else {
        work_.setModuleType(confModule_ - 1, type);
        // The byte is contact plus four times the kind: kind 2 with NF gives 9, with NO 8. Type 1,
        // with no contact sense (-1), writes 0 for it.
        if (confChannel_ >= 0 && confKind_ >= 0)
            work_.setVoieConfig(confModule_ - 1, confChannel_, (confContact_ == 1 ? 1 : 0) + 4 * confKind_);
    }
    // Runs after the types are written, so the refresh sees the new ones.
    refreshModuleLists();
    tableModule_ = confModule_ >= 1 ? confModule_ - 1 : -1;
    page2Pending_ = false;
    globalPending_ = true;
}
