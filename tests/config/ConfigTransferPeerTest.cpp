#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "CommFunctions.h"
#include "ConfigObjects.h"
#include "ConfigTransfer.h"
#include "ImageDiff.h"
#include "MaximalConfig.h"
#include "RawImage.h"
#include "ReportRecorder.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"
#include "VigilSimulator.h"

namespace {

using namespace std::chrono_literals;
using CO = ConfigObjects;

// One request as the unit saw it: function, start address, word count.
struct Req {
    int function;
    int address;
    int count;
    bool operator==(const Req&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Req& r) {
    return os << "{" << r.function << ", 0x" << std::hex << r.address << std::dec << ", " << r.count << "}";
}

// What the image raised during a transfer.
struct Progress {
    std::vector<float> avanc;
    std::vector<QString> phases;
};

QStringList phaseTexts(std::initializer_list<int> numbers) {
    QStringList texts;
    for (int n : numbers) texts << ConfigTransfer::BuiltInPhaseName(n);
    return texts;
}

VigilMemClass demoImage() {
    VigilMemClass img;
    EXPECT_EQ(img.ReadFromFile(TAVO_DEMO_CONFIG), 0);
    return img;
}

// A simulated unit on a pseudo-terminal with an empty configuration memory, the link on its device,
// and the command layer's 100 ms pauses shortened; the 200 ms waits at the end of a write recorded.
class TransferOnSimulator : public ::testing::Test {
protected:
    static VigilSimulator::Options options(bool followSpeed = false) {
        VigilSimulator::Options o;
        o.demoConfiguration = false;
        o.followSpeed = followSpeed;
        return o;
    }

    explicit TransferOnSimulator(bool followSpeed = false) : sim(options(followSpeed)) {
        link.Port().setDevicePath(1, sim.StartPty());
        link.setCommPort(1);
        link.setCommBauds(9600);
        link.setTimeOut(250);
        link.setMaxRetry(1);
        link.setPortOpen(true);
        previousCommandSleep_ = SetCommandSleep([](int) { std::this_thread::sleep_for(1ms); });
        previousSleep_ = ConfigTransfer::SetSleep([this](int ms) { sleeps.push_back(ms); });
    }
    ~TransferOnSimulator() override {
        ConfigTransfer::SetSleep(previousSleep_);
        SetCommandSleep(previousCommandSleep_);
        link.setPortOpen(false);
        sim.Stop();
    }

    void watch(VigilMemClass& img, Progress& p) {
        img.setAvancHandler([&p](float percent) { p.avanc.push_back(percent); });
        img.setPhaseHandler([&p](const QString& text) { p.phases.push_back(text); });
    }

    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }

    // The requests heard, without the status polls that follow the first status read.
    std::vector<Req> requests() const {
        std::vector<Req> out;
        for (const SimRequest& r : sim.Requests()) {
            const bool statusPoll = r.function == 3 && r.address == 1 && r.count == 2;
            if (statusPoll && !out.empty())
                continue;
            out.push_back({r.function, r.address, r.count});
        }
        return out;
    }

