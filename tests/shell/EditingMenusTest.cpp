// The factory settings and the module communication settings open from their menu items, against the
// simulated unit.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "Global.h"
#include "MainWindowFixture.h"
#include "TavoComCtrl.h"
#include "VigilSimulator.h"
#include "wConfigModule.h"
#include "wUsine.h"

namespace {

class EditingMenus : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        simulator = std::make_unique<VigilSimulator>();
        SetIniParam("Communication", "Port", "1");
        SetIniParam("Communication", "Device1", QString::fromStdString(simulator->StartPty()));
    }
    void TearDown() override {
        simulator->Stop();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<VigilSimulator> simulator;
};

// The module settings need a unit that answers: the unit number is asked, the status read, and the
// window opens on that unit.
TEST_F(EditingMenus, ModuleSettingsOpenOnTheChosenUnit) {
    auto window = std::make_unique<wMain>();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_TRUE(window->MenuEnable("mnuMaintCommModule"));
    inputAnswers.push_back(QString("1"));
    int module = -1;
    modals->expect("wConfigModule", [&](QWidget* dialog) {
        auto* settings = static_cast<wConfigModule*>(dialog);
        settings->lstModNum->setCurrentRow(2);
        if (QTest::qWaitFor([&] { return !settings->Busy(); }, 10000))
            module = settings->ModuleType();
        settings->cmdBoutons[0]->click();
    });
    window->MenuItem("mnuMaintCommModule")->trigger();
    EXPECT_TRUE(modals->allDone());
    EXPECT_EQ(inputs.size(), 1u);
    EXPECT_EQ(module, 2);  // the KT610 of the simulated unit
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditingMenus, FactorySettingsOpenModally) {
    auto window = std::make_unique<wMain>();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_TRUE(window->MenuEnable("mnuConfigUsine"));
    QString company;
    modals->expect("wUsine", [&](QWidget* dialog) {
        auto* settings = static_cast<wUsine*>(dialog);
        company = settings->lblFlyLeaf[0]->text();
        settings->cmdButtons[0]->click();
    });
    window->MenuItem("mnuConfigUsine")->trigger();
    EXPECT_TRUE(modals->allDone());
    EXPECT_EQ(company, GetText("1422"));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
