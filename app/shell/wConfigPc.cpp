/*
 * The program's settings dialog has five tabbed pages: link port, bauds and language; three
 * password pages; and history folder, period and acknowledged-line count. The constructor builds
 * the pages, fills them from the link and the stored settings, and the dialog writes them back one
 * page at a time. Any edit enables Apply (cmdButtons[2]) and may set a per-field flag, so only the
 * flagged fields are written. Leaving a page applies it first, and a page whose check fails keeps
 * its tab. OK applies and closes only on success, Cancel closes without writing, and
 * SetFirstRunForm reduces the dialog to the language question.
 */
#include "wConfigPc.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <map>

#include "CommunicationSettings.h"
#include "ErrorHandling.h"
#include "FilesPaths.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "Nationality.h"
#include "Passwords.h"
#include "QtLanguage.h"
#include "RunTimeError.h"
#include "SerialDeviceScan.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "UserMessage.h"
#include "WindowControls.h"

namespace {

constexpr int kPortCount = 8;  // the list offers ports 1 to 8; others may be typed
constexpr int kAckLinesMax = HistoFilesSettings::DefaultAckMax;
// loadSettings selects the bauds by text, so a rate not in this list leaves the box with no
// selection (findText gives -1).
const char* const kBauds[] = {"9600", "4800", "2400", "1200"};

// The password page p (2, 3, 4) keeps its old, new and confirmation boxes at 3(p-2), +1, +2.
int firstBoxOf(int page) {
    // Page 2 uses boxes 0 to 2, page 3 uses 3 to 5, and page 4 uses 6 to 8.
    return 3 * (page - 2);
}
int tagOfPasswordPage(int page) {
    // Page 2 maps to password tag 11, page 3 to 12, and page 4 to 13.
    return 9 + page;
}
bool isPasswordPage(int page) {
    return page >= 2 && page <= 4;
}

QString deviceOfPort(const TavoComCtrl& link, int port) {
    return QString::fromStdString(link.Port().devicePath(port));
}

// The port's list entry: its number, its device and what the system tells of it, or "no device".
QString entryOfPort(int port, const QString& device) {
    // A port without a device gets text 9080 as its only extra part.
    if (device.isEmpty())
        return PortEntry(port, QString(), GetText("9080"));
    return PortEntry(port, device,
                     QString::fromStdString(SerialDeviceScan::Description(device.toStdString())));
}

}  // namespace

QString PortEntry(int port, const QString& device, const QString& description) {
    // Empty parts are left out, so PortEntry(3, "/dev/ttyS2", "") gives "3 — /dev/ttyS2", and a
    // port with neither device nor description gives "3".
    QStringList parts{QString::number(port)};
    for (const QString& part : {device, description})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" — "));
}

std::optional<int> PortNumberOf(const QString& entry) {
    // Only a number of one to five digits at the start, followed by white space or the end, is
    // taken. "3 — /dev/ttyS2" gives 3, while "COM3" and "3a" give nothing.
    static const QRegularExpression leadingNumber("^\\s*(\\d{1,5})(\\s|$)");
    const QRegularExpressionMatch match = leadingNumber.match(entry);
    if (!match.hasMatch())
        return std::nullopt;
    const int port = match.captured(1).toInt();
    // Keeps the number within int16_t, the type setLinkPort hands to setCommPort. 99999 has five
    // digits but is refused here.
    if (port > 32767)
        return std::nullopt;
    return port;
}

wConfigPc::wConfigPc(TavoComCtrl& link, QWidget* parent) : QDialog(parent), ComCtrl(link) {
    setObjectName("wConfigPc");
    setProperty("tag", 1100);
    // Held in a member, so cmdHistoDIr_Click calls whatever chooser is set. The default asks
    // FilesPaths.
    ChooseDirectory = [](QWidget* owner, const QString& prompt, const QString& start) {
        return FilesPathsInstance().ChooseDirectory(owner, prompt, start, true);
    };

    tbsTabs = NewControl<QTabBar>(this, "tbsTabs");
    stkPages = NewControl<QStackedWidget>(this, "stkPages");
    for (int i = 0; i < 5; ++i) {
        tbsTabs->addTab(QString());
        // Pages are created without a parent; addWidget on the stacked widget takes them as its
        // children.
        frmPage[i] = NewControl<QFrame>(nullptr, QString("frmPage_%1").arg(i + 1));
        frmPage[i]->setFrameShape(QFrame::NoFrame);
        stkPages->addWidget(frmPage[i]);
    }
    SetTabTags(tbsTabs, {"1101", "1102", "1103", "1104", "1105"});
    buildPage1();
    for (int page = 2; page <= 4; ++page) buildPasswordPage(page);
    buildPage5();
    buildButtons();
    layOut();

    // Form_Load shows the current tab's page, applies the texts, then loads the settings. Loading
    // fires the change signals, which enable Apply, so loadSettings clears the flags and disables
    // Apply at its end.
    TrappedCall("wConfigPc.Form_Load", [&] {
        showPage(tbsTabs->currentIndex() + 1);
        Nationality();
        loadSettings();
    });
    // Connected only after loading, so adding the tabs and filling the pages does not run
    // tbsTabs_Click.
    connect(tbsTabs, &QTabBar::currentChanged, this, [this] { tbsTabs_Click(); });
}