    VigilSimulator sim;
    TavoComCtrl link;
    std::vector<int> sleeps;

private:
    CommandSleep previousCommandSleep_;
    ConfigTransfer::Sleep previousSleep_;
};

// A complete transfer: `events` steps, rising to exactly 100; the first two steps (2 bytes for the
// Alerion word, then 4 for the status words) show the total the count runs to.
void expectCompleteProgress(const Progress& p, size_t events, double total) {
    ASSERT_EQ(p.avanc.size(), events);
    EXPECT_EQ(p.avanc[0], static_cast<float>(2 / total * 100));
    EXPECT_EQ(p.avanc[1], static_cast<float>(6 / total * 100));
    EXPECT_EQ(p.avanc.back(), 100.0f);
    for (size_t i = 1; i < p.avanc.size(); ++i) ASSERT_LT(p.avanc[i - 1], p.avanc[i]) << i;
}

// ---- reads ----

TEST_F(TransferOnSimulator, ReadsTheDemoSiteFieldByField) {
    const VigilMemClass source = demoImage();
    sim.LoadConfigFile(TAVO_DEMO_CONFIG);

    VigilMemClass img(&link);
    img.setFilename("keep.cfg");
    Progress p;
    watch(img, p);
    ASSERT_EQ(img.ReadFromVigil(1), 0);
    EXPECT_EQ(ImageDiff(source, img), "");
    EXPECT_TRUE(img.Modified());
    EXPECT_TRUE(img.Filename().isEmpty());
    // Status, settings and counts: 1 + 1 + 1 + 4 + 1 (codes) + 1 + 25 + 1 + 1536 + 1 + 1536 + 1 + 64.
    expectCompleteProgress(p, 3172, 165220);
    EXPECT_EQ(QStringList(p.phases.begin(), p.phases.end()),
              phaseTexts({300, 301, 302, 303, 304, 305}) + QStringList{QString()});
    EXPECT_EQ(commandCodes(), (std::vector<int>{35, 36}));
}

TEST_F(TransferOnSimulator, ReadsTheMaximalConfiguration) {
    const VigilMemClass source = MaximalConfig::Make();
    sim.LoadConfigImage(source.FileBytes());
    VigilMemClass img(&link);
    Progress p;
    watch(img, p);
    ASSERT_EQ(img.ReadFromVigil(1), 0);
    EXPECT_EQ(ImageDiff(source, img), "");
    expectCompleteProgress(p, 3172, 165220);
    // Every object once: status, 5 settings, codes, mask, 25 texts, map, 1536 scribes, map, 1536
    // mirror lists, types, 64 channel blocks, and the two commands.
    EXPECT_EQ(requests().size(), 1u + 5 + 1 + 1 + 25 + 1 + 1536 + 1 + 1536 + 1 + 64 + 2);
}

TEST_F(TransferOnSimulator, AUnitNotPollingGetsNo35ButStill36) {
    sim.SetPolling(false);
    VigilMemClass img(&link);
    ASSERT_EQ(img.ReadFromVigil(1), 0);
    EXPECT_EQ(commandCodes(), (std::vector<int>{36}));
    sim.ClearCommands();
    sim.SetPolling(false);
    ASSERT_EQ(img.SaveToVigil(1), 0);
    EXPECT_EQ(commandCodes(), (std::vector<int>{40, 53, 36}));
}

TEST_F(TransferOnSimulator, AFailingStatusReadRaisesNoEvent) {
    for (auto run : {&VigilMemClass::ReadFromVigil, &VigilMemClass::SaveToVigil}) {
        sim.SetFault("silent,count=1");
        VigilMemClass img(&link);
        Progress p;
        watch(img, p);
        EXPECT_EQ((img.*run)(1, nullptr), eCommErrTimeOut);
        EXPECT_TRUE(p.avanc.empty());
        EXPECT_TRUE(p.phases.empty());
        EXPECT_FALSE(img.Modified());
    }
    EXPECT_TRUE(sim.Commands().empty());
}

TEST_F(TransferOnSimulator, AUnitGoingSilentMidReadLeavesWhatWasRead) {
    const VigilMemClass source = MaximalConfig::Make();
    sim.LoadConfigImage(source.FileBytes());
    VigilMemClass img(&link);
    img.setFilename("keep.cfg");
    img.setModified(false);
    Progress p;
    watch(img, p);
    img.setAvancHandler([&](float percent) {
        p.avanc.push_back(percent);
        if (percent >= 40.0f && sim.Faults().empty())
            sim.SetFault("silent");
    });
    TransferOutcome outcome;
    EXPECT_EQ(img.ReadFromVigil(1, &outcome), eCommErrTimeOut);
    EXPECT_FALSE(outcome.completed);
    // Texts were read before the unit fell silent, module types never came.
    EXPECT_EQ(img.TexteStandard(24), source.TexteStandard(24));
    EXPECT_EQ(img.ScribSpeText(0, 0), source.ScribSpeText(0, 0));
    EXPECT_EQ(img.ModuleType(0), 0);
    EXPECT_FALSE(img.Modified());
    EXPECT_EQ(img.Filename(), "keep.cfg");
    EXPECT_LT(p.avanc.back(), 100.0f);
    // Command 36 was still sent; the silent unit did not hear it.
    const std::vector<SimRequest> seen = sim.Requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ((Req{seen.back().function, seen.back().address, seen.back().count}), (Req{16, 3, 3}));
}

// However a read ends after it switched the unit's polling off, it switches it on again: the unit
// goes back to supervising its modules. A failed exchange, an error raised in the middle, a cancel.
TEST_F(TransferOnSimulator, AReadThatStopsLeavesTheUnitPolling) {
    struct Case {
        const char* name;
        std::function<void(VigilMemClass&)> arrange;
        int32_t result;
    };
    const Case cases[] = {
        {"an exchange fails",
         [&](VigilMemClass& img) {
             img.setPhaseHandler([&](const QString& text) {
                 if (text == ConfigTransfer::BuiltInPhaseName(303))
                     sim.SetFault("silent,count=1");
             });
         },
         eCommErrTimeOut},
        {"an abort between objects",
         [&](VigilMemClass& img) {
             img.setAvancHandler([&](float percent) {
                 if (percent >= 30.0f && percent < 30.1f)
                     link.Abort();
             });
         },
         eCommErrAbort},
        {"an abort between attempts",
         [&](VigilMemClass& img) {
             link.setMaxRetry(3);
             img.setPhaseHandler([&](const QString& text) {
                 if (text == ConfigTransfer::BuiltInPhaseName(304)) {
                     sim.SetFault("silent,count=1");
                     std::thread([&] {
                         std::this_thread::sleep_for(100ms);  // during the first, silent attempt
                         link.Abort();
                     }).detach();
                 }
             });
         },
         eCommErrAbort},
        {"an error raised",
         [&](VigilMemClass&) {
             std::vector<uint16_t> record(33, 0);
             record[0] = 0x40;
             record[1] = 400;  // no special text has that number
             ASSERT_EQ(sim.WriteBlock(CO::Scrib(0, 0), record), UnitException::None);
             ASSERT_EQ(sim.WriteBlock(3, {53, 0, 0}), UnitException::None);
         },
         0},
    };
    for (const Case& c : cases) {
        sim.LoadConfigImage(MaximalConfig::Make().FileBytes());
        sim.SetPolling(true);
        link.setMaxRetry(1);
        ReportRecorder recorder;
        VigilMemClass img(&link);
        c.arrange(img);
        sim.ClearCommands();
        TransferOutcome outcome;
        EXPECT_EQ(img.ReadFromVigil(1, &outcome), c.result) << c.name;
        EXPECT_FALSE(outcome.completed) << c.name;
        EXPECT_FALSE(img.Modified()) << c.name;
        EXPECT_EQ(commandCodes(), (std::vector<int>{35, 36})) << c.name;
        EXPECT_TRUE(sim.Polling()) << c.name;
    }
}

TEST_F(TransferOnSimulator, ASpecialTextNumberOutOfRangeIsReported) {
    std::vector<uint16_t> record(33, 0);
    record[0] = 0x40;
    record[1] = 400;
    ASSERT_EQ(sim.WriteBlock(CO::Scrib(0, 0), record), UnitException::None);
    ASSERT_EQ(sim.WriteBlock(3, {53, 0, 0}), UnitException::None);  // the unit rebuilds its maps
    sim.ClearCommands();
    ReportRecorder recorder;
    VigilMemClass img(&link);
    EXPECT_EQ(img.ReadFromVigil(1), 0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].where, "VigilMemClass.ReadFromVigil");
    EXPECT_EQ(recorder.reports[0].number, 9);
    EXPECT_FALSE(img.Modified());
    EXPECT_EQ(commandCodes(), (std::vector<int>{35, 36}));
}

