// The configuration editor: opening, pages, buttons, confirmations and messages.
#include "wConfigGest.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include "ErrorHandling.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "MessageBoxes.h"
#include "Nationality.h"
#include "UnitText.h"
#include "UserMessage.h"
#include "VigilMemClass.h"

wConfigGest::wConfigGest(VigilMemClass& image, QWidget* parent)
    : QDialog(parent), image_(image), model_(std::make_unique<ConfigEditModel>(image)) {
    setObjectName("wConfigGest");
    setProperty("tag", 2000);
    // buildFrame comes first because the page builders use its validators and placement holders;
    // connectControls comes last because it connects every button the builders created.
    buildFrame();
    buildPage1();
    buildPage2();
    buildShared();
    buildPage3();
    buildPage4();
    buildPage5();
    buildButtons();
    connectControls();

    Nationality();
    // The tab of the last time; a faulty ini value is reported and the first tab kept.
    TrappedCall("wConfigGest.Form_Load", [&] {
        const int tab = GeneralSettings::ReadConfigTab();
        // SetPage makes the tab bar emit its change signal, which runs tbsTabs_Click and so
        // switches the stack and moves the shared lists.
        if (tab >= 1 && tab <= ConfigEditModel::PageCount)
            SetPage(tab);
    });
    TrappedCall("wConfigGest.Form_Load", [&] {
        layOutScribeBoxes();
        Show();
    });
}

void wConfigGest::Nationality() {
    ApplyNationality(this, false);
    TrappedCall("wConfigGest.Nationality", [&] {
        // Each mirror option takes its letter from "IPR" by index, so option 1 reads "P - "
        // followed by text 2331.
        for (int i = 0; i < 3; ++i)
            optMiroirType[i]->setText(QString("IPR").at(i) + QString(" - ") +
                                      GetText(QString::number(2330 + i)));
        lvwConfig->setHeaderLabels({GetText("2213"), GetText("2214"), GetText("2215")});
        lvwMiroirs->setHeaderLabels({GetText("2312"), GetText("2313"), GetText("2314")});
        lvwBiblio->setHeaderLabels({QString(), GetText("2411")});
        showColumnsCaption();
        if (model_)
            Show();
    });
}

void wConfigGest::SetPage(int n) {
    // Tabs count from 1 here and from 0 in the tab bar, so page 3 is index 2.
    if (n >= 1 && n <= tbsTabs->count())
        tbsTabs->setCurrentIndex(n - 1);
}

int wConfigGest::ShownPage() const {
    return tbsTabs->currentIndex() + 1;
}

// Selecting a tab shows its page and moves the shared lists onto it.
void wConfigGest::tbsTabs_Click() {
    TrappedCall("wConfigGest.tbsTabs_Click", [&] {
        const int page = ShownPage();
        // The stack holds pages 1 to 5 at indexes 0 to 4, in the tab bar's order.
        stkPages->setCurrentIndex(page - 1);
        placeSharedControls(page);
        model_->ShowPage(page);
        Show();
    });
}

// One user action: runs it (errors reported under the dialog's name and the procedure's) and shows
// the model again. Changes the dialog makes itself while showing are no user actions.
void wConfigGest::act(const char* procedure, const std::function<void()>& action) {
    // While showing_ is set, both the action and the Show that would follow it are skipped.
    if (showing_)
        return;
    TrappedCall(QString("wConfigGest.") + procedure, [&] {
        action();
        Show();
    });
}

void wConfigGest::lvwBiblio_Click(int row) {
    act("lvwBiblio_Click", [&] {
        // The view counts rows from 0 and the model from 1, so a click on the first row selects 1,
        // and no current item (-1) passes 0.
        model_->SelectLibraryRow(row + 1);
        if (ShownPage() == 4)
            txtBiblio->setFocus();
    });
}

void wConfigGest::txtTxtSaisie_Change() {
    act("txtTxtSaisie_Change", [&] {
        // The two scribe boxes hold one text between them, so they are joined before the text is
        // converted to image bytes.
        model_->EditScribeText(UnitText::ToImage(txtTxtSaisie[0]->text() + txtTxtSaisie[1]->text()));
    });
}

