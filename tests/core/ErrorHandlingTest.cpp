/*
 * Checks how an error number and a "Module.Member" location become the text of an error report,
 * and how reports reach whoever is listening. The message cases call BuildErrorMessage directly.
 * The routing test swaps in its own error sink and cursor hook, raises three reports through
 * ReportError, Trapped and TrappedCall, and restores both hooks before asserting. The detail test
 * follows a RunTimeError whose text differs from its description through ErrorDetailOf and a
 * ReportRecorder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ErrorHandling.h"
#include "ReportRecorder.h"
#include "RunTimeError.h"

namespace {

// The location is split at its first dot into the module and the rest. A rest with an underscore
// is shown as Object and Event, one without as Function, and a location with no dot names only the
// module.
TEST(ErrorReport, MessageLayout) {
    struct Case {
        const char* where;
        long number;
        const char* message;
    };
    const Case cases[] = {
        {"wMain.mnuFileNew_Click", 75,
         "Error Nr 75 : Path/File access error\n\nModule : wMain\nObject : mnuFileNew\nEvent : Click"},
        {"Global.GetText", 3265,
         "Error Nr 3265 : Item not found in this collection.\n\nModule : Global\nFunction : GetText"},
        {"VigilMemClass.Class_Initialize", 6,
         "Error Nr 6 : Overflow\n\nModule : VigilMemClass\nObject : Class\nEvent : Initialize"},
        {"CommFunctions", 8002, "Error Nr 8002 : Invalid port number\n\nModule : CommFunctions"},
        {"wMain.MDIForm_Load", 9,
         "Error Nr 9 : Subscript out of range\n\nModule : wMain\nObject : MDIForm\nEvent : Load"},
        // Only the first "." splits; the first "_" after it splits object and event.
        {"a.b_c_d.e", 6, "Error Nr 6 : Overflow\n\nModule : a\nObject : b\nEvent : c_d.e"},
    };
    // Streaming c.where after the check names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(BuildErrorMessage(c.where, c.number), c.message) << c.where;
}

TEST(ErrorReport, UnknownNumberStillGetsADescription) {
    // 31999 gets the generic application-defined text, and the rest "y", having no underscore, is
    // shown as Function.
    EXPECT_EQ(BuildErrorMessage("X.y", 31999),
              "Error Nr 31999 : Application-defined or object-defined error\n\nModule : X\nFunction : y");
}

TEST(ErrorReport, ReportsReachTheSinkAndTheCursorHook) {
    std::vector<ErrorReport> seen;
    int cursorRestored = 0;
    // SetErrorSink hands back the sink it replaces, and both lambdas capture locals by reference.
    // Both hooks are therefore put back before the first ASSERT, whose early return would
    // otherwise leave them pointing at dead variables.
    ErrorSink previous = SetErrorSink([&](const ErrorReport& r) { seen.push_back(r); });
    SetRestoreCursorHook([&] { ++cursorRestored; });

    ReportError("Global.GetConfig", 3031);
    // Trapped returns its second argument when the callable throws, so value must be 42, and the
    // thrown number 8012 must be the second report.
    const int value = Trapped("CommFunctions.GetTime", 42,
                              []() -> int { throw RunTimeError(8012, "TavoCom", "The device is not open"); });
    TrappedCall("wMain.mnuFileOpen_Click", [] { throw RunTimeError(53, "x", "File not found"); });

    SetRestoreCursorHook(nullptr);
    SetErrorSink(previous);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].where, "Global.GetConfig");
    EXPECT_EQ(seen[0].number, 3031);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(seen[1].number, 8012);
    EXPECT_EQ(seen[2].number, 53);
    // The thrown text becomes the description after the number.
    EXPECT_TRUE(seen[2].message.startsWith("Error Nr 53 : File not found"));
    // One cursor restore per report: the hook ran on all three paths, including the plain
    // ReportError.
    EXPECT_EQ(cursorRestored, 3);
}

}  // namespace

namespace {

// What an error names beyond its number (the file, the device) comes on a line of its own.
TEST(ErrorHandling, TheDetailOfAnErrorComesAfterItsDescription) {
    // The third argument goes on its own line, between the description and the blank line before
    // the location.
    EXPECT_EQ(
        BuildErrorMessage("wMain.mnuFileSave_Click", 70, "/sites/read-only/unit1.cfg: Permission denied"),
        "Error Nr 70 : Permission denied\n/sites/read-only/unit1.cfg: Permission denied\n\nModule : wMain\n"
        "Object : mnuFileSave\nEvent : Click");
    const RunTimeError named(70, "ConfigFileIo", "/sites/read-only/unit1.cfg: Permission denied");
    EXPECT_EQ(ErrorDetailOf(named), "/sites/read-only/unit1.cfg: Permission denied");
    const RunTimeError plain(6, "Tavo", "Overflow");
    // plain's text equals the description of error 6, so it yields no detail.
    EXPECT_EQ(ErrorDetailOf(plain), "") << "a text that only repeats the description adds nothing";

    ReportRecorder recorder;
    // The lambda throws a copy of named; the recorded report carries its detail, and the message
    // includes it.
    TrappedCall("VigilMemClass.SaveToFile", [&] { throw named; });
    const std::vector<ErrorReport>& seen = recorder.reports;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].detail, "/sites/read-only/unit1.cfg: Permission denied");
    EXPECT_TRUE(seen[0].message.contains("unit1.cfg"));
}

}  // namespace