// ---- writes ----

TEST_F(TransferOnSimulator, AnEmptyImageWritesOnlyTheFixedObjects) {
    VigilMemClass img(&link);
    img.setTexteStandard(3, "Pompe");
    img.setModified(false);
    Progress p;
    watch(img, p);
    ASSERT_EQ(img.SaveToVigil(1), 0);
    const std::vector<Req> expected = {{3, 1, 2},        {16, 3, 3},      {16, 3, 3},       {16, 0x1004, 1},
                                       {16, 0x1007, 1},  {16, 0x1008, 1}, {16, 0x1009, 1},  {16, 0x100C, 1},
                                       {16, 0x1003, 20}, {16, 0x1103, 6}, {16, 0x100D, 64}, {16, 3, 3},
                                       {16, 3, 3}};
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(commandCodes(), (std::vector<int>{35, 40, 53, 36}));
    EXPECT_EQ(sim.ReadBlock(0x1009, 1), (std::vector<uint16_t>{0xFF0E}));
    EXPECT_EQ(sim.ReadBlock(0x100C, 1), (std::vector<uint16_t>{1}));
    // 1 + 1 + 4 + 1 + 25 + 1536 + 1536 + 1 + 64 steps.
    expectCompleteProgress(p, 3169, 164834);
    EXPECT_EQ(QStringList(p.phases.begin(), p.phases.end()),
              phaseTexts({306, 300, 301, 302, 303, 304, 305, 307}));
    EXPECT_EQ(sleeps, (std::vector<int>{200}));
    EXPECT_FALSE(img.Modified());  // a write changes neither the flag nor the name
}