void wConfigGest::cmdButtons_Click(int index) {
    act("cmdButtons_Click", [&] {
        switch (index) {
            case 0:
                // Cancel leaves any earlier Apply in the image; mbCancel only tells the opener
                // that the dialog was cancelled.
                mbCancel = true;
                done(Rejected);
                break;
            case 1:
                // A failed check keeps the dialog open, showing the page and message that tell has
                // produced.
                if (Apply()) {
                    mbCancel = false;
                    done(Accepted);
                }
                break;
            case 2:
                // The Apply button keeps the dialog open whatever the result, because tell has
                // already reported any failure.
                Apply();
                break;
            case 3:
                tell(model_->ApplyPage2());
                break;
            case 5:
                model_->ApplyPage4();
                break;
            case 6:
                model_->RecallLibrary();
                break;
            case 7:
                if (confirm(index))
                    model_->ResetLibrary();
                break;
            case 8:
                tell(model_->ApplyPage5());
                break;
            case 9:
                deleteAfterConfirmation(index, [&] { model_->DeleteScribeChannel(); });
                break;
            case 10:
                deleteAfterConfirmation(index, [&] { model_->DeleteScribeModule(); });
                break;
            case 11:
                deleteAfterConfirmation(index, [&] { model_->ResetScribe(); });
                break;
            case 12:
                // When a mirror cannot be deleted, the button only beeps and asks nothing.
                if (!model_->CanDeleteMirror())
                    Beep();
                else
                    deleteAfterConfirmation(index, [&] { model_->DeleteMirror(); });
                break;
            case 13:
                if (!model_->CanDeleteChannelMirrors())
                    Beep();
                else
                    deleteAfterConfirmation(index, [&] { model_->DeleteChannelMirrors(); });
                break;
            case 14:
                deleteAfterConfirmation(index, [&] { model_->ResetMirrors(); });
                break;
            case 15:
                tell(model_->AddMirror());
                break;
            // Index 4 has no button, so it never arrives here.
            default:
                break;
        }
    });
}

// The global Apply; false when a check failed (the user was told, the image is unchanged).
bool wConfigGest::Apply() {
    const EditOutcome outcome = model_->Apply(image_);
    // applied_ stays true once it is set, so a later failing Apply does not clear it.
    if (outcome.result == EditResult::Ok)
        applied_ = true;
    tell(outcome);
    return outcome.ok();
}

// A failure's page, focus and message; a beep for a click without its selection.
void wConfigGest::tell(const EditOutcome& outcome) {
    if (outcome.ok())
        return;
    if (outcome.result == EditResult::MissingMirrorSelection) {
        Beep();
        return;
    }
    // Page 0 leaves the current tab as it is.
    if (outcome.page != 0)
        SetPage(outcome.page);
    Show();
    // The page switch comes before the focus, so the control to be focused is on the page shown.
    focusOn(outcome);
    const QMessageBox::Icon icon = IsWarning(outcome.result) ? QMessageBox::Warning : QMessageBox::Critical;
    ShowMessage(this, GetText(MessageTextOf(outcome.result)), icon);
}

void wConfigGest::focusOn(const EditOutcome& outcome) {
    QWidget* target = nullptr;
    switch (outcome.focus) {
        case EditFocus::ChangeCodeBox:
            // outcome.box indexes one of the 19 code boxes of its row.
            target = txtCodeChgt[outcome.box];
            break;
        case EditFocus::ReturnCodeBox:
            target = txtCodeRetN[outcome.box];
            break;
        case EditFocus::ModuleList:
            target = lstTxtModule;
            break;
        case EditFocus::ChannelList:
            target = lstTxtVoie;
            break;
        case EditFocus::LibraryList:
            target = lvwBiblio;
            break;
        case EditFocus::None:
            break;
    }
    if (target)
        target->setFocus();
}

// The question of every reset and delete button: its caption, " :", and text 10107.
bool wConfigGest::confirm(int button) const {
    // Removing '&' drops the shortcut marker, so a caption "&Reset" gives "Reset :" with text
    // 10107 on the next line.
    const QString caption = cmdButtons[button]->text().remove('&');
    return MsgBox(caption + " :\n" + GetText("10107"), MsgIcon::Question, MsgButtons::OkCancel) ==
           MsgAnswer::Ok;
}

void wConfigGest::deleteAfterConfirmation(int button, const std::function<void()>& action) {
    if (confirm(button))
        action();
}

void wConfigGest::reject() {
    // Escape and closing the window go through button 0 and act, so they are ignored while the
    // dialog is showing the model.
    cmdButtons_Click(0);
}

// Hidden by OK and Cancel: the tab shown is kept for the next opening.
void wConfigGest::done(int result) {
    // The tab is written on every close, Cancel included.
    TrappedCall("wConfigGest.Form_Unload", [&] { GeneralSettings::WriteConfigTab(ShownPage()); });
    QDialog::done(result);
}

// Entering a code box or the library box selects its whole text.
bool wConfigGest::eventFilter(QObject* watched, QEvent* event) {
    // Because the call is queued, the selection happens after the focus event and any mouse press
    // are handled, so a click into the box does not replace the selection with a cursor.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}
