/*
 * Builds the start window's controls and grid once, then fills in the version, legal notice and
 * company identity. It switches between a login form and an about form by showing or hiding the
 * password row, the buttons and the toolkit version label. mbAbout, set by the two Set…Form
 * methods, decides whether key and mouse presses close the window or go on to QDialog. LogoPath
 * keeps the logo setting to a bare file name inside the data directory.
 */
#include "wSplash.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "DataDirectory.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "Nationality.h"
#include "WindowControls.h"

QString ProgramVersion() {
    // QStringLiteral needs a string literal, so the macro must expand to one.
    return QStringLiteral(TAVO_VERSION_TEXT);
}

QString ProgramLegalNotice() {
    return QStringLiteral(TAVO_LEGAL_NOTICE);
}

QString LogoPath(const QString& setting, const QString& dataDirectory) {
    // Both separator styles are cut, so only the last path part counts. "C:\logos\firm.png" and
    // "../x/firm.png" both give "firm.png", while a trailing separator leaves an empty name.
    const QString name = setting.section('\\', -1).section('/', -1).trimmed();
    // "." and ".." are refused here, before any file check.
    if (name.isEmpty() || name == "." || name == "..")
        return QString();
    const QFileInfo file(QDir(dataDirectory), name);
    // A name that does not exist, or that is a directory, gives "", which loadCompanyIdentity
    // treats as no logo.
    return file.isFile() ? file.absoluteFilePath() : QString();
}

wSplash::wSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("wSplash");
    buildControls();
    layOut();
    Nationality();
    loadCompanyIdentity();
    SetLoginForm();
    // sizeHint is measured after every text is set and the login form is shown. The size then
    // stays fixed for the about form, which only hides controls.
    setFixedSize(sizeHint());
}

void wSplash::buildControls() {
    lblProductName = NewControl<QLabel>(this, "lblProductName");
    lblProductName->setText("Vigil");
    SetBold(lblProductName, 2.5);
    lblCompanyProduct = NewControl<QLabel>(this, "lblCompanyProduct", 1501);
    lblVersion = NewControl<QLabel>(this, "lblVersion");
    lblCopyright = NewControl<QLabel>(this, "lblCopyright");
    lblCompany = NewControl<QLabel>(this, "lblCompany");
    SetBold(lblCompany);
    lblAddress = NewControl<QLabel>(this, "lblAddress");
    imgLogo = NewControl<QLabel>(this, "imgLogo");
    Image1 = NewControl<QLabel>(this, "Image1");
    // A standard style icon at 64×64 pixels serves as the product picture.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    lblPassword = NewControl<QLabel>(this, "lblPassword", 1505);
    txtPassword = NewPasswordBox(this, "txtPassword");
    NewCancelOkButtons(this, cmdBoutons, [this](int index) { cmdBoutons_Click(index); });
    lblManufacturer = NewControl<QLabel>(this, "lblManufacturer");
    // qVersion() gives the version of the Qt library the program runs with.
    lblManufacturer->setText(QString("Qt %1").arg(qVersion()));
}

void wSplash::layOut() {
    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(lblCompanyProduct, 0, 1, 1, 3);
    layout->addWidget(lblProductName, 1, 1, 1, 3);
    layout->addWidget(lblVersion, 2, 1, 1, 3);
    layout->addWidget(imgLogo, 3, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(lblCompany, 3, 1, 1, 3);
    layout->addWidget(lblAddress, 4, 1, 1, 3);
    layout->addWidget(lblCopyright, 5, 0, 1, 4);
    layout->addWidget(lblManufacturer, 6, 0, 1, 4);
    layout->addWidget(lblPassword, 7, 0);
    layout->addWidget(txtPassword, 7, 1, 1, 3);
    layout->addWidget(cmdBoutons[1], 8, 2);
    layout->addWidget(cmdBoutons[0], 8, 3);
}

void wSplash::Nationality() {
    ApplyNationality(this, false);
    TrappedCall("wSplash.Nationality", [&] {
        lblVersion->setText(QString("Version %1").arg(ProgramVersion()));
        lblCopyright->setText(GetText("1504") + " " + ProgramLegalNotice());
    });
}

void wSplash::loadCompanyIdentity() {
    TrappedCall("wSplash.Form_Load", [&] {
        lblCompany->setText(GetConfig("20"));
        lblAddress->setText(GetConfig("21"));
        const QString logo = LogoPath(GetConfig("22"), DataDirectory::Path());
        QPixmap picture;
        // No logo name, or a file the loader cannot read, clears the picture. A loaded picture is
        // fitted into 96×96 keeping its proportions, so 300×150 becomes 96×48.
        if (!logo.isEmpty() && picture.load(logo))
            imgLogo->setPixmap(picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            imgLogo->clear();
    });
}

void wSplash::SetLoginForm() {
    mbAbout = false;
    for (QWidget* control : {static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(txtPassword),
                             static_cast<QWidget*>(cmdBoutons[0]), static_cast<QWidget*>(cmdBoutons[1])})
        control->setVisible(true);
    lblManufacturer->setVisible(false);
    // OK becomes the default button, so Enter in the password box presses it.
    cmdBoutons[1]->setDefault(true);
    txtPassword->setFocus();
}

void wSplash::SetAboutForm() {
    for (QWidget* control : {static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(txtPassword),
                             static_cast<QWidget*>(cmdBoutons[0]), static_cast<QWidget*>(cmdBoutons[1])})
        control->setVisible(false);
    lblManufacturer->setVisible(true);
    mbAbout = true;
    // Focus moves to the dialog itself because the entry that held it is hidden, so the next key
    // reaches keyPressEvent.
    setFocus();
}

void wSplash::ShowLogin() {
    SetLoginForm();
    exec();
}

void wSplash::ShowAbout() {
    SetAboutForm();
    exec();
}

QString wSplash::Password() const {
    return txtPassword->text();
}

void wSplash::keyPressEvent(QKeyEvent* event) {
    if (mbAbout) {
        // In the about form, any key closes the window with Rejected.
        done(Rejected);
        return;
    }
    QDialog::keyPressEvent(event);  // Enter and Escape reach the default and cancel buttons
}

void wSplash::mousePressEvent(QMouseEvent* event) {
    if (mbAbout) {
        done(Rejected);
        return;
    }
    QDialog::mousePressEvent(event);
}

void wSplash::cmdBoutons_Click(int index) {
    mbOk = index == 1;
    // OK sets mbOk and closes with Accepted; Cancel closes with Rejected.
    done(mbOk ? Accepted : Rejected);
}
