// A bad line, many times over: full reads of the demonstration site through tavo-cli while the unit
// answers a random share of requests late (after the time-out, still within the guard time) and flips
// a random bit in another share of its replies. Every read either gives the unit's configuration byte
// for byte, or fails with an exit status of the link and leaves the output file untouched: never a
// wrong file with exit status 0. The faults are drawn from fixed seeds, so a failure replays.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <iostream>

#include "CliRun.h"
#include "CommFunctions.h"
#include "ConfigTransfer.h"
#include "VigilSimulator.h"

namespace {

constexpr int kTransfers = 60;
constexpr int kTimeOutMs = 60;
// 15 ms after the time-out and 45 ms before the guard time (60 ms of quiet) would have run out: a late
// reply the guard time is there to catch, with room for a busy machine.
constexpr int kLateMs = 75;
constexpr const char* kShare = "3";  // percent of the requests hit by each fault
constexpr int kFirstSeed = 1000;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(TransferIntegrity, AReadOnABadLineIsRightOrFailsLeavingTheFileUntouched) {
    const CommandSleep previousCommandSleep = SetCommandSleep([](int) {});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("read.cfg");
    const QByteArray unitFile = fileBytes(TAVO_DEMO_CONFIG);
    const QByteArray sentinel = "the file as it was before the read";

    VigilSimulator::Options options;
    options.configFile = TAVO_DEMO_CONFIG;
    VigilSimulator sim(options);
    const QString device = QString::fromStdString(sim.StartPty());

    int matched = 0, failed = 0, wrong = 0;
    size_t requests = 0, lateReplies = 0, flippedReplies = 0;
    for (int i = 0; i < kTransfers; ++i) {
        const int seed = kFirstSeed + i;
        sim.ClearFaults();
        sim.ClearRequests();
        sim.SetPolling(true);
        sim.AddFault(SimFault::Parse(
            QString("late:%1,share=%2,seed=%3").arg(kLateMs).arg(kShare).arg(seed).toStdString()));
        sim.AddFault(
            SimFault::Parse(QString("flip,share=%1,seed=%2").arg(kShare).arg(seed + 50000).toStdString()));
        writeFile(out, sentinel);

        const CliRun r = RunCli({"--device", device, "--timeout", QString::number(kTimeOutMs), "--retries",
                                 "2", "read-config", out});
        const QByteArray got = fileBytes(out);
        if (r.status == 0 && got == unitFile) {
            ++matched;
        } else if (r.status >= 1 && r.status <= 7 && got == sentinel) {
            ++failed;
        } else {
            ++wrong;
            ADD_FAILURE() << "seed " << seed << ": exit " << r.status << ", "
                          << (got == sentinel ? "file untouched" : "file changed") << ": "
                          << r.err.toStdString();
        }
        EXPECT_TRUE(sim.Polling()) << "seed " << seed << ": module polling left off";
        for (const SimRequest& req : sim.Requests()) {
            ++requests;
            for (const SimFault& f : req.faults) {
                lateReplies += f.kind == SimFault::Kind::Late;
                flippedReplies += f.kind == SimFault::Kind::Flip;
            }
        }
    }
    sim.Stop();
    SetCommandSleep(previousCommandSleep);

    std::cout << "transfer integrity: " << kTransfers << " reads, " << matched << " byte for byte, " << failed
              << " failed with the file untouched, " << wrong << " wrong; " << requests << " requests, "
              << lateReplies << " late replies, " << flippedReplies << " flipped replies\n";
    RecordProperty("matched", matched);
    RecordProperty("failed_untouched", failed);
    RecordProperty("late_replies", static_cast<int>(lateReplies));
    RecordProperty("flipped_replies", static_cast<int>(flippedReplies));
    EXPECT_EQ(wrong, 0);
    // The line was bad enough to matter: both faults struck, and both outcomes happened.
    EXPECT_GT(lateReplies, 20u);
    EXPECT_GT(flippedReplies, 20u);
    EXPECT_GT(matched, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
