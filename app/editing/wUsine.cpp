/*
 * A two-page dialog that edits a FactorySettings object and exchanges the transmission option with
 * the unit. The constructor builds the controls, then fills them from settings_ under showing_, so
 * the edit handlers ignore that fill. Each later edit goes straight into settings_, and
 * refreshApply recomputes whether Apply is enabled from settings_.Pending for the shown page.
 * setBusy raises busy_ while the read runs on worker_, which blocks Cancel, OK and reject. Writing
 * to the unit instead runs two modal wProgress transfers through runTransfer.
 */
#include "wUsine.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <utility>

#include "ErrorHandling.h"
#include "Global.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "Nationality.h"
#include "TavoSession.h"
#include "UserMessage.h"
#include "VigilMemClass.h"
#include "WindowControls.h"
#include "wProgress.h"

namespace {

// Values given to wProgress::Action by runTransfer: a read of the unit's configuration into the
// image, then a write of the image.
constexpr int kTransferRead = 0;
constexpr int kTransferWrite = 1;

// Looks up a user text by a number given as an int, as LogoFile::RefusalText returns.
QString textOf(int number) {
    return GetText(QString::number(number));
}

}  // namespace

wUsine::wUsine(TavoSession& session, MainWindowHost& host, QWidget* parent)
    : QDialog(parent), session_(session), host_(host), settings_(session.DataDirectory()) {
    setObjectName("wUsine");
    setProperty("tag", 1500);
    // Slot 0 is left empty so that frmPage is indexed by page number (1 and 2), while stkPages
    // uses page - 1.
    frmPage[0] = nullptr;

    tbsTabs = NewControl<QTabBar>(this, "tbsTabs");
    stkPages = NewControl<QStackedWidget>(this, "stkPages");
    for (int page = 1; page <= 2; ++page) {
        tbsTabs->addTab(QString());
        frmPage[page] = NewControl<QFrame>(nullptr, QString("frmPage_%1").arg(page));
        frmPage[page]->setFrameShape(QFrame::NoFrame);
        stkPages->addWidget(frmPage[page]);
    }
    SetTabTags(tbsTabs, {"1410", "1420"});
    buildPage1();
    buildPage2();
    buildButtons();
    layOut();

    // Texts are applied before the settings are shown, and showPage(1) replaces the initial
    // shownPage_ of 0 before any Apply state is computed.
    TrappedCall("wUsine.Form_Load", [&] {
        Nationality();
        showSettings();
        showPage(1);
    });
    // Connected only after the tabs exist and page 1 is shown, so a current-tab change made while
    // building never reaches tbsTabs_Click.
    connect(tbsTabs, &QTabBar::currentChanged, this, [this] { tbsTabs_Click(); });
}

void wUsine::buildPage1() {
    QFrame* page = frmPage[1];
    chkAlerion = NewControl<QCheckBox>(page, "chkAlerion", 1411);
    cmdReadVigil = NewControl<QPushButton>(page, "cmdReadVigil", 1412);
    cmdWriteVigil = NewControl<QPushButton>(page, "cmdWriteVigil", 1413);
    // Without auto-default, a focused button does not take Enter, which stays with OK (made
    // default in buildButtons).
    for (QPushButton* button : {cmdReadVigil, cmdWriteVigil}) button->setAutoDefault(false);
    connect(chkAlerion, &QCheckBox::clicked, this, [this] { chkAlerion_Click(); });
    connect(cmdReadVigil, &QPushButton::clicked, this, [this] { cmdReadVigil_Click(); });
    connect(cmdWriteVigil, &QPushButton::clicked, this, [this] { cmdWriteVigil_Click(); });

    auto* unitButtons = new QHBoxLayout;
    unitButtons->addWidget(cmdReadVigil);
    unitButtons->addWidget(cmdWriteVigil);
    unitButtons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkAlerion);
    layout->addLayout(unitButtons);
    layout->addStretch(1);
}

