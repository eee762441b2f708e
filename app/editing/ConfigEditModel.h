#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "EditOutcome.h"
#include "PrinterCodeBoxes.h"
#include "VigilMemClass.h"

// The configuration editor without its window: a working copy of the image, the state of the
// editor's five pages, every rule that changes them, and the writing back into the image.
//
//   1 ports and printer   speeds, printer management and width, the two printer codes;
//   2 modules             a module's (or every module's) type, a channel's kind and contact sense;
//   3 mirrors             the targets a source channel drives (up to 20 per channel);
//   4 library             the 25 short standard texts;
//   5 scribe texts        a channel's library text, special text, print and watchdog flags.
//
// The working copy is a whole image, so nothing of the original is narrowed: types outside the
// lists, special-text numbers 256..319 and the bits no page edits come back unchanged. Page 3 edits
// reach the working copy at once; pages 2, 4 and 5 each hold one pending edit until their page Apply
// (or the global Apply, or OK); page 1 holds its values until the global Apply. The four Apply flags
// tell what is pending: the global one that something differs from the image, a page's one that the
// page holds an edit not yet in the working copy.
//
// A page's pending flag means that its controls hold something else than the working copy. So showing
// the working copy again drops an edit that was not applied, and its flag with it: another module
// chosen on page 2, another channel chosen in the shared lists (on page 3 or 5: page 5 then shows that
// channel's record). The library edit box always edits the selected library row, whichever page
// selected it.
//
// The window calls one operation per user action and then shows the state again; operations made by
// the program itself (filling, selecting while showing a record) never count as edits. Indices follow
// the lists shown: modules 0..63 in the module lists, list rows from 0, library rows numbered 1..25.
// Texts are the image's bytes (code page 1252); -1 means "no selection" throughout.
class ConfigEditModel {
public:
    // Copies the image: the dialog's opening (the first page shown is page 1).
    explicit ConfigEditModel(const VigilMemClass& image);

    const VigilMemClass& Working() const { return work_; }

    // ---- the dialog frame ----

    static constexpr int PageCount = 5;
    // The page shown, 1..5. Moving to page 3 or 5 moves the shared module and channel lists there,
    // which names the channels for that page (its number is the naming mode).
    int Page() const { return page_; }
    void ShowPage(int page);

    bool GlobalApplyEnabled() const { return globalPending_; }
    bool Page2ApplyEnabled() const { return page2Pending_; }
    bool Page4ApplyEnabled() const { return page4Pending_; }
    bool Page5ApplyEnabled() const { return page5Pending_; }
    bool AnythingPending() const;

    // The global Apply (and the first step of OK). With nothing pending, nothing is written. Otherwise
    // every pending page and both code rows are checked first; the first fault is returned and nothing
    // changes, neither the working copy nor the image. Then the pending pages are taken into the working
    // copy and everything is written into `image` in one go (applyTo); the code boxes show the codes
    // as stored. Every flag is then clear.
    EditOutcome Apply(VigilMemClass& image);

    // Writes page 1's values and every field of the working copy into `image` through its properties
    // (so the image is marked modified): the printer width and management unless the unit's value is
    // shown undecided and untouched, each speed whose list has a selection, module types, channel
    // bytes, both printer codes, library texts, mirror entries, scribe records, special texts. The code
    // boxes must be valid (FirstInvalidCode); pending page edits are not included.
    void applyTo(VigilMemClass& image) const;

    // ---- page 1: ports and printer ----

    enum class SpeedList {
        Panel,
        Printer,
        Supervision
    };  // lstVitessePanneau, lstVitesseImp, lstVitesseSuperv
    // The bauds each list offers, in order.
    static const std::vector<int32_t>& SpeedItems(SpeedList list);
    int SpeedSelection(SpeedList list) const;  // row, -1 when the image's speed is not offered
    void SelectSpeed(SpeedList list, int row);