TEST_F(TransferOnSimulator, WrittenThenReadBackGivesTheSameImage) {
    for (const VigilMemClass& source : {demoImage(), MaximalConfig::Make()}) {
        VigilMemClass written = source;
        written.setLink(&link);
        sim.ClearRequests();
        ASSERT_EQ(written.SaveToVigil(1), 0);
        int objects = 0;  // the configuration objects the write sent, which the count announces
        for (const SimRequest& r : sim.Requests()) objects += r.function == 16 && r.address >= 0x1000;
        EXPECT_EQ(ConfigTransfer::ObjectsToWrite(source), objects);
        VigilMemClass read(&link);
        ASSERT_EQ(read.ReadFromVigil(1), 0);
        EXPECT_EQ(ImageDiff(source, read), "");
    }
}

TEST_F(TransferOnSimulator, AUnitGoingSilentMidWriteIsNotRestarted) {
    VigilMemClass img = MaximalConfig::Make();
    img.setLink(&link);
    img.setAvancHandler([&](float percent) {
        if (percent >= 50.0f && sim.Faults().empty())
            sim.SetFault("silent");
    });
    TransferOutcome outcome;
    EXPECT_EQ(img.SaveToVigil(1, &outcome), eCommErrTimeOut);
    EXPECT_EQ(commandCodes(), (std::vector<int>{35, 40}));
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(outcome.unitPartlyWritten);
    EXPECT_FALSE(outcome.completed);
}

// A write whose status read fails has not touched the unit; one that completes leaves nothing partial.
TEST_F(TransferOnSimulator, OnlyAWriteThatBeganAndFailedLeavesTheUnitPartlyWritten) {
    VigilMemClass img(&link);
    TransferOutcome outcome;
    sim.SetFault("silent,count=1");
    EXPECT_EQ(img.SaveToVigil(1, &outcome), eCommErrTimeOut);
    EXPECT_FALSE(outcome.unitPartlyWritten);
    EXPECT_EQ(img.SaveToVigil(1, &outcome), 0);
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.unitPartlyWritten);
}

// One lost reply of a register write no longer leaves the unit half written: the write is sent again.
// The command block is never sent twice.
TEST_F(TransferOnSimulator, ALostWriteReplyIsRetriedButACommandIsNot) {
    link.setMaxRetry(2);
    VigilMemClass img = demoImage();
    img.setLink(&link);
    sim.SetFault("silent,count=1,address=0x100D");
    EXPECT_EQ(img.SaveToVigil(1), 0);
    int typeWrites = 0;
    for (const SimRequest& r : sim.Requests()) typeWrites += r.function == 16 && r.address == 0x100D;
    EXPECT_EQ(typeWrites, 2);
    VigilMemClass back(&link);
    ASSERT_EQ(back.ReadFromVigil(1), 0);
    EXPECT_EQ(ImageDiff(demoImage(), back), "");

    sim.ClearCommands();
    sim.SetFault("silent,count=1,address=3");
    EXPECT_EQ(img.SaveToVigil(1), eCommErrTimeOut);
    int commandWrites = 0;
    for (const SimRequest& r : sim.Requests()) commandWrites += r.function == 16 && r.address == 3;
    EXPECT_GE(commandWrites, 1);
    EXPECT_TRUE(sim.Commands().empty());  // the silenced 35 was not sent again
}

