// The configuration editor from the main window: the demonstration configuration opened, one field
// edited on each page, OK, saved under a new name, and the file compared field by field with the
// image the edits should give.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "ImageDiff.h"
#include "MainWindowFixture.h"
#include "VigilMemClass.h"
#include "wConfigGest.h"

namespace {

class ConfigGestEndToEnd : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        demo = dataPath("demo.cfg");
        ASSERT_TRUE(QFile::copy(deliveredPath("demo.cfg"), demo));
        window = makeWindow();
        ASSERT_TRUE(loadLoggedIn(*window));
        fileAnswers = {demo};
        window->MenuItem("mnuFileOpen")->trigger();
        ASSERT_EQ(window->Session().Configuration().Filename(), demo);
    }

    void expectAskForSave(int option) {
        modals->expect("wAskForSave", [option](QWidget* question) {
            question->findChild<QRadioButton*>(QString("optAskOption_%1").arg(option))->click();
            question->findChild<QPushButton*>("cmdOk")->click();
        });
    }

    QString demo;
    std::unique_ptr<wMain> window;
};

// One field on each page; pages 2, 4 and 5 are left pending and taken over by OK.
void editEveryPage(wConfigGest& d) {
    d.SetPage(1);
    d.lstVitessePanneau->setCurrentRow(3);  // 9600 bauds

    d.SetPage(2);
    d.lstConf[0]->setCurrentRow(40);  // module 40, empty
    d.lstConf[1]->setCurrentRow(4);   // 12I

    d.SetPage(3);
    d.lstTxtModule->setCurrentRow(5);   // module 6, 24I
    d.lstTxtVoie->setCurrentRow(0);     // channel 1, an alarm with one mirror
    d.lstMiroirMod->setCurrentRow(6);   // module 7, 24O
    d.lstMiroirVoie->setCurrentRow(1);  // channel 2, an alarm
    d.optMiroirType[1]->click();        // permanent
    d.cmdButtons[15]->click();          // Add

    d.SetPage(4);
    d.lvwBiblio->setCurrentItem(d.lvwBiblio->topLevelItem(15));  // text 16, empty
    QTest::keyClicks(d.txtBiblio, "Ascenseur");

    d.SetPage(5);
    d.lstTxtModule->setCurrentRow(4);  // module 5, 12O
    d.lstTxtVoie->setCurrentRow(0);    // channel 1, no scribe record
    d.lvwBiblio->setCurrentItem(d.lvwBiblio->topLevelItem(0));
    QTest::keyClicks(d.txtTxtSaisie[0], "Sortie 1");

    d.cmdButtons[1]->click();  // OK
}

// The demonstration configuration with the edits of editEveryPage, made through the image's
// properties. Special texts 1 to 16 are in use: the new channel takes 17.
VigilMemClass expectedAfterEdits(const QString& demo) {
    VigilMemClass expected;
    EXPECT_EQ(expected.ReadFromFile(demo), 0);
    expected.setVitesseModbusM(9600);
    expected.setModuleType(39, 4);
    expected.setMiroirModule(5, 0, 1, 7);
    expected.setMiroirVoie(5, 0, 1, 2);
    expected.setMiroirType(5, 0, 1, 1);
    expected.setTexteStandard(15, "Ascenseur");
    expected.setScribStdText(4, 0, 1);
    expected.setScribPrint(4, 0, true);
    expected.setScribSpeText(4, 0, 17);
    expected.setScribTexte(17, "Sortie 1");
    return expected;
}

TEST_F(ConfigGestEndToEnd, OneFieldOnEachPageReachesTheSavedFile) {
    EXPECT_TRUE(window->MenuEnable("mnuConfigGest"));
    EXPECT_TRUE(window->ToolbarButton("mnuConfigGest")->isEnabled());
    int announced = 0;
    QObject::connect(&window->Session(), &TavoSession::configurationChanged, [&] { ++announced; });

    modals->expect("wConfigGest", [](QWidget* editor) { editEveryPage(*static_cast<wConfigGest*>(editor)); });
    expectAskForSave(2);
    const QString saved = dataPath("edited.cfg");
    fileAnswers = {saved};
    window->MenuItem("mnuConfigGest")->trigger();

    EXPECT_TRUE(modals->allDone());
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front().message.toStdString();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(window->Session().Configuration().Filename(), saved);
    EXPECT_FALSE(window->Session().Configuration().Modified());

    VigilMemClass file;
    ASSERT_EQ(file.ReadFromFile(saved), 0);
    EXPECT_EQ(ImageDiff(expectedAfterEdits(demo), file, 20), "");
    EXPECT_EQ(fileBytes(demo), fileBytes(deliveredPath("demo.cfg"))) << "the opened file is left alone";
}

TEST_F(ConfigGestEndToEnd, CancelAsksNothingAndLeavesTheImage) {
    const std::vector<uint8_t> before = window->Session().Configuration().FileBytes();
    modals->expect("wConfigGest", [](QWidget* editor) {
        auto* d = static_cast<wConfigGest*>(editor);
        d->lstVitessePanneau->setCurrentRow(0);
        d->cmdButtons[0]->click();
    });
    window->MenuItem("mnuConfigGest")->trigger();
    EXPECT_TRUE(modals->allDone());
    EXPECT_EQ(window->Session().Configuration().FileBytes(), before);
    EXPECT_FALSE(window->Session().Configuration().Modified());
}

TEST_F(ConfigGestEndToEnd, ACancelAfterApplyKeepsAndAnnouncesTheChange) {
    int announced = 0;
    QObject::connect(&window->Session(), &TavoSession::configurationChanged, [&] { ++announced; });
    modals->expect("wConfigGest", [](QWidget* editor) {
        auto* d = static_cast<wConfigGest*>(editor);
        d->lstVitessePanneau->setCurrentRow(0);
        d->cmdButtons[2]->click();  // Apply
        d->cmdButtons[0]->click();  // Cancel
    });
    window->MenuItem("mnuConfigGest")->trigger();
    EXPECT_TRUE(modals->allDone()) << "no question after Cancel";
    EXPECT_EQ(window->Session().Configuration().VitesseModbusM(), 1200);
    EXPECT_TRUE(window->Session().Configuration().Modified());
    EXPECT_EQ(announced, 1);
}

}  // namespace
