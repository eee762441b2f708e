#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "ConfigEditModel.h"
#include "TavoWindow.h"

class HexByteValidator;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class UnitTextValidator;
class VigilMemClass;

// The configuration editor: one modal dialog with five pages (1 ports, printer options and codes;
// 2 module types and channel configuration; 3 mirrors; 4 library texts; 5 scribe texts) over the
// image its opener hands in. It edits a working copy (ConfigEditModel, which holds every rule) and
// writes it into the image on OK and Apply only; the window itself only shows the model and passes
// on what the user does.
//
// The opener shows it with exec(), then reads mbCancel: false after an OK whose Apply succeeded, true
// after Cancel (an earlier Apply stays in the image: AppliedToImage()). The tab shown is kept in the
// ini file ("General"/"ConfigTab", counting from 1) when the dialog closes and shown again when it
// opens.
//
// The module list, the channel list and the library list are shared: they live on frmPage(0), never
// shown, and move onto the page that uses them, into the placement shpPlacement(i): the library list
// to 0 on page 4, to 1 on page 5; the module and channel lists to 2 and 3 on page 5, to 4 and 5 on
// page 3.
class wConfigGest : public QDialog, public TavoWindow {
public:
    explicit wConfigGest(VigilMemClass& image, QWidget* parent = nullptr);
    ~wConfigGest() override;

    void Nationality() override;

    // Selects tab n when 1 <= n <= 5, else does nothing.
    void SetPage(int n);
    int ShownPage() const;

    bool mbCancel = true;
    // Whether an Apply (OK's included) wrote into the image while the dialog was open.
    bool AppliedToImage() const { return applied_; }
    const ConfigEditModel& Model() const { return *model_; }

    // Frame
    QTabBar* tbsTabs;
    QStackedWidget* stkPages;
    QFrame* frmPage[6];
    // 0 Cancel, 1 OK, 2 Apply; 3 page 2 Apply; 5 page 4 Apply, 6 Recall, 7 Reset; 8 page 5 Apply,
    // 9 delete channel, 10 delete module, 11 Reset; 12 delete mirror, 13 delete the channel's mirrors,
    // 14 Reset, 15 Add. There is no button 4.
    QPushButton* cmdButtons[16] = {};
    QWidget* shpPlacement[6];

    // Page 1
    QGroupBox* frmSpeeds;
    QGroupBox* frmPrinter;
    QGroupBox* frmCodes;
    QLabel* lblSpeed[3];  // 2111 panel bus, 2112 printer, 2113 supervision
    QListWidget* lstVitessePanneau;
    QListWidget* lstVitesseImp;
    QListWidget* lstVitesseSuperv;
    QCheckBox* chkConf[2];  // 0 printer management, 1 80-column printer
    QLabel* lblCode[2];     // 2131 change code, 2132 return code
    QLineEdit* txtCodeChgt[19];
    QLineEdit* txtCodeRetN[19];

    // Page 2
    QGroupBox* frmModuleConf;
    QLabel* lblConf[4];            // 2221 .. 2224
    QListWidget* lstConf[4];       // 0 module, 1 type, 2 channel, 3 channel kind
    QRadioButton* optConfNoNf[2];  // 0 NO, 1 NF
    QTreeWidget* lvwConfig;
    QLabel* lblConfModuleName;

    // Shared by pages 3, 4 and 5
    QListWidget* lstTxtModule;
    QListWidget* lstTxtVoie;
    QTreeWidget* lvwBiblio;

    // Page 3
    QGroupBox* frmSource;  // 2301, with its labels 2302 and 2303
    QGroupBox* frmTarget;  // 2304, with its labels 2305 and 2306
    QLabel* lblMiroir[4];  // 2302, 2303, 2305, 2306
    QListWidget* lstMiroirMod;
    QListWidget* lstMiroirVoie;
    QGroupBox* frmMiroirType;        // 2320
    QRadioButton* optMiroirType[3];  // I, P, R (R is never shown)
    QLabel* lblMiroirType[2];        // kind of the source, of the target
    QTreeWidget* lvwMiroirs;

    // Page 4
    QLabel* lblBiblio;
    QLineEdit* txtBiblio;

    // Page 5
    QLabel* lblTxtModule;  // 2521
    QLabel* lblTxtVoie;    // 2522
    QLabel* lblTxtSaisie;  // 2525, "40" or "80" columns
    QLineEdit* txtTxtSaisie[2];
    QCheckBox* chkText[2];  // 0 print, 1 watchdog

protected:
    void reject() override;  // Escape and the window's close: Cancel
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (wConfigGestBuild.cpp)
    void buildFrame();
    void buildPage1();
    void buildPage2();
    void buildShared();
    void buildPage3();
    void buildPage4();
    void buildPage5();
    void buildButtons();
    QPushButton* newButton(QWidget* parent, int index, int tag);
    void connectControls();
    void connectPage1();
    void connectPage2();
    void connectPages3To5();

    // Showing the model (wConfigGestShow.cpp)
    void Show();
    void showPage1();
    void showPage2();
    void showShared();
    void showPage3();
    void showLibrary();
    void showScribe();
    void showButtons();
    void placeSharedControls(int page);
    void layOutScribeBoxes();
    void showColumnsCaption();

    // Actions (wConfigGest.cpp)
    void tbsTabs_Click();
    void cmdButtons_Click(int index);
    void act(const char* procedure, const std::function<void()>& action);
    bool Apply();
    void tell(const EditOutcome& outcome);
    void focusOn(const EditOutcome& outcome);
    bool confirm(int button) const;
    void deleteAfterConfirmation(int button, const std::function<void()>& action);
    void lvwBiblio_Click(int row);
    void txtTxtSaisie_Change();

    VigilMemClass& image_;
    std::unique_ptr<ConfigEditModel> model_;
    bool showing_ = false;
    bool applied_ = false;
    bool eighty_ = true;  // the width the scribe boxes are laid out for
    HexByteValidator* hexValidator_ = nullptr;
    UnitTextValidator* textValidator_ = nullptr;
};
