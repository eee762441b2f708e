// Showing the editor's model in its controls. Nothing here is a user action: the handlers ignore the
// signals these changes raise, and a text box is set only when it shows something else than the
// model (so typing is never disturbed) and never cut by its length limit.
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

#include "Global.h"
#include "Naming.h"
#include "UnitText.h"
#include "UnitTextValidator.h"
#include "wConfigGest.h"

namespace {

// Length limits handed to showText; a box's limit goes above these only when the text shown is
// longer.
constexpr int kCodeBoxLength = 2;
constexpr int kLibraryBoxLength = 10;
constexpr int kScribeLength = 60;     // one box at 80 columns
constexpr int kScribeFirstBox = 20;   // the first box at 40 columns
constexpr int kScribeSecondBox = 40;  // the second box at 40 columns
// kindText adds a kind index to this to get a text number: kind 0 reads text 43 and kind 2 reads
// text 45.
constexpr int kFirstKindText = 43;

// Items are compared in order, so the same entries in another order count as different and the
// list is refilled.
bool sameItems(const QListWidget* list, const QStringList& entries) {
    if (list->count() != entries.size())
        return false;
    for (int i = 0; i < entries.size(); ++i)
        if (list->item(i)->text() != entries[i])
            return false;
    return true;
}

// The entries (refilled only when they differ, so the scroll position stays) and the selected row.
void showList(QListWidget* list, const QStringList& entries, int row) {
    if (!sameItems(list, entries)) {
        list->clear();
        list->addItems(entries);
    }
    // Any row outside the list, -1 included, clears both the current row and the selection. For
    // example, if the entries shrink from 5 to 3 while row 4 is asked for, nothing stays selected.
    if (row >= 0 && row < list->count()) {
        if (list->currentRow() != row)
            list->setCurrentRow(row);
        // The item is selected even when it was already current, since a current row need not be
        // selected.
        list->item(row)->setSelected(true);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

// Only the columns each given row holds are compared. Cells past rows[i].size() are not checked,
// but the row counts must match.
bool sameRows(const QTreeWidget* view, const QList<QStringList>& rows) {
    if (view->topLevelItemCount() != rows.size())
        return false;
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            if (view->topLevelItem(i)->text(c) != rows[i][c])
                return false;
    return true;
}

// Works like showList. On a refill the new items go to the view in one call. A valid row becomes
// current and is scrolled into view; -1 leaves the view with no current item and no selection.
void showRows(QTreeWidget* view, const QList<QStringList>& rows, int row) {
    if (!sameRows(view, rows)) {
        view->clear();
        QList<QTreeWidgetItem*> items;
        for (const QStringList& cells : rows) items << new QTreeWidgetItem(cells);
        view->addTopLevelItems(items);
    }
    if (row >= 0 && row < view->topLevelItemCount()) {
        QTreeWidgetItem* item = view->topLevelItem(row);
        if (view->currentItem() != item)
            view->setCurrentItem(item);
        view->scrollToItem(item);
    } else {
        view->setCurrentItem(nullptr);
        view->clearSelection();
    }
}

// A text the program puts in a box: the box's limit is raised to the text's length when the text is
// longer (a text from a file or the unit), so that nothing of it is cut.
void showText(QLineEdit* box, const QString& text, int limit) {
    // Nothing is done when the box already shows the text with at least the limit. For example,
    // "ABC" in a box limited to 10, asked with limit 10, is left alone.
    if (box->text() == text && box->maxLength() >= limit)
        return;
    // The limit is raised before setText, because setText cuts text beyond maxLength. A
    // 12-character text with limit 10 gets maxLength 12.
    box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    // setText is skipped when the text is equal, so the cursor and the undo history of the box
    // stay as they are.
    if (box->text() != text)
        box->setText(text);
}

// Auto-exclusivity is lifted around each setChecked so that the checked button can be unchecked. A
// `checked` outside 0..count-1, such as -1, then leaves every option unchecked.
void showOptions(QRadioButton* const* options, int count, int checked) {
    for (int i = 0; i < count; ++i) {
        options[i]->setAutoExclusive(false);
        options[i]->setChecked(i == checked);
        options[i]->setAutoExclusive(true);
    }
}

// Only Undecided makes the box tristate, shown partially checked; the other values give a
// two-state box.
void showCheck(QCheckBox* box, ConfigEditModel::Check check) {
    using C = ConfigEditModel::Check;
    box->setTristate(check == C::Undecided);
    box->setCheckState(check == C::Checked     ? Qt::Checked
                       : check == C::Unchecked ? Qt::Unchecked
                                               : Qt::PartiallyChecked);
}

// A negative kind gives an empty text.
QString kindText(int kind) {
    return kind >= 0 ? GetText(QString::number(kFirstKindText + kind)) : QString();
}

// A text number of 0 or below gives an empty text, so cells without a text stay blank.
QString textOf(int number) {
    return number > 0 ? GetText(QString::number(number)) : QString();
}

// Types 0, 1 and 2 give I, P and R; any other type gives "?".
QString mirrorLetter(int type) {
    return type >= 0 && type < 3 ? QString("IPR").at(type) : QString("?");
}

}  // namespace

// showing_ stays true while every page is set, so the handlers ignore the signals these changes
// raise. The earlier value is restored, not cleared, so a call made while showing_ is already set
// leaves it set.
void wConfigGest::Show() {
    const bool wasShowing = showing_;
    showing_ = true;
    showPage1();
    showPage2();
    showShared();
    showPage3();
    showLibrary();
    showScribe();
    showButtons();
    showing_ = wasShowing;
}

void wConfigGest::showPage1() {
    using SL = ConfigEditModel::SpeedList;
    // Each of the three speed lists gets the model's baud values as text, and that list's
    // selection.
    for (const auto& [list, kind] : {std::pair{lstVitessePanneau, SL::Panel},
                                     {lstVitesseImp, SL::Printer},
                                     {lstVitesseSuperv, SL::Supervision}}) {
        QStringList items;
        for (const int32_t bauds : ConfigEditModel::SpeedItems(kind)) items << QString::number(bauds);
        showList(list, items, model_->SpeedSelection(kind));
    }
    showCheck(chkConf[0], model_->PrinterManagement());
    showCheck(chkConf[1], model_->Printer80Columns());
    // Both code rows have PrinterCodeBoxes::Count boxes, each limited to 2 characters unless the
    // model's text is longer.
    for (int b = 0; b < PrinterCodeBoxes::Count; ++b) {
        showText(txtCodeChgt[b], model_->CodeBox(ConfigEditModel::CodeRow::Change, b), kCodeBoxLength);
        showText(txtCodeRetN[b], model_->CodeBox(ConfigEditModel::CodeRow::Return, b), kCodeBoxLength);
    }
}

void wConfigGest::showPage2() {
    // The "<text 16>" entry is put first, so the model's ConfModule index counts it as row 0.
    showList(lstConf[0], QStringList("<" + GetText("16") + ">") + model_->ModuleEntries(),
             model_->ConfModule());
    QStringList types;
    for (int t = 0; t < ConfigEditModel::TypeCount; ++t) types << ModuleTypeName(static_cast<int16_t>(t));
    showList(lstConf[1], types, model_->ConfType());
    showList(lstConf[2], model_->ConfChannels(), model_->ConfChannel());
    QStringList kinds;
    // A kind whose text number is 0 or below shows as an empty entry.
    for (const int text : model_->ConfKinds()) kinds << textOf(text);
    showList(lstConf[3], kinds, model_->ConfKind());
    for (QRadioButton* option : optConfNoNf) option->setEnabled(model_->ContactOptionsEnabled());
    showOptions(optConfNoNf, 2, model_->ConfContact());

    QList<QStringList> rows;
    for (const ConfigEditModel::ChannelRow& row : model_->ChannelTable())
        rows << QStringList{row.channel, textOf(row.kindText), textOf(row.contactText)};
    // The channel table is shown with no selected row.
    showRows(lvwConfig, rows, -1);
    const int module = model_->TableModule();
    // The module index is 0-based but shown from 1: module 0 reads "text 2201, 1 : type name".
    // With no module the label is empty.
    lblConfModuleName->setText(module < 0 ? QString()
                                          : QString("%1 %2 : %3")
                                                .arg(GetText("2201"))
                                                .arg(module + 1)
                                                .arg(ModuleTypeName(model_->Working().ModuleType(module))));
}

void wConfigGest::showShared() {
    showList(lstTxtModule, model_->ModuleEntries(), model_->SelectedModule());
    showList(lstTxtVoie, model_->ChannelEntries(), model_->SelectedChannel());
    QList<QStringList> rows;
    // Library rows are numbered 1..LibrarySize with two digits, for example 7 gives "07".
    // SelectedLibraryRow counts from 1, so 0 becomes -1 and no row is selected.
    for (int n = 1; n <= ConfigEditModel::LibrarySize; ++n)
        rows << QStringList{QString("%1").arg(n, 2, 10, QChar('0')),
                            UnitText::FromImage(model_->LibraryRow(n))};
    showRows(lvwBiblio, rows, model_->SelectedLibraryRow() - 1);
}

void wConfigGest::showPage3() {
    showList(lstMiroirMod, model_->ModuleEntries(), model_->TargetModule());
    showList(lstMiroirVoie, model_->TargetChannelEntries(), model_->TargetChannel());
    const bool targetShown = model_->TargetChannelsShown();
    // The target channel list and two of its labels are shown or hidden together.
    lstMiroirVoie->setVisible(targetShown);
    lblMiroir[3]->setVisible(targetShown);
    lblMiroirType[1]->setVisible(targetShown);
    // Only the first two of the three mirror options follow ImpulsePermanentEnabled; the third
    // keeps its enabled state.
    for (int i = 0; i < 2; ++i) optMiroirType[i]->setEnabled(model_->ImpulsePermanentEnabled());
    showOptions(optMiroirType, 3, model_->MirrorOption());
    lblMiroirType[0]->setText(kindText(model_->SourceKind()));
    lblMiroirType[1]->setText(kindText(model_->TargetKind()));

    QList<QStringList> rows;
    for (const ConfigEditModel::MirrorRow& row : model_->MirrorRows())
        rows << QStringList{QString::number(row.module),
                            row.type == 2 ? QString() : QString::number(row.channel), mirrorLetter(row.type)};
    showRows(lvwMiroirs, rows, model_->SelectedMirror());
}

void wConfigGest::showLibrary() {
    const int row = model_->SelectedLibraryRow();
    // Below row 1 the caption is text 2411 alone; row 5 gives "text 2411 : 05".
    lblBiblio->setText(row < 1 ? GetText("2411")
                               : QString("%1 : %2").arg(GetText("2411")).arg(row, 2, 10, QChar('0')));
    const QString text = UnitText::FromImage(model_->LibraryEditText());
    // The validator is passed the text before the box receives it.
    textValidator_->Tolerate(text);
    showText(txtBiblio, text, kLibraryBoxLength);
}

void wConfigGest::showScribe() {
    const QString text = UnitText::FromImage(model_->ScribeText());
    textValidator_->Tolerate(text);
    // The two boxes are compared with the model as one string. When they match, neither box is
    // touched, even if the split differs from 20/40. At 40 columns, "AB" plus "C" counts as
    // showing "ABC".
    if (txtTxtSaisie[0]->text() + txtTxtSaisie[1]->text() != text) {
        if (eighty_) {
            showText(txtTxtSaisie[0], text, kScribeLength);
            txtTxtSaisie[1]->clear();
        } else {
            // At 40 columns, a 50-character text puts 20 characters in the first box and 30 in the
            // second.
            showText(txtTxtSaisie[0], text.left(kScribeFirstBox), kScribeFirstBox);
            showText(txtTxtSaisie[1], text.mid(kScribeFirstBox), kScribeSecondBox);
        }
    }
    chkText[0]->setChecked(model_->ScribePrint());
    chkText[1]->setChecked(model_->ScribeWatchdog());
}

void wConfigGest::showButtons() {
    // Enabling is set by button index; only these five buttons depend on the model here.
    cmdButtons[2]->setEnabled(model_->GlobalApplyEnabled());
    cmdButtons[3]->setEnabled(model_->Page2ApplyEnabled());
    cmdButtons[5]->setEnabled(model_->Page4ApplyEnabled());
    cmdButtons[8]->setEnabled(model_->Page5ApplyEnabled());
    cmdButtons[15]->setEnabled(model_->AddEnabled());
}

// The shared lists move onto the page that uses them.
void wConfigGest::placeSharedControls(int page) {
    // Adding the control to the placement's layout moves it there, and it is shown. A control
    // already on that placement is skipped.
    const auto move = [](QWidget* control, QWidget* placement) {
        if (control->parentWidget() == placement)
            return;
        placement->layout()->addWidget(control);
        control->show();
    };
    // Pages other than 3, 4 and 5 leave the shared controls where they are.
    if (page == 3) {
        move(lstTxtModule, shpPlacement[4]);
        move(lstTxtVoie, shpPlacement[5]);
    } else if (page == 4) {
        move(lvwBiblio, shpPlacement[0]);
    } else if (page == 5) {
        move(lvwBiblio, shpPlacement[1]);
        move(lstTxtModule, shpPlacement[2]);
        move(lstTxtVoie, shpPlacement[3]);
    }
}

// The printer width on page 5: at 80 columns one box takes the whole special text (60 characters)
// and the second is hidden; at 40 columns the first box takes 20 and the second the rest (40). The
// text moves between the boxes before their limits change, so that no limit cuts it.
void wConfigGest::layOutScribeBoxes() {
    // eighty_ is also read by showScribe and showColumnsCaption, so it is set before either runs.
    eighty_ = model_->EightyColumns();
    const QString text = UnitText::FromImage(model_->ScribeText());
    const bool wasShowing = showing_;
    showing_ = true;
    if (eighty_) {
        // At 80 columns the limit is raised before the whole text goes in. The second box is
        // emptied, made read-only and hidden.
        txtTxtSaisie[0]->setMaxLength(std::max(kScribeLength, static_cast<int>(text.size())));
        txtTxtSaisie[0]->setText(text);
        txtTxtSaisie[1]->clear();
        txtTxtSaisie[1]->setReadOnly(true);
        txtTxtSaisie[1]->hide();
    } else {
        // At 40 columns the second box takes its part first. The first box gets its 20 characters
        // before its limit drops to 20, so the longer text it held is replaced, not cut.
        txtTxtSaisie[1]->setReadOnly(false);
        txtTxtSaisie[1]->setMaxLength(kScribeSecondBox);
        txtTxtSaisie[1]->setText(text.mid(kScribeFirstBox));
        txtTxtSaisie[0]->setText(text.left(kScribeFirstBox));
        txtTxtSaisie[0]->setMaxLength(kScribeFirstBox);
        txtTxtSaisie[1]->show();
    }
    showing_ = wasShowing;
    showColumnsCaption();
}

void wConfigGest::showColumnsCaption() {
    QString caption = GetText("2525");
    // Every "40" in text 2525 becomes "80" at 80 columns, and every "80" becomes "40" otherwise.
    lblTxtSaisie->setText(eighty_ ? caption.replace("40", "80") : caption.replace("80", "40"));
}
