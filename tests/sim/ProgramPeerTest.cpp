// The vigil-sim program as a process: its first line names the device, and it answers there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs the simulator program as a child process, reading its standard output through a pipe and
// throwing away its standard error. The destructor kills and reaps a child whose end Stop has not
// seen.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int out[2];
        // If the pipe cannot be made, nothing is started and pid_ stays -1.
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(out[0]);
            // argv[0] is the program's path, followed by the arguments and the null pointer that
            // execv requires at the end.
            std::vector<char*> argv{const_cast<char*>(VIGIL_SIM_PROGRAM)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(VIGIL_SIM_PROGRAM, argv.data());
            // This is reached only if execv fails. _exit, not exit, is used so the child runs none
            // of the atexit handlers or buffered-output flushes it inherited from the test
            // process.
            _exit(127);
        }
        // The parent closes its copy of the write end, so reading sees end of file once the
        // child's output ends.
        close(out[1]);
        out_ = out[0];
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    // The first line of standard output, waiting at most two seconds for it.
    std::string FirstLine() {
        std::string line;
        char c;
        pollfd p{out_, POLLIN, 0};
        while (poll(&p, 1, 2000) > 0 && read(out_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // Exit status after SIGTERM (or of a program that ends by itself), -1 if it does not end.
    int Stop(bool terminate = true) {
        if (terminate)
            kill(pid_, SIGTERM);
        // Checks without blocking up to 200 times, 10 ms apart, so about two seconds in all.
        for (int tries = 0; tries < 200; ++tries) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A child ended by a signal is reported as 128 plus the signal number, as shells
                // do.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
};

TEST(VigilSimProgram, PrintsItsDeviceAndAnswersThere) {
    Program program({"--pty", "--unit", "5", "--busy-polls", "1", "--fault", "late:20"});
    const std::string line = program.FirstLine();
    ASSERT_EQ(line.rfind("device=", 0), 0u) << line;
    // 7 is the length of "device=", so the rest of the line is the device path.
    const std::string device = line.substr(7);

    modbus_t* ctx = modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 5);
    // 500 ms leaves room for the 20 ms late fault given on the command line.
    modbus_set_response_timeout(ctx, 0, 500000);
    ASSERT_EQ(modbus_connect(ctx), 0);
    uint16_t version[5] = {};
    // 4107 (0x100B) is the version block, and unit 5 answers because of --unit 5.
    EXPECT_EQ(modbus_read_registers(ctx, 4107, 5, version), 5);
    EXPECT_EQ(version[0], 3);
    const uint16_t command[3] = {36, 0, 0};
    EXPECT_EQ(modbus_write_registers(ctx, 3, 3, command), 3);
    uint16_t status[2] = {};
    EXPECT_EQ(modbus_read_registers(ctx, 1, 2, status), 2);
    // With --busy-polls 1, bit 0x2000 of the first status word is set on the first read after
    // command 36 and clear on the next read.
    EXPECT_TRUE(status[0] & 0x2000);
    EXPECT_EQ(modbus_read_registers(ctx, 1, 2, status), 2);
    EXPECT_FALSE(status[0] & 0x2000);
    modbus_close(ctx);
    modbus_free(ctx);

    EXPECT_EQ(program.Stop(), 0);
}

TEST(VigilSimProgram, RefusesBadArgumentsWithItsExitCodes) {
    // Stop(false) only waits, so each of these programs must end by itself with the given code.
    EXPECT_EQ(Program({"--fault", "sleepy"}).Stop(false), 64);
    EXPECT_EQ(Program({"--unit", "0"}).Stop(false), 64);
    EXPECT_EQ(Program({"--whatever"}).Stop(false), 64);
    EXPECT_EQ(Program({"--config", "/nonexistent/unit.cfg"}).Stop(false), 66);
    EXPECT_EQ(Program({"--config", "/dev/null"}).Stop(false), 65);
}

}  // namespace