    // A flag of the unit as a check box shows it: Undecided when the unit holds a value that is neither
    // of the two a flag is written as (it is then written back as it is until the user sets it).
    enum class Check { Unchecked, Checked, Undecided };
    Check PrinterManagement() const { return printerManagement_; }  // chkConf(0), ImpGestion
    void SetPrinterManagement(bool on);
    Check Printer80Columns() const { return printer80_; }  // chkConf(1), Imp80Cols
    void SetPrinter80Columns(bool on);
    // The width the scribe text boxes follow: 80 columns unless 40 is set.
    bool EightyColumns() const { return printer80_ != Check::Unchecked; }

    enum class CodeRow { Change, Return };  // txtCodeChgt, txtCodeRetN
    QString CodeBox(CodeRow row, int box) const;
    void SetCodeBox(CodeRow row, int box, const QString& text);
    // The first box of either row that is not a byte, change code first.
    EditOutcome CheckCodes() const;

    // ---- page 2: module types and channel configuration ----

    static constexpr int TypeCount = 9;  // lstConf(1) offers types 0..8
    // "01 : KT410": the 64 module entries of every module list, from the working types.
    QStringList ModuleEntries() const;

    int ConfModule() const { return confModule_; }  // lstConf(0): -1 none, 0 all modules, 1..64
    void SelectConfModule(int entry);
    int ConfType() const { return confType_; }  // lstConf(1): 0..8
    void SelectConfType(int type);
    const QStringList& ConfChannels() const { return confChannels_; }  // lstConf(2)
    int ConfChannel() const { return confChannel_; }
    void SelectConfChannel(int row);
    const QList<int>& ConfKinds() const { return confKinds_; }  // lstConf(3): text numbers 43..45
    int ConfKind() const { return confKind_; }
    void SelectConfKind(int row);
    bool ContactOptionsEnabled() const { return contactEnabled_; }
    int ConfContact() const { return confContact_; }  // optConfNoNf: 0 NO, 1 NF
    void SelectConfContact(int option);

    // The table of the module shown (lvwConfig): its channels by the module's working type, with the
    // text numbers of the kind and the contact sense (0 for an empty cell).
    struct ChannelRow {
        QString channel;
        int kindText = 0;
        int contactText = 0;
    };
    QList<ChannelRow> ChannelTable() const;
    int TableModule() const { return tableModule_; }  // 0..63, -1 when the table is empty
    // A click on row `row` of the table selects that channel in lstConf(2) when it is listed.
    void ClickChannelTable(int row);

    EditOutcome ApplyPage2();

    // ---- the lists shared by pages 3 and 5 ----

    int SelectedModule() const { return module_; }  // lstTxtModule
    void SelectModule(int module);
    QStringList ChannelEntries() const;  // lstTxtVoie, named for the page holding the list
    int SelectedChannel() const { return channel_; }
    void SelectChannel(int row);

    // ---- page 3: mirrors ----

    int SourceKind() const { return sourceKind_; }      // lblMiroirType(0): 0..3, -1 empty
    bool TargetChannelsShown() const;                   // lstMiroirVoie and lblMiroirType(1)
    bool ImpulsePermanentEnabled() const;               // optMiroirType(0) and (1)
    int MirrorOption() const { return mirrorOption_; }  // optMiroirType: 0 I, 1 P, 2 R
    void SelectMirrorOption(int option);

    int TargetModule() const { return targetModule_; }  // lstMiroirMod
    void SelectTargetModule(int module);
    QStringList TargetChannelEntries() const;  // lstMiroirVoie
    int TargetChannel() const { return targetChannel_; }
    void SelectTargetChannel(int row);
    int TargetKind() const { return targetKind_; }  // lblMiroirType(1): 0..3, -1 empty

    bool AddEnabled() const { return addEnabled_; }

    // A row of the mirror list: an entry as stored (target module 1..64, target channel, type 0 I,
    // 1 P, 2 R, 3 unused). A reset row shows no channel.
    struct MirrorRow {
        int module = 0;
        int channel = 0;
        int type = 0;
        bool operator==(const MirrorRow&) const = default;
    };
    const QList<MirrorRow>& MirrorRows() const { return mirrors_; }
    int SelectedMirror() const { return mirror_; }
    void SelectMirror(int row);