void wConfigPc::buildPage1() {
    // Label 2 gets no text number (tag 0) and sits between label 0 and the port box.
    const int tags[4] = {1111, 1112, 0, 1113};
    for (int i = 0; i < 4; ++i)
        lblLabel[i] = NewControl<QLabel>(frmPage[0], QString("lblLabel_%1").arg(i), tags[i]);
    // The entries name their devices: no "COM" before them.
    cboPort = NewControl<QComboBox>(frmPage[0], "cboPort");
    cboPort->setEditable(true);
    // NoInsert keeps typed text out of the list. applyPage1 parses whatever is shown with
    // PortNumberOf.
    cboPort->setInsertPolicy(QComboBox::NoInsert);
    cboBauds = NewControl<QComboBox>(frmPage[0], "cboBauds");
    for (const char* bauds : kBauds) cboBauds->addItem(bauds);
    cboLanguage = NewControl<QComboBox>(frmPage[0], "cboLanguage");

    auto* grid = new QGridLayout(frmPage[0]);
    grid->addWidget(lblLabel[0], 0, 0);
    grid->addWidget(lblLabel[2], 0, 1);
    grid->addWidget(cboPort, 0, 2);
    grid->addWidget(lblLabel[1], 1, 0);
    grid->addWidget(cboBauds, 1, 2);
    grid->addWidget(lblLabel[3], 2, 0);
    grid->addWidget(cboLanguage, 2, 2);
    grid->setRowStretch(3, 1);

    connect(cboPort, &QComboBox::editTextChanged, this, [this] { markChanged(&portChanged_); });
    connect(cboPort, &QComboBox::currentIndexChanged, this, [this] { markChanged(&portChanged_); });
    connect(cboBauds, &QComboBox::currentIndexChanged, this, [this] { markChanged(&baudsChanged_); });
    connect(cboLanguage, &QComboBox::currentIndexChanged, this, [this] { markChanged(&languageChanged_); });
}

void wConfigPc::buildPasswordPage(int page) {
    QFrame* frame = frmPage[page - 1];
    auto* grid = new QGridLayout(frame);
    for (int j = 0; j < 3; ++j) {
        const int box = firstBoxOf(page) + j;
        lblPassword[box] = NewControl<QLabel>(frame, QString("lblPassword_%1").arg(box), 1131 + j);
        txtPassword[box] = NewPasswordBox(frame, QString("txtPassword_%1").arg(box));
        // The filter below selects a box's whole text when the box gains focus.
        txtPassword[box]->installEventFilter(this);
        // Password edits pass no flag and only enable Apply; VerifPasswords and applyPasswordPage
        // read the boxes themselves.
        connect(txtPassword[box], &QLineEdit::textChanged, this, [this] { markChanged(nullptr); });
        grid->addWidget(lblPassword[box], j, 0);
        grid->addWidget(txtPassword[box], j, 1);
    }
    grid->setRowStretch(3, 1);
}