// An image the unit must not be sent is refused before the first request: not even the status is read.
TEST_F(TransferOnSimulator, AWriteOfAnInvalidImageSendsNothing) {
    VigilMemClass img = RawImage([](std::vector<uint8_t>& b) {
        b[VigilMemLayout::ScribRecordAt(5, 3)] = 0x40;
        PutRawWord(b, VigilMemLayout::ScribRecordAt(5, 3) + 2, 400);
    });
    img.setLink(&link);
    Progress p;
    watch(img, p);
    ReportRecorder recorder;
    TransferOutcome outcome;
    img.SaveToVigil(1, &outcome);
    EXPECT_TRUE(outcome.refused);
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.unitPartlyWritten);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_TRUE(p.phases.empty());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].where, "VigilMemClass.SaveToVigil");
    EXPECT_EQ(recorder.reports[0].number, 380);
}

TEST_F(TransferOnSimulator, AFailedEndAtTheSameSpeedKeepsTheSpeed) {
    VigilMemClass img(&link);
    ASSERT_EQ(img.VitesseModbusE(), link.CommBauds());
    img.setPhaseHandler([&](const QString& text) {
        if (text == ConfigTransfer::BuiltInPhaseName(307))
            sim.SetFault("silent,count=1,address=1");  // the first poll after 53
    });
    EXPECT_EQ(img.SaveToVigil(1), 0);
    EXPECT_EQ(link.CommBauds(), 9600);
    EXPECT_EQ(sleeps, (std::vector<int>{200}));
    EXPECT_EQ(commandCodes(), (std::vector<int>{35, 40, 53, 36}));
}

class TransferWithSpeedChange : public TransferOnSimulator {
protected:
    TransferWithSpeedChange() : TransferOnSimulator(true) {}
};

TEST_F(TransferWithSpeedChange, TheLinkFollowsTheUnitAfterCommand53) {
    VigilMemClass img = demoImage();
    img.setLink(&link);
    img.setVitesseModbusE(19200);
    EXPECT_EQ(img.SaveToVigil(1), 0);
    EXPECT_EQ(link.CommBauds(), 19200);
    EXPECT_EQ(sim.Baud(), 19200);
    EXPECT_EQ(sleeps, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(commandCodes(), (std::vector<int>{35, 40, 53, 36}));
}

// ---- the link belongs to the transfer ----

// The transfer is held at its first phase while another thread asks for the link: that thread's
// exchange comes after the whole transfer, never in the middle of it.
TEST_F(TransferOnSimulator, NoOtherExchangeInterleavesWithATransfer) {
    sim.LoadConfigFile(TAVO_DEMO_CONFIG);
    VigilMemClass img(&link);
    std::mutex m;
    std::condition_variable cv;
    bool started = false;
    bool released = false;
    img.setPhaseHandler([&](const QString&) {
        std::unique_lock lock(m);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return released; });
    });
    int32_t result = -1;
    std::thread worker([&] { result = img.ReadFromVigil(1); });
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return started; }));
    }
    EXPECT_TRUE(link.IsClaimedElsewhere());
    int32_t otherResult = -1;
    std::thread other([&] {
        std::vector<int32_t> words;
        otherResult = link.ReadWords(1, CO::Alerion, 1, words);  // waits for the transfer
    });
    std::this_thread::sleep_for(50ms);  // lets the other thread reach the link first
    {
        std::lock_guard lock(m);
        released = true;
        cv.notify_all();
    }
    worker.join();
    other.join();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(otherResult, eCommErrNone);
    const std::vector<Req> seen = requests();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], (Req{16, 3, 3}));  // command 36 ends the transfer
    EXPECT_EQ(seen.back(), (Req{3, CO::Alerion, 1}));
}

TEST_F(TransferOnSimulator, CopiesDoNotCarryTheHandlers) {
    VigilMemClass img(&link);
    Progress p;
    watch(img, p);
    VigilMemClass copy = img;
    ASSERT_EQ(copy.ReadFromVigil(1), 0);
    EXPECT_TRUE(p.avanc.empty());
    EXPECT_TRUE(p.phases.empty());
}

}  // namespace
