/*
 * Tests the command-line tool's parsing: defaults, options given before the command, arguments
 * after it, help, and the usage errors that must exit with 64. Separate cases cover the integer
 * parser's decimal and hexadecimal forms and taking a flag out of a command's argument list.
 */
#include <gtest/gtest.h>

#include "CliArgs.h"
#include "CliError.h"
#include "CliOptions.h"

namespace {

TEST(CliOptions, DefaultsAndEveryOption) {
    const CommandLine plain = ParseCommandLine({"status"});
    EXPECT_EQ(plain.command, "status");
    EXPECT_TRUE(plain.args.isEmpty());
    EXPECT_FALSE(plain.options.simulate);
    EXPECT_TRUE(plain.options.device.isEmpty());
    EXPECT_FALSE(plain.options.baud.has_value());
    EXPECT_EQ(plain.options.unit, 1);
    EXPECT_EQ(plain.options.timeoutMs, 1000);
    EXPECT_EQ(plain.options.retries, 3);

    // Mixes the "--option value" and "--option=value" forms, and both must give the same result.
    const CommandLine all =
        ParseCommandLine({"--device", "/dev/ttyUSB1", "--baud", "4800", "--unit=12", "--timeout", "250",
                          "--retries=5", "--data-dir", "/tmp/d", "read-registers", "4106", "6"});
    EXPECT_EQ(all.options.device, "/dev/ttyUSB1");
    EXPECT_EQ(all.options.baud, 4800);
    EXPECT_EQ(all.options.unit, 12);
    EXPECT_EQ(all.options.timeoutMs, 250);
    EXPECT_EQ(all.options.retries, 5);
    EXPECT_EQ(all.options.dataDir, "/tmp/d");
    EXPECT_EQ(all.command, "read-registers");
    EXPECT_EQ(all.args, (QStringList{"4106", "6"}));
}

TEST(CliOptions, EverythingAfterTheCommandBelongsToIt) {
    // Options after the command stay in its arguments unparsed, which is why unit is still 1.
    const CommandLine line = ParseCommandLine({"--simulate", "send-command", "35", "--wait", "--unit", "3"});
    EXPECT_TRUE(line.options.simulate);
    EXPECT_EQ(line.options.unit, 1);
    EXPECT_EQ(line.args, (QStringList{"35", "--wait", "--unit", "3"}));
}

TEST(CliOptions, HelpNeedsNoCommand) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"-h"}).help);
    // Help wins even after other options and with a command present.
    EXPECT_TRUE(ParseCommandLine({"--unit", "2", "--help", "status"}).help);
}

TEST(CliOptions, UsageErrors) {
    // Every case must throw a CliError with exit code 64 and a message; parsing without an error
    // is a failure.
    const QStringList cases[] = {
        {},                         // no command
        {"--unit", "2"},            // no command after options
        {"--bogus", "status"},      // unknown option
        {"--unit"},                 // value missing
        {"--unit", "0", "status"},  // unit outside 1..254
        {"--unit", "255", "status"},
        {"--unit", "x", "status"},
        {"--baud", "0", "status"},                           // speed must be positive
        {"--timeout", "-1", "status"},                       // time-out never negative
        {"--retries", "0", "status"},                        // at least one attempt
        {"--device", "/dev/ttyS0", "--simulate", "status"},  // one or the other
        {"--simulate=1", "status"},                          // a flag takes no value
        {"--device=", "status"},                             // empty device
        {"--data-dir", "", "status"},
    };
    for (const QStringList& args : cases) {
        try {
            ParseCommandLine(args);
            ADD_FAILURE() << "accepted: " << args.join(' ').toStdString();
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), 64) << args.join(' ').toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST(CliArgs, Integers) {
    EXPECT_EQ(ParseInteger("4106", 0, 65535, "ADDR"), 4106);
    // The hexadecimal prefix is accepted in either case, and its digits in either case as well.
    EXPECT_EQ(ParseInteger("0x100A", 0, 65535, "ADDR"), 4106);
    EXPECT_EQ(ParseInteger("0X1f", 0, 65535, "ADDR"), 31);
    EXPECT_EQ(ParseInteger("-32768", -32768, 65535, "V"), -32768);
    EXPECT_EQ(ParseInteger("+7", 0, 9, "V"), 7);
    EXPECT_EQ(ParseInteger("010", 0, 99, "V"), 10) << "a leading zero is no octal";
    // Refused inputs include empty text, trailing junk, a bare prefix, a fraction, and values one
    // past either end of the range.
    for (const char* bad : {"", "x", "12a", "0x", "1.5", "65536", "-32769", "0x10000"}) {
        try {
            ParseInteger(bad, -32768, 65535, "V");
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), 64);
            EXPECT_TRUE(e.message().startsWith("V must be a number from -32768 to 65535")) << bad;
        }
    }
}

TEST(CliArgs, FlagsAreTakenOut) {
    QStringList args = {"35", "--wait", "1"};
    EXPECT_TRUE(TakeFlag(args, "--wait"));
    EXPECT_EQ(args, (QStringList{"35", "1"}));
    // The first take removed the flag, so asking again finds nothing and leaves the list
    // unchanged.
    EXPECT_FALSE(TakeFlag(args, "--wait"));
}

}  // namespace
