#pragma once

#include <QDialog>

#include "TavoWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The start window, in two forms:
//   - login (startup): ShowLogin() shows it modally with the password entry, OK and Cancel; the caller
//     then reads mbOk and Password(). Keys and clicks on the window do nothing there.
//   - about (menu Help/About): ShowAbout() shows it modally without the entry and the buttons; any key
//     or click on the window closes it.
// The company identity comes from the settings (name tag 20, address tag 21, logo tag 22).
class wSplash : public QDialog, public TavoWindow {
public:
    explicit wSplash(QWidget* parent = nullptr);

    void Nationality() override;

    void SetLoginForm();
    void SetAboutForm();
    void ShowLogin();  // SetLoginForm, then modal
    void ShowAbout();  // SetAboutForm, then modal

    QString Password() const;

    bool mbOk = false;     // closed with OK
    bool mbAbout = false;  // about form

    QLabel* lblProductName;
    QLabel* lblCompanyProduct;
    QLabel* lblVersion;
    QLabel* lblCopyright;  // the legal notice
    QLabel* lblCompany;
    QLabel* lblAddress;
    QLabel* imgLogo;
    QLabel* Image1;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdBoutons[2];  // 0 Cancel, 1 OK
    QLabel* lblManufacturer;     // about form only

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void layOut();
    void loadCompanyIdentity();
    void cmdBoutons_Click(int index);
};

// The program's version as major.minor.revision.
QString ProgramVersion();

// The legal notice of the program's version information.
QString ProgramLegalNotice();

// The logo picture named by the setting: only its file name counts, taken in the data directory; ""
// when the setting is empty or no such file exists.
QString LogoPath(const QString& setting, const QString& dataDirectory);