    EditOutcome AddMirror();
    bool CanDeleteMirror() const;  // a row is selected (else a beep)
    void DeleteMirror();
    bool CanDeleteChannelMirrors() const;  // a source channel with mirrors (else a beep)
    void DeleteChannelMirrors();
    void ResetMirrors();

    // ---- page 4: library texts (lvwBiblio is shared with page 5) ----

    static constexpr int LibrarySize = 25;
    QByteArray LibraryRow(int number) const;                // 1..25, as the list shows it
    int SelectedLibraryRow() const { return libraryRow_; }  // 1..25, -1 none
    void SelectLibraryRow(int number);
    QByteArray LibraryEditText() const { return libraryEdit_; }  // txtBiblio
    void EditLibraryText(const QByteArray& text);
    void ApplyPage4();
    void RecallLibrary();
    void ResetLibrary();

    // ---- page 5: scribe texts ----

    QByteArray ScribeText() const { return scribeText_; }    // txtTxtSaisie(0) and (1) joined
    bool ScribePrint() const { return scribePrint_; }        // chkText(0)
    bool ScribeWatchdog() const { return scribeWatchdog_; }  // chkText(1)
    void EditScribeText(const QByteArray& text);
    void SetScribePrint(bool on);
    void SetScribeWatchdog(bool on);
    EditOutcome ApplyPage5();
    void DeleteScribeChannel();
    void DeleteScribeModule();
    void ResetScribe();

private:
    // Page 1
    void loadPage1(const VigilMemClass& image);
    void writePage1(VigilMemClass& image) const;
    QByteArray code(CodeRow row) const;

    // Page 2
    void confTypeAction();
    void showConfChannel(int row);
    EditOutcome checkPage2() const;
    void takePage2();

    // Shared lists and page 3
    int moduleType(int module) const;
    void keepSharedSelection();
    void refreshModuleLists();
    void sharedSelectionChanged();
    void sourceChanged();
    void labelsChanged();
    void fillMirrors();
    void storeMirrors();
    int findMirror(const MirrorRow& row) const;
    bool isResetSource() const { return sourceKind_ == 2; }
    bool isSourceItself(int targetModule, int targetChannel) const;

    // Pages 4 and 5
    void showLibraryRow(int number);
    void showScribeRecord();
    void clearScribeFields();
    EditOutcome checkPage5() const;
    void takePage5();
    void takePage4();
    int freeSpecialText() const;
    bool specialTextShared(int number, int exceptModule, int exceptChannel) const;
    void clearScribeChannel(int module, int channel);

    VigilMemClass work_;
    int page_ = 1;
    bool globalPending_ = false;
    bool page2Pending_ = false;
    bool page4Pending_ = false;
    bool page5Pending_ = false;

    // Page 1
    std::array<int, 3> speeds_{};
    Check printerManagement_ = Check::Checked;
    Check printer80_ = Check::Checked;
    PrinterCodeBoxes::Boxes changeCode_;
    PrinterCodeBoxes::Boxes returnCode_;

    // Page 2
    int confModule_ = -1;
    int confType_ = -1;
    QStringList confChannels_;
    int confChannel_ = -1;
    QList<int> confKinds_;
    int confKind_ = -1;
    bool contactEnabled_ = false;
    int confContact_ = -1;
    int tableModule_ = -1;

    // Shared lists and page 3
    int listsPage_ = 5;  // the page holding the shared lists: the naming mode of their channels
    int module_ = -1;
    int channel_ = -1;
    int sourceKind_ = -1;
    int mirrorOption_ = -1;
    int targetModule_ = -1;
    int targetChannel_ = -1;
    int targetKind_ = -1;
    bool addEnabled_ = true;
    QList<MirrorRow> mirrors_;
    int mirror_ = -1;

    // Pages 4 and 5
    std::array<QByteArray, LibrarySize> library_;
    int libraryRow_ = -1;
    QByteArray libraryEdit_;
    QByteArray scribeText_;
    bool scribePrint_ = false;
    bool scribeWatchdog_ = false;
};
