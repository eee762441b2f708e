#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "TavoWindow.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class TavoComCtrl;

// The PC settings and the access passwords, on five pages: 1 serial port, speed and language; 2, 3, 4
// the passwords of the configuration (tag 11), operation (tag 12) and event-transmission (tag 13)
// levels; 5 the history files. The caller creates it on its link, shows it modally (exec) and deletes
// it; SetFirstRunForm() first turns it into the language question of the very first start.
//
// Apply stores the page shown; OK applies and closes only when that succeeded; Cancel closes and
// keeps what was applied before (by Apply or by leaving a page for another tab). A page whose
// passwords do not check out cannot be left.
class wConfigPc : public QDialog, public TavoWindow {
public:
    explicit wConfigPc(TavoComCtrl& link, QWidget* parent = nullptr);

    void Nationality() override;

    // Only the language list and OK: labels 0 to 2, the port and speed lists, Cancel, Apply and the
    // other pages hidden; the language shown is stored by OK even if the user does not change it.
    void SetFirstRunForm();

    // The check of the password page shown: on pages 2 to 4, either all three boxes empty, or the old
    // password right (text 1190 otherwise) and the new one confirmed (text 1191 otherwise).
    bool VerifPasswords();

    // Applies the page shown, when Apply is enabled; false when it failed (the page stays as typed).
    bool Apply();

    int ShownPage() const { return shownPage_; }  // 1..5, 0 before the first

    // Called after a language change: redraws the configuration preview (the main window's
    // RefreshConfPreview). Nothing when empty.
    std::function<void()> RefreshConfPreview;

    // The directory chooser of the browse button (owner, prompt, start): the library's
    // ChooseDirectory unless replaced (tests). An empty result changes nothing.
    std::function<QString(QWidget*, const QString&, const QString&)> ChooseDirectory;

    QTabBar* tbsTabs;
    QStackedWidget* stkPages;
    QFrame* frmPage[5];
    QPushButton* cmdButtons[3];  // 0 Cancel, 1 OK, 2 Apply
    // Page 1
    QLabel* lblLabel[4];  // 0 port, 1 speed, 2 "COM", 3 language
    QComboBox* cboPort;
    QComboBox* cboBauds;
    QComboBox* cboLanguage;
    // Pages 2, 3, 4: old, new and confirmation of each
    QLabel* lblPassword[9];
    QLineEdit* txtPassword[9];
    // Page 5
    QLabel* lblHistoDir;
    QLineEdit* txtHistoDir;
    QPushButton* cmdHistoDIr;
    QGroupBox* frmHistoPeriod;
    QRadioButton* optHistoPeriod[3];  // day, month, year
    QGroupBox* frmAckLines;
    QLabel* lblAckLines;
    QSpinBox* txtAckLines;  // the acknowledged-lines box with its up-down

protected:
    void reject() override;  // Cancel, and Escape while Cancel is shown
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage1();
    void buildPasswordPage(int page);
    void buildPage5();
    void buildButtons();
    void layOut();
    void loadSettings();
    void fillPortList();
    void markChanged(bool* flag);
    void tbsTabs_Click();
    void showPage(int page);
    void cmdButtons_Click(int index);
    void cmdHistoDIr_Click();
    bool applyPage(int page);
    bool applyPage1();
    bool applyPasswordPage(int page);
    void applyPage5();
    bool setLinkPort(int port);

    TavoComCtrl& ComCtrl;
    int shownPage_ = 0;
    bool tabGuard_ = false;
    bool portChanged_ = false;
    bool baudsChanged_ = false;
    bool languageChanged_ = false;
    bool ackChanged_ = false;
};

// The port list entry of a port number: the number, then its device and description when there are
// ("1 — /dev/ttyUSB0 — FTDI FT232R USB UART").
QString PortEntry(int port, const QString& device, const QString& description = QString());

// The port number at the start of a port list entry or of a number typed in; none when the text does
// not start with a number from 0 to 32767.
std::optional<int> PortNumberOf(const QString& entry);
