// A technician's round trip against the simulated unit on a pseudo-terminal: read the unit, change a
// module type, a library text, a scribe text and a mirror in the editor, write the configuration back
// (the question after the editor), read it again: the changes are there.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "Global.h"
#include "ImageDiff.h"
#include "MainWindowFixture.h"
#include "TypeText.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"
#include "wConfigGest.h"

namespace {

class ConfigGestPeer : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        VigilSimulator::Options options;
        options.configFile = deliveredPath("demo.cfg").toStdString();
        simulator = std::make_unique<VigilSimulator>(options);
        SetIniParam("Communication", "Port", "1");
        SetIniParam("Communication", "Device1", QString::fromStdString(simulator->StartPty()));
    }
    void TearDown() override {
        simulator->Stop();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<VigilSimulator> simulator;
};

void editForTheUnit(wConfigGest& d) {
    d.SetPage(2);  // module 40 becomes a 12I
    d.lstConf[0]->setCurrentRow(40);
    d.lstConf[1]->setCurrentRow(4);
    d.cmdButtons[3]->click();

    d.SetPage(4);  // library text 16
    d.lvwBiblio->setCurrentItem(d.lvwBiblio->topLevelItem(15));
    QTest::keyClicks(d.txtBiblio, "Ascenseur");
    d.cmdButtons[5]->click();

    d.SetPage(5);  // module 6 channel 2: its special text 14
    d.lstTxtModule->setCurrentRow(5);
    d.lstTxtVoie->setCurrentRow(1);
    d.txtTxtSaisie[0]->selectAll();
    TypeText(d.txtTxtSaisie[0], QString::fromUtf8("Filtre colmaté"));
    d.cmdButtons[8]->click();

    d.SetPage(3);  // module 6 channel 1 also drives module 7 channel 2, permanently
    d.lstTxtModule->setCurrentRow(5);
    d.lstTxtVoie->setCurrentRow(0);
    d.lstMiroirMod->setCurrentRow(6);
    d.lstMiroirVoie->setCurrentRow(1);
    d.optMiroirType[1]->click();
    d.cmdButtons[15]->click();

    d.cmdButtons[1]->click();  // OK
}

TEST_F(ConfigGestPeer, ChangesWrittenToTheUnitComeBackOnTheNextRead) {
    auto window = std::make_unique<wMain>();
    ASSERT_TRUE(loadLoggedIn(*window));
    inputAnswers.push_back("1");
    window->MenuItem("mnuVigilRead")->trigger();
    ASSERT_EQ(window->PanelText("Prompt"), "Vigil");
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();

    modals->expect("wConfigGest",
                   [](QWidget* editor) { editForTheUnit(*static_cast<wConfigGest*>(editor)); });
    modals->expect("wAskForSave", [](QWidget* question) {
        question->findChild<QRadioButton*>("optAskOption_0")->click();  // write to the unit
        question->findChild<QPushButton*>("cmdOk")->click();
    });
    questionAnswers = {MsgAnswer::Yes, MsgAnswer::No};  // write, then no read-back
    window->MenuItem("mnuConfigGest")->trigger();
    ASSERT_TRUE(modals->allDone());
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    ASSERT_EQ(questions.size(), 2u) << "the write is asked for, then the read-back offered";
    ASSERT_TRUE(errors.empty()) << errors.front().message.toStdString();
    const VigilMemClass written = window->Session().Configuration();

    VigilMemClass expected;
    ASSERT_EQ(expected.ReadFromFile(deliveredPath("demo.cfg")), 0);
    expected.setModuleType(39, 4);
    expected.setTexteStandard(15, "Ascenseur");
    expected.setScribTexte(14, "Filtre colmat\xE9");
    expected.setMiroirModule(5, 0, 1, 7);
    expected.setMiroirVoie(5, 0, 1, 2);
    expected.setMiroirType(5, 0, 1, 1);
    EXPECT_EQ(ImageDiff(expected, written, 20), "");

    window->Session().ReplaceConfiguration(VigilMemClass());
    window->MenuItem("mnuVigilRead")->trigger();
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(ImageDiff(expected, window->Session().Configuration(), 20), "");
    EXPECT_EQ(window->Session().Configuration().TexteStandard(15), "Ascenseur");
}

}  // namespace
