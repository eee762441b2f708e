/*
 * Starts socat with posix_spawnp, with its stderr sent into a pipe, and reads that log until both
 * pseudo-terminal paths and the start of the transfer loop appear or five seconds pass. The read
 * end stays in log_ until stop() terminates and reaps socat. stop() runs from the destructor and
 * also when the log never completes.
 */
#include "SocatPair.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

// socat announces each end as "... N PTY is /dev/pts/7" and then "starting data transfer loop".
bool parseLog(const std::string& log, std::string& first, std::string& second) {
    std::istringstream lines(log);
    std::vector<std::string> paths;
    std::string line;
    bool started = false;
    while (std::getline(lines, line)) {
        // The path is everything after "PTY is " up to the line end; the first two such lines give
        // first and second.
        const size_t at = line.find("PTY is ");
        if (at != std::string::npos)
            paths.push_back(line.substr(at + 7));
        if (line.find("starting data transfer loop") != std::string::npos)
            started = true;
    }
    // Both paths alone are not enough: the constructor keeps reading until the transfer-loop line
    // is seen as well.
    if (paths.size() < 2 || !started)
        return false;
    first = paths[0];
    second = paths[1];
    return true;
}

}  // namespace

bool SocatPair::Available() {
    const char* path = std::getenv("PATH");
    // Without PATH, two usual system folders are searched; a folder counts only when its socat is
    // executable by this process.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (::access((std::filesystem::path(dir) / "socat").c_str(), X_OK) == 0)
            return true;
    return false;
}

SocatPair::SocatPair() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const char* argv[] = {"socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0", nullptr};
    const int spawned = ::posix_spawnp(&pid_, "socat", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    log_ = pipeFds[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("socat could not be started");
    }
    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!parseLog(log, first_, second_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{log_, POLLIN, 0};
        char chunk[512];
        ssize_t n = 0;
        // A timeout, a poll error, end of file or a read error each stop socat and report the log
        // read so far.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            (n = ::read(log_, chunk, sizeof chunk)) <= 0) {
            stop();
            throw std::runtime_error("socat did not announce its pseudo-terminals: " + log);
        }
        log.append(chunk, static_cast<size_t>(n));
    }
}

SocatPair::~SocatPair() {
    stop();
}

void SocatPair::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (log_ >= 0)
        ::close(log_);
    log_ = -1;
}