void wConfigPc::buildPage5() {
    QFrame* frame = frmPage[4];
    lblHistoDir = NewControl<QLabel>(frame, "lblHistoDir", 1151);
    txtHistoDir = NewControl<QLineEdit>(frame, "txtHistoDir");
    // Read-only: the folder changes only through cmdHistoDIr_Click.
    txtHistoDir->setReadOnly(true);
    cmdHistoDIr = NewControl<QPushButton>(frame, "cmdHistoDIr");
    cmdHistoDIr->setText("...");
    connect(cmdHistoDIr, &QPushButton::clicked, this, [this] { cmdHistoDIr_Click(); });

    frmHistoPeriod = NewControl<QGroupBox>(frame, "frmHistoPeriod", 1152);
    auto* periods = new QVBoxLayout(frmHistoPeriod);
    for (int i = 0; i < 3; ++i) {
        optHistoPeriod[i] =
            NewControl<QRadioButton>(frmHistoPeriod, QString("optHistoPeriod_%1").arg(i), 1153 + i);
        periods->addWidget(optHistoPeriod[i]);
        connect(optHistoPeriod[i], &QRadioButton::toggled, this, [this] { markChanged(nullptr); });
    }

    frmAckLines = NewControl<QGroupBox>(frame, "frmAckLines", 1160);
    lblAckLines = NewControl<QLabel>(frmAckLines, "lblAckLines", 1161);
    txtAckLines = NewControl<QSpinBox>(frmAckLines, "txtAckLines");
    txtAckLines->setRange(0, kAckLinesMax);
    connect(txtAckLines, &QSpinBox::valueChanged, this, [this] { markChanged(&ackChanged_); });
    auto* ack = new QHBoxLayout(frmAckLines);
    ack->addWidget(lblAckLines);
    ack->addWidget(txtAckLines);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(lblHistoDir, 0, 0, 1, 2);
    grid->addWidget(txtHistoDir, 1, 0);
    grid->addWidget(cmdHistoDIr, 1, 1);
    grid->addWidget(frmHistoPeriod, 2, 0, 1, 2);
    grid->addWidget(frmAckLines, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
}

void wConfigPc::buildButtons() {
    const int captions[3] = {12, 15, 14};
    for (int i = 0; i < 3; ++i) {
        cmdButtons[i] = NewControl<QPushButton>(this, QString("cmdButtons_%1").arg(i), captions[i]);
        // No button is auto-default, so Enter in a box triggers only cmdButtons[1], the explicit
        // default.
        cmdButtons[i]->setAutoDefault(false);
        connect(cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
    }
    cmdButtons[1]->setDefault(true);
}

void wConfigPc::layOut() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Shown after a stretch as OK, Cancel, Apply from left to right, although their indices are 1,
    // 0, 2.
    buttons->addWidget(cmdButtons[1]);
    buttons->addWidget(cmdButtons[0]);
    buttons->addWidget(cmdButtons[2]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsTabs);
    layout->addWidget(stkPages, 1);
    layout->addLayout(buttons);
}

void wConfigPc::Nationality() {
    ApplyNationality(this, false);
}

void wConfigPc::loadSettings() {
    fillPortList();
    // The edit text is set directly from the link's port, whether or not an equal list entry was
    // added.
    cboPort->setEditText(entryOfPort(ComCtrl.CommPort(), deviceOfPort(ComCtrl, ComCtrl.CommPort())));
    cboBauds->setCurrentIndex(cboBauds->findText(QString::number(ComCtrl.CommBauds())));

    const QStringList languages = OfferedLanguages();
    cboLanguage->addItems(languages);
    const qsizetype current = languages.indexOf(CurrentLanguage());
    // An unknown current language falls back to the first one offered. With no languages the box
    // stays empty (-1).
    cboLanguage->setCurrentIndex(current >= 0 ? int(current) : (languages.isEmpty() ? -1 : 0));
    // Filling the boxes above emitted their change signals; the flags are reset so that only the
    // user's edits get written.
    portChanged_ = baudsChanged_ = languageChanged_ = false;

    txtHistoDir->setText(HistoFilesSettings::ReadPath());
    // ReadPeriod must give 0 to 2, since it indexes optHistoPeriod directly.
    optHistoPeriod[HistoFilesSettings::ReadPeriod()]->setChecked(true);

    txtAckLines->setMaximum(kAckLinesMax);
    txtAckLines->setValue(HistoFilesSettings::ReadAckMax());
    ackChanged_ = false;
    // Checking the period button and setting the spin value also enabled Apply through
    // markChanged, so Apply is disabled here, last.
    cmdButtons[2]->setEnabled(false);
}

// The ports that have a device (found on this machine or set in the ini file), and the link's own port
// in any case, in number order.
void wConfigPc::fillPortList() {
    // std::map keeps the ports sorted with one entry each. Devices from deviceTable overwrite
    // those found for ports 1 to 8, and try_emplace adds the link's port only when it is absent.
    std::map<int, QString> ports;
    for (int port = 1; port <= kPortCount; ++port)
        if (const QString device = deviceOfPort(ComCtrl, port); !device.isEmpty())
            ports[port] = device;
    for (const auto& [port, device] : ComCtrl.Port().deviceTable())
        ports[port] = QString::fromStdString(device);
    ports.try_emplace(ComCtrl.CommPort(), deviceOfPort(ComCtrl, ComCtrl.CommPort()));
    for (const auto& [port, device] : ports) cboPort->addItem(entryOfPort(port, device));
}

void wConfigPc::markChanged(bool* flag) {
    if (flag)
        *flag = true;
    cmdButtons[2]->setEnabled(true);
}

void wConfigPc::SetFirstRunForm() {
    for (int i = 0; i <= 2; ++i) lblLabel[i]->hide();
    cboPort->hide();
    cboBauds->hide();
    cmdButtons[0]->hide();
    cmdButtons[2]->hide();
    tbsTabs->hide();  // the question is about the language only
    // Apply is enabled and the language flag is set without any edit, so OK writes the language
    // shown even when the user keeps it.
    cmdButtons[2]->setEnabled(true);
    languageChanged_ = true;
}

bool wConfigPc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void wConfigPc::tbsTabs_Click() {
    // tabGuard_ is set while the tab is put back below, so the currentChanged that this emits does
    // not run the handler again.
    if (tabGuard_)
        return;
    TrappedCall("wConfigPc.tbsTabs_Click", [&] {
        // The page being left is stored first (Apply checks its passwords); a page that fails stays.
        const bool left = shownPage_ != 0 && cmdButtons[2]->isEnabled() ? Apply() : VerifPasswords();
        if (!left) {
            tabGuard_ = true;
            tbsTabs->setCurrentIndex(shownPage_ - 1);
            tabGuard_ = false;
        }
        // After a reset, currentIndex points at the page being left again, so showPage keeps it.
        showPage(tbsTabs->currentIndex() + 1);
    });
}

void wConfigPc::showPage(int page) {
    stkPages->setCurrentIndex(page - 1);
    shownPage_ = page;
}

bool wConfigPc::VerifPasswords() {
    // Pages 1 and 5 have no passwords to check.
    if (!isPasswordPage(shownPage_))
        return true;
    const int first = firstBoxOf(shownPage_);
    const QString typedOld = txtPassword[first]->text();
    const QString typedNew = txtPassword[first + 1]->text();
    const QString confirmation = txtPassword[first + 2]->text();
    // All three boxes empty means no change was asked for. Otherwise the old password must match
    // and the new one must equal the confirmation, so the correct old password alone passes, with
    // an empty new one.
    if (typedOld.isEmpty() && typedNew.isEmpty() && confirmation.isEmpty())
        return true;
    if (!PasswordMatches(tagOfPasswordPage(shownPage_), typedOld)) {
        ShowMessage(this, GetText("1190"), QMessageBox::Critical);
        return false;
    }
    if (typedNew != confirmation) {
        ShowMessage(this, GetText("1191"), QMessageBox::Critical);
        return false;
    }
    return true;
}

bool wConfigPc::Apply() {
    if (!cmdButtons[2]->isEnabled())
        return true;
    const bool applied = Trapped("wConfigPc.Apply", false, [&] { return applyPage(shownPage_); });
    // Apply stays enabled unless the page was stored, so the pending changes remain for another
    // try.
    if (applied)
        cmdButtons[2]->setEnabled(false);
    return applied;
}

bool wConfigPc::applyPage(int page) {
    if (page == 1)
        return applyPage1();
    if (isPasswordPage(page))
        return applyPasswordPage(page);
    // Page 5 cannot refuse. Any other page number stores nothing and counts as applied.
    if (page == 5)
        applyPage5();
    return true;
}

bool wConfigPc::applyPage1() {
    if (portChanged_) {
        const std::optional<int> port = PortNumberOf(cboPort->currentText());
        // A shown text without a leading number, for example "COM3", ends here with a
        // type-mismatch error.
        if (!port)
            throw RunTimeError(ErrNo::TypeMismatch, "wConfigPc", "Type mismatch");
        if (!setLinkPort(*port))
            return false;
        CommunicationSettings::WritePort(ComCtrl.CommPort());
        portChanged_ = false;
    }
    if (baudsChanged_) {
        ComCtrl.setCommBauds(cboBauds->currentText().toInt());
        CommunicationSettings::WriteBauds(ComCtrl.CommBauds());
        baudsChanged_ = false;
    }
    if (languageChanged_) {
        const QString language = cboLanguage->currentText();
        SetCurrentLanguage(language);
        GeneralSettings::WriteLanguage(language);
        languageChanged_ = false;
        // After the language is stored, Qt's own texts are redone, then every open window's texts,
        // then the configuration preview when a callback is set.
        ApplyQtLanguage();
        ApplyNationalityToAllWindows();
        if (RefreshConfPreview)
            RefreshConfPreview();
    }
    return true;
}

// A port number the PC does not have (serial error 8002) shows text 10101 and leaves the link on the
// port it had, open if it was, so that it still agrees with the ini file.
bool wConfigPc::setLinkPort(int port) {
    const int16_t previous = ComCtrl.CommPort();
    const bool wasOpen = ComCtrl.PortOpen();
    try {
        ComCtrl.setCommPort(int16_t(port));
        return true;
    } catch (const RunTimeError& e) {
        // Only an invalid port number is handled here; any other error is passed on to Apply's
        // trap.
        if (e.number() != ErrNo::PortInvalid)
            throw;
    }
    try {
        ComCtrl.setCommPort(previous);
        // The port is reopened only if it was open before and switching back left it closed.
        if (wasOpen && !ComCtrl.PortOpen())
            ComCtrl.setPortOpen(true);
    } catch (const RunTimeError&) {
        // The old port is gone as well: the link stays closed, as startup would leave it.
    }
    ShowMessage(this, GetText("10101"), QMessageBox::Critical);
    return false;
}

bool wConfigPc::applyPasswordPage(int page) {
    if (!VerifPasswords())
        return false;
    const int first = firstBoxOf(page);
    // Emptiness is taken before the boxes are cleared below.
    const bool allEmpty = txtPassword[first]->text().isEmpty() && txtPassword[first + 1]->text().isEmpty() &&
                          txtPassword[first + 2]->text().isEmpty();
    const QString typedNew = txtPassword[first + 1]->text();
    // Clearing emits textChanged, which enables Apply again through markChanged; Apply disables it
    // once this page returns true.
    for (int j = 0; j < 3; ++j) txtPassword[first + j]->clear();
    if (allEmpty)
        return true;
    // The stored settings say whether the change took: a tag without its row stores nothing.
    if (!StorePassword(tagOfPasswordPage(page), typedNew))
        throw RunTimeError(ErrNo::InvalidCall, "wConfigPc.ApplyPassword", "the password tag has no row");
    ShowMessage(this, GetText("1192"), QMessageBox::Information);
    return true;
}

void wConfigPc::applyPage5() {
    // Path and period are written on every apply of page 5, changed or not. Only the
    // acknowledged-line count waits on its flag.
    HistoFilesSettings::WritePath(txtHistoDir->text());
    for (int i = 0; i < 3; ++i)
        if (optHistoPeriod[i]->isChecked())
            HistoFilesSettings::WritePeriod(i);
    if (ackChanged_) {
        HistoFilesSettings::WriteAckMax(txtAckLines->value());
        ackChanged_ = false;
    }
}

void wConfigPc::cmdHistoDIr_Click() {
    TrappedCall("wConfigPc.cmdHistoDIr_Click", [&] {
        // The prompt is text 1151, the folder label's own text number, and the chooser starts at
        // the folder shown.
        const QString chosen = ChooseDirectory(this, GetText("1151"), txtHistoDir->text());
        // An empty result, such as a cancelled chooser, leaves the folder and Apply as they were.
        if (chosen.isEmpty())
            return;
        txtHistoDir->setText(chosen);
        markChanged(nullptr);
    });
}

void wConfigPc::cmdButtons_Click(int index) {
    if (index == 0) {
        // Calls the base reject directly, bypassing the hidden-Cancel test in reject below.
        QDialog::reject();
    } else if (index == 1) {
        if (Apply())
            accept();
    } else {
        // Apply keeps the dialog open whatever its result.
        Apply();
    }
}

void wConfigPc::reject() {
    // In the first-run form Cancel is hidden, so Escape and the window's close do nothing, and the
    // language question must be answered with OK.
    if (!cmdButtons[0]->isHidden())
        QDialog::reject();
}