void wUsine::buildPage2() {
    QFrame* page = frmPage[2];
    lblHeading = NewControl<QLabel>(page, "lblHeading", 1421);
    SetBold(lblHeading);
    for (int i = 0; i < 3; ++i)
        lblFlyLeaf[i] = NewControl<QLabel>(page, QString("lblFlyLeaf_%1").arg(i), 1422 + i);
    // txtFlyLeaf mixes widget types: 0 and 2 are QLineEdit, 1 is QPlainTextEdit; flyLeafText and
    // setFlyLeafText tell them apart with qobject_cast.
    auto* name = NewControl<QLineEdit>(page, "txtFlyLeaf_0");
    auto* address = NewControl<QPlainTextEdit>(page, "txtFlyLeaf_1");
    address->setLineWrapMode(QPlainTextEdit::NoWrap);
    address->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    address->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* logo = NewControl<QLineEdit>(page, "txtFlyLeaf_2");
    txtFlyLeaf[0] = name;
    txtFlyLeaf[1] = address;
    txtFlyLeaf[2] = logo;
    // setText and setPlainText also emit these signals, which is why showSettings and
    // cmdLogoFile_Click raise showing_ around them.
    connect(name, &QLineEdit::textChanged, this, [this] { txtFlyLeaf_Change(0); });
    connect(address, &QPlainTextEdit::textChanged, this, [this] { txtFlyLeaf_Change(1); });
    connect(logo, &QLineEdit::textChanged, this, [this] { txtFlyLeaf_Change(2); });
    cmdLogoFile = NewControl<QPushButton>(page, "cmdLogoFile");
    cmdLogoFile->setText("...");
    cmdLogoFile->setAutoDefault(false);
    connect(cmdLogoFile, &QPushButton::clicked, this, [this] { cmdLogoFile_Click(); });

    // Three columns: labels, the edits, and the "..." button beside the logo name; only column 1
    // stretches, and the address box spans columns 1 and 2.
    auto* grid = new QGridLayout(page);
    grid->addWidget(lblHeading, 0, 0, 1, 3);
    grid->addWidget(lblFlyLeaf[0], 1, 0);
    grid->addWidget(name, 1, 1, 1, 2);
    grid->addWidget(lblFlyLeaf[1], 2, 0, Qt::AlignTop);
    grid->addWidget(address, 2, 1, 1, 2);
    grid->addWidget(lblFlyLeaf[2], 3, 0);
    grid->addWidget(logo, 3, 1);
    grid->addWidget(cmdLogoFile, 3, 2);
    grid->setColumnStretch(1, 1);
}

