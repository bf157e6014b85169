#pragma once
// Child processes of the end-to-end tests: a virtual X server on a free display, and the client
// program with an environment of the test's choosing. Each one ends with the test process however
// that ends (see WatchChild); the simulator watches its own lifeline (tests/support/SimProcess.h).

#include "tests/support/SimProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Where the build put the programs (KELO_BIN_DIR, else the current folder).
inline std::string BinDir() {
    const char* dir = std::getenv("KELO_BIN_DIR");
    return dir != nullptr ? dir : ".";
}

// A whole file (a program's log); empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Has `program`, a child of this process not yet waited for, end when this process ends, however it
// ends (killed, aborted, crashed): a watcher (kelo-test-lifeline) holds the read end of a lifeline whose
// only write end this process holds, and stops the program when the lifeline ends. The write end
// (close-on-exec, so that no other child holds a copy), or -1 when the watcher could not be started.
// The watcher ends with the program, so the write end may simply stay open until this process ends.
inline int WatchChild(pid_t program) {
    // (Through syscall: the C library's own declaration lacks C linkage in some versions.)
    const int pidFd = int(::syscall(SYS_pidfd_open, program, 0));
    if (pidFd < 0) {
        return -1;
    }
    int life[2];
    if (::pipe2(life, O_CLOEXEC) != 0) {
        ::close(pidFd);
        return -1;
    }
    std::vector<std::string> args = {BinDir() + "/kelo-test-lifeline"};
    std::vector<char*> argv = kelotest::ArgvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, life[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pidFd, 3);
    pid_t watcher = -1;
    const int rc = ::posix_spawn(&watcher, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(life[0]);
    ::close(pidFd);
    // The watcher returns as soon as its watching half runs.
    if (rc != 0 || kelotest::WaitForExit(watcher, kelotest::kProcessExitMs) != 0) {
        ::close(life[1]);
        return -1;
    }
    return life[1];
}

class XvfbProcess {
public:
    static bool Available() { return ::access("/usr/bin/Xvfb", X_OK) == 0; }

    // Starts Xvfb on a display it picks itself; false when it did not come up in time.
    bool Start(int timeoutMs = 30000) {
        // The read end stays with this process; the write end goes to Xvfb alone (named by its number).
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        const std::string fd = std::to_string(fds[1]);
        // -noreset: a server resets when its last client leaves, and a client that connects while it
        // resets is dropped. The tests ask the server short questions (xprop, xwininfo) while the
        // program starts, so without it the program's own connection fails now and then.
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,    "-screen", "0",
                                         m_screen,        "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv = kelotest::ArgvOf(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            m_pid = -1;
            return false;
        }
        m_lifeline = WatchChild(m_pid);
        if (m_lifeline < 0) {
            ::close(fds[0]);
            Stop();
            return false;
        }
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) != 1) {
                continue;
            }
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty()) {
            return false;
        }
        m_display = ":" + number;
        return true;
    }
    ~XvfbProcess() { Stop(); }
    void Stop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            kelotest::WaitForExit(m_pid, 5000);
            m_pid = -1;
        }
        if (m_lifeline >= 0) {
            ::close(m_lifeline);
            m_lifeline = -1;
        }
    }
    const std::string& Display() const { return m_display; }
    // The screen's size in pixels, before Start (1280 x 1024 unless set).
    void SetScreen(int width, int height) { m_screen = std::to_string(width) + "x" + std::to_string(height) + "x24"; }

private:
    pid_t m_pid = -1;
    int m_lifeline = -1; // see WatchChild
    std::string m_display;
    std::string m_screen = "1280x1024x24";
};

// The current environment changed by `env` (an empty value removes the name), as NAME=value
// entries for posix_spawn (see kelotest::ArgvOf).
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : env) {
        if (value.empty()) {
            merged.erase(name);
        } else {
            merged[name] = value;
        }
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : merged) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// Starts a program with the current environment changed by `env` (see EnvironmentWith); its output
// goes to `logPath`. It ends with this process however that ends (see WatchChild; its lifeline stays
// open until then). -1 when it could not be started.
inline pid_t SpawnWithEnv(std::vector<std::string> command, const std::map<std::string, std::string>& env,
                          const std::string& logPath) {
    std::vector<std::string> entries = EnvironmentWith(env);
    std::vector<char*> envp = kelotest::ArgvOf(entries);
    std::vector<char*> argvList = kelotest::ArgvOf(command);
    char** argv = argvList.data();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    if (WatchChild(pid) < 0) {
        std::fprintf(stderr, "%s was not started: %s/kelo-test-lifeline did not start\n", argv[0], BinDir().c_str());
        ::kill(pid, SIGKILL);
        kelotest::WaitForExit(pid, kelotest::kProcessExitMs);
        return -1;
    }
    return pid;
}

// The same for a program without arguments.
inline pid_t SpawnWithEnv(const std::string& program, const std::map<std::string, std::string>& env,
                          const std::string& logPath) {
    return SpawnWithEnv(std::vector<std::string>{program}, env, logPath);
}

// The environment of the client program on the X server `display`, told to connect to the simulator
// at `simPort` by itself: no sound device, no removable media, no desktop service.
inline std::map<std::string, std::string> ClientEnvOn(const std::string& display, int simPort) {
    return {{"DISPLAY", display},
            {"QT_QPA_PLATFORM", "xcb"},
            {"KELO_MIXER_DEVICE", "none"},
            {"KELO_REMOVABLE_MEDIA", "0"},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            // The X keyboard library hands strndup unterminated names, which the strict string
            // checks of the test runs take for overflows.
            {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0"},
            {"KELO_TEST_CONNECT", "127.0.0.1:" + std::to_string(simPort) + ":admin:1234"}};
}
