// The program and tavo-cli choose the serial device of a run by the same rules: the ini file's port
// number, the devices the ini file pins, and the device of this run (--device) over them.
#include <gtest/gtest.h>

#include "CliLink.h"
#include "CliOptions.h"
#include "Global.h"
#include "MainWindowFixture.h"
#include "SerialPort.h"
#include "SimulatedUnit.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "wMain.h"

namespace {

using PortChoice = MainWindowFixture;

struct Choice {
    int port = 0;
    QString device;
};

Choice choiceOf(TavoComCtrl& link) {
    return {link.CommPort(), QString::fromStdString(link.Port().devicePath(link.CommPort()))};
}

TEST_F(PortChoice, TheProgramAndTheCliOpenTheSameDevice) {
    SimulatedUnit unit;  // a real pseudo-terminal both can open
    const QString pty = unit.Device();
    struct Case {
        const char* name;
        QString port;
        QString pinned;   // Device<port> in the ini file
        QString thisRun;  // --device
    };
    const Case cases[] = {
        {"the ini file's pinned device", "3", pty, ""},
        {"--device over a pinned device", "3", "/nonexistent/tty3", pty},
        {"--device with no ini setting", "", "", pty},
    };
    for (const Case& c : cases) {
        DelIniSection("Communication");
        if (!c.port.isEmpty())
            SetIniParam("Communication", "Port", c.port);
        if (!c.pinned.isEmpty())
            SetIniParam("Communication", "Device" + c.port, c.pinned);

        auto window = std::make_unique<wMain>();
        if (!c.thisRun.isEmpty())
            window->setDeviceOverride(c.thisRun);
        ASSERT_TRUE(loadLoggedIn(*window)) << c.name;
        EXPECT_TRUE(window->Session().Link().PortOpen()) << c.name;
        const Choice program = choiceOf(window->Session().Link());
        window->Session().Link().setPortOpen(false);  // the device is opened exclusively

        GlobalOptions options;
        options.device = c.thisRun;
        CliLink cli(options);
        const Choice tool = choiceOf(cli.link());

        EXPECT_EQ(program.device, pty) << c.name;
        EXPECT_EQ(tool.device, program.device) << c.name;
        EXPECT_EQ(tool.port, program.port) << c.name;
        window.reset();
    }
}

}  // namespace