void wUsine::buildButtons() {
    const int captions[3] = {12, 15, 14};
    for (int i = 0; i < 3; ++i) {
        cmdButtons[i] = NewControl<QPushButton>(this, QString("cmdButtons_%1").arg(i), captions[i]);
        cmdButtons[i]->setAutoDefault(false);
        connect(cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
    }
    // The only default button, so Enter in the dialog triggers OK.
    cmdButtons[1]->setDefault(true);
}

void wUsine::layOut() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // On screen the order is OK, Cancel, Apply, unlike the index order 0 Cancel, 1 OK, 2 Apply.
    buttons->addWidget(cmdButtons[1]);
    buttons->addWidget(cmdButtons[0]);
    buttons->addWidget(cmdButtons[2]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsTabs);
    layout->addWidget(stkPages, 1);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

void wUsine::Nationality() {
    ApplyNationality(this, false);
}

// The settings as stored, without marking anything pending.
void wUsine::showSettings() {
    // setChecked does not emit clicked, so only the text edits need the showing_ guard; their
    // textChanged would otherwise write every stored value back as an edit.
    showing_ = true;
    chkAlerion->setChecked(settings_.TransmissionOn());
    setFlyLeafText(0, settings_.CompanyName());
    setFlyLeafText(1, settings_.CompanyAddress());
    setFlyLeafText(2, settings_.LogoName());
    showing_ = false;
}

// qobject_cast returns null for the line edits, which then take the static_cast branch.
QString wUsine::flyLeafText(int index) const {
    if (auto* box = qobject_cast<QPlainTextEdit*>(txtFlyLeaf[index]))
        return box->toPlainText();
    return static_cast<QLineEdit*>(txtFlyLeaf[index])->text();
}

void wUsine::setFlyLeafText(int index, const QString& text) {
    // Stored line ends of CR LF become single newlines for the box, so "A\r\nB" shows as two
    // lines.
    if (auto* box = qobject_cast<QPlainTextEdit*>(txtFlyLeaf[index]))
        box->setPlainText(QString(text).replace("\r\n", "\n"));
    else
        static_cast<QLineEdit*>(txtFlyLeaf[index])->setText(text);
}

void wUsine::tbsTabs_Click() {
    // Tab indexes start at 0 and pages at 1: tab 1 shows page 2.
    TrappedCall("wUsine.tbsTabs_Click", [&] { showPage(tbsTabs->currentIndex() + 1); });
}

// Apply belongs to page 2 only; it is enabled while the page shown has something to apply.
void wUsine::showPage(int page) {
    stkPages->setCurrentIndex(page - 1);
    shownPage_ = page;
    // On page 1 the Apply button is hidden, but refreshApply still sets its enabled state, which
    // Apply() checks.
    cmdButtons[2]->setVisible(page == 2);
    refreshApply();
}

void wUsine::refreshApply() {
    // The page number is used directly as a FactorySettings::Page. Apply stays disabled while
    // busy_, even with changes pending.
    cmdButtons[2]->setEnabled(!busy_ && settings_.Pending(static_cast<FactorySettings::Page>(shownPage_)));
}

void wUsine::chkAlerion_Click() {
    TrappedCall("wUsine.chkAlerion_Click", [&] {
        // Only the in-memory settings change here; nothing is stored until applyTransmission runs.
        settings_.setTransmissionOn(chkAlerion->isChecked());
        refreshApply();
    });
}

void wUsine::txtFlyLeaf_Change(int index) {
    // Set while the program itself fills the controls, so those fills are not taken as edits.
    if (showing_)
        return;
    TrappedCall("wUsine.txtFlyLeaf_Change", [&] {
        const QString text = flyLeafText(index);
        if (index == 0)
            settings_.setCompanyName(text);
        else if (index == 1)
            settings_.setCompanyAddress(text);
        else
            settings_.setLogoName(text);
        refreshApply();
    });
}

// The picture is only judged here; it is copied when page 2 is applied.
void wUsine::cmdLogoFile_Click() {
    TrappedCall("wUsine.cmdLogoFile_Click", [&] {
        const QString path =
            GetFileName(GetText("1425"), false, settings_.LogoName(), session_.DataDirectory(), QString(), 2);
        // An empty path means no file was chosen; nothing changes.
        if (path.isEmpty())
            return;
        const LogoFile::Plan plan = settings_.ChooseLogoFile(path);
        // A refused file leaves the logo edit and settings_ as they were; the user sees the
        // refusal text for its verdict.
        if (plan.verdict != LogoFile::Verdict::Accepted) {
            ShowMessage(this, textOf(LogoFile::RefusalText(plan.verdict)), QMessageBox::Warning);
            return;
        }
        // showing_ keeps txtFlyLeaf_Change from calling setLogoName for this fill; the Apply state
        // comes from settings_ after ChooseLogoFile.
        showing_ = true;
        setFlyLeafText(2, plan.name);
        showing_ = false;
        refreshApply();
    });
}

void wUsine::cmdReadVigil_Click() {
    TrappedCall("wUsine.cmdReadVigil_Click", [&] {
        if (UnitCheck && !UnitCheck())
            return;
        // Only the link pointer and the unit number go into the worker's function, so the work
        // itself reads no dialog member.
        TavoComCtrl* link = &session_.Link();
        const int16_t unit = session_.UnitValue();
        // Raised before posting, so Cancel, OK and both unit buttons are disabled for the whole
        // exchange; the last callback and readVigilEnded both clear it.
        setBusy(true);
        worker_.Post(
            "wUsine.cmdReadVigil_Click",
            [link, unit] {
                bool on = false;
                const int32_t result = FactorySettings::ReadTransmissionFromUnit(*link, unit, on);
                return std::pair(result, on);
            },
            [this](std::pair<int32_t, bool> read) { readVigilEnded(read.first, read.second); },
            [this] { setBusy(false); });
    });
}

// The box shows what the unit holds; nothing is stored, but a changed box is a change of page 1.
void wUsine::readVigilEnded(int32_t result, bool on) {
    // Cleared first, so the buttons come back even when the read failed; setBusy ignores a
    // repeated call.
    setBusy(false);
    TrappedCall("wUsine.cmdReadVigil_Click", [&] {
        if (result != eCommErrNone) {
            // The failure text with the error code in parentheses, e.g. "... (5)".
            ShowMessage(this, QString("%1 (%2)").arg(GetText("10100")).arg(result), QMessageBox::NoIcon);
            return;
        }
        // A box that already matches the unit leaves settings_ untouched, so nothing becomes
        // pending.
        if (chkAlerion->isChecked() == on)
            return;
        // setChecked does not emit clicked, so the setting is stored explicitly on the next line.
        chkAlerion->setChecked(on);
        settings_.setTransmissionOn(on);
        refreshApply();
    });
}

// The unit's whole configuration is read into an image of its own, and written back with the option
// of the box only when the read went to its end. The current image, the settings and the menu stay.
void wUsine::cmdWriteVigil_Click() {
    TrappedCall("wUsine.cmdWriteVigil_Click", [&] {
        if (UnitCheck && !UnitCheck())
            return;
        // The question defaults to No; any answer other than Yes stops before the unit is touched.
        if (MsgBox(GetText("1414"), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
            return;
        VigilMemClass unitImage = FactorySettings::UnitImage(session_.Link());
        // progress.exec() in runTransfer is modal, so the dialog takes no clicks during either
        // transfer and busy_ is not raised.
        const int32_t read = runTransfer(unitImage, kTransferRead);
        if (read != eCommErrNone)
            return;  // the progress window told the user
        if (!FactorySettings::ReadCompleted(read, unitImage)) {
            ShowMessage(this, GetText("1415"), QMessageBox::Warning);
            return;
        }
        // Only this option changes in the freshly read image; every other value goes back as it
        // was read. The write's result is not checked here.
        unitImage.setValidationAlerion(chkAlerion->isChecked());
        runTransfer(unitImage, kTransferWrite);
    });
}

int32_t wUsine::runTransfer(VigilMemClass& image, int action) {
    wProgress progress(this);
    // The progress window works on the caller's image, reading into it or writing from it
    // according to Action.
    progress.mclsConf = &image;
    progress.nSlave = session_.UnitValue();
    progress.Action = action;
    progress.exec();
    return progress.Result();
}

void wUsine::reject() {
    if (!busy_)
        QDialog::reject();
}

void wUsine::cmdButtons_Click(int index) {
    // While the unit read runs, none of the three buttons does anything.
    if (busy_)
        return;
    if (index == 0) {
        reject();
    } else if (index == 1) {
        // Every pending page, page 1 first; the dialog stays open when one fails.
        bool applied = true;
        // Stops at the first failure: if page 1 fails, page 2 is not tried and the dialog stays
        // open. A page with nothing pending counts as applied, so OK with no changes just closes.
        for (int page = 1; page <= 2 && applied; ++page) applied = applyPage(page);
        // Some pages may have been applied before a failure, so Apply's state is recomputed before
        // deciding to close.
        refreshApply();
        if (applied)
            accept();
    } else {
        Apply();
    }
}

bool wUsine::Apply() {
    // A disabled Apply means nothing is pending on the shown page or an exchange runs; both count
    // as success without doing anything.
    if (!cmdButtons[2]->isEnabled())
        return true;
    const bool applied = applyPage(shownPage_);
    refreshApply();
    return applied;
}

bool wUsine::applyPage(int page) {
    // A page with nothing pending counts as applied and writes nothing.
    if (!settings_.Pending(static_cast<FactorySettings::Page>(page)))
        return true;
    // Page 1 is the transmission page; any other page number applies the company page.
    return page == FactorySettings::Transmission ? applyTransmission() : applyCompany();
}

// The settings database first, then the current image and the menu: a database that refuses leaves
// all three as they were.
bool wUsine::applyTransmission() {
    return Trapped("wUsine.Apply", false, [&] {
        settings_.ApplyTransmission(session_.Configuration());
        // The host's menu item follows the transmission setting just applied, and the session is
        // then told that its configuration was edited.
        host_.setMenuEnable("mnuTrans", settings_.TransmissionOn());
        session_.ConfigurationEdited();
        return true;
    });
}

bool wUsine::applyCompany() {
    return Trapped("wUsine.Apply", false, [&] {
        FactorySettings::CompanyRefusal refusal;
        // Asked by ApplyCompany when it needs permission to replace a file; the argument is
        // ignored, and the question defaults to No.
        const auto allowReplace = [](const QString&) {
            return MsgBox(GetText("1428"), MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::No) ==
                   MsgAnswer::Yes;
        };
        if (settings_.ApplyCompany(allowReplace, &refusal))
            return true;
        // A failure whose verdict is Accepted comes from something other than the logo file, so no
        // refusal text is shown here.
        if (refusal.verdict != LogoFile::Verdict::Accepted)
            ShowMessage(this, textOf(LogoFile::RefusalText(refusal.verdict)), QMessageBox::Warning);
        return false;
    });
}

void wUsine::setBusy(bool busy) {
    // setOverrideCursor stacks, so skipping repeated calls keeps each wait cursor matched by
    // exactly one restore.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // Apply is left out: refreshApply sets it from busy_ and the pending state of the shown page.
    for (QPushButton* button : {cmdReadVigil, cmdWriteVigil, cmdButtons[0], cmdButtons[1]})
        button->setEnabled(!busy);
    refreshApply();
}
