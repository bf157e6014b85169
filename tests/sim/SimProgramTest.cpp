// The program itself: its options, the "port N" line, serving a login, and a clean stop on
// SIGINT and SIGTERM, and on the end of its standard input when it watches it.
#include "tests/sim/SimTestClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>

using namespace simtest;

namespace {

// KELO_BIN_DIR names the directory holding the built program; without it the program is looked for
// in the working directory.
std::string Program() {
    const char* dir = std::getenv("KELO_BIN_DIR");
    return std::string(dir ? dir : ".") + "/kelo-recorder-sim";
}

// Runs the program with its stdout on a pipe, and its stdin on another when `input` is set (the
// write end in `in`).
struct Child {
    pid_t pid = -1;
    int out = -1;
    int in = -1;

    // args is taken by value so the program path can be put in front and the strings stay alive
    // for execv in the child. If a pipe cannot be made, the constructor returns early and pid
    // stays -1.
    explicit Child(std::vector<std::string> args, bool input = false) {
        int pipeFds[2];
        int inFds[2] = {-1, -1};
        if (::pipe(pipeFds) != 0)
            return;
        // O_CLOEXEC stops the write end from surviving exec in the child, so closing `in` here
        // really ends the child's input. dup2 onto descriptor 0 gives the child a copy without the
        // flag.
        if (input && ::pipe2(inFds, O_CLOEXEC) != 0)
            return;
        args.insert(args.begin(), Program());
        pid = ::fork();
        // In the child, stdout goes to the pipe and both original pipe descriptors are closed,
        // leaving only the stdout copy.
        if (pid == 0) {
            ::dup2(pipeFds[1], 1);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            if (input)
                ::dup2(inFds[0], 0);
            // execv needs a null-terminated array of pointers, here pointing into args. 127 is the
            // exit status if execv fails.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Closing the parent's copy of the write end lets ReadAll see end of file once the child
        // exits.
        out = pipeFds[0];
        if (input) {
            ::close(inFds[0]);
            in = inFds[1];
        }
    }
    // Kills and reaps a child that Wait has not already reaped. Wait sets pid to -1 once it has,
    // so a finished child is never signalled.
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            ::close(out);
        CloseInput();
    }
    // Setting in to -1 keeps the destructor from closing it a second time.
    void CloseInput() {
        if (in >= 0)
            ::close(in);
        in = -1;
    }
    // Polls in 100 ms slices so the deadline is checked even while nothing comes. It reads one
    // byte at a time, so nothing past the newline is consumed. On timeout or end of file the
    // partial line is returned.
    std::string ReadLine(int timeoutMs) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char ch = 0;
            if (::read(out, &ch, 1) != 1)
                break;
            if (ch == '\n')
                return line;
            line += ch;
        }
        return line;
    }
    // Blocks until the child closes its stdout, normally by exiting.
    std::string ReadAll() {
        std::string all;
        char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(out, buf, sizeof(buf))) > 0)
            all.append(buf, size_t(n));
        return all;
    }
    // Exit status, or -1 if it did not end within the time.
    int Wait(int timeoutMs) {
        // Polls with WNOHANG every 20 ms. A child ended by a signal gives 128 plus the signal
        // number, as shells report it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
};

// ReadAll returns only after the program exits, so the whole help text is checked.
TEST(SimProgram, HelpListsEveryOptionAndBadOptionsFail) {
    Child help({"--help"});
    const std::string text = help.ReadAll();
    EXPECT_EQ(help.Wait(10000), 0);
    for (const char* option : {"--address",
                               "--port",
                               "--product",
                               "--channels",
                               "--account",
                               "--hello-account",
                               "--protocol-version",
                               "--product-version",
                               "--front-version",
                               "--sub-product",
                               "--mac",
                               "--firmware-time",
                               "--login-fail-reason",
                               "--standard",
                               "--resolution",
                               "--loop-seconds",
                               "--seed",
                               "--clock",
                               "--days",
                               "--log-entries",
                               "--log-user",
                               "--fragment",
                               "--read-pace",
                               "--video-loss",
                               "--play-plain",
                               "--save-setup",
                               "--bitrate",
                               "--refuse",
                               "close-mid",
                               "stall-mid",
                               "size:",
                               "bytes:",
                               "no-last",
                               "dup:",
                               "garbage",
                               "crc",
                               "bye:",
                               "drop:",
                               "delay:",
                               "--verbose",
                               "--lenient",
                               "--end-with-stdin",
                               "--setup-version",
                               "protocol-violation",
                               "port N"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    // A non-numeric channel count must make the program exit with status 2.
    Child bad({"--channels", "many"});
    EXPECT_EQ(bad.Wait(10000), 2);
}

TEST(SimProgram, PrintsItsPortServesALoginAndStopsCleanlyOnSignalsAndTheEndOfItsInput) {
    // How a run ends: a signal (0: the end of standard input, watched with --end-with-stdin).
    struct Ending {
        const char* name;
        bool endWithStdin;
        int signal;
    };
    for (const Ending& ending : {Ending{"SIGTERM", false, SIGTERM}, Ending{"SIGINT", false, SIGINT},
                                 Ending{"SIGTERM watching stdin", true, SIGTERM},
                                 Ending{"SIGINT watching stdin", true, SIGINT}, Ending{"end of stdin", true, 0}}) {
        SCOPED_TRACE(ending.name);
        // Port 0 lets the system choose a free port, which the program reports on its first line
        // as "port N".
        std::vector<std::string> args = {"--port",         "0", "--resolution", "cif",
                                         "--loop-seconds", "1", "--channels",   "4"};
        if (ending.endWithStdin)
            args.push_back("--end-with-stdin");
        // With --end-with-stdin the child also gets a stdin pipe, whose write end the test holds.
        Child sim(args, ending.endWithStdin);
        const std::string line = sim.ReadLine(60000);
        // rfind from position 0 tests that the line starts with "port ".
        ASSERT_EQ(line.rfind("port ", 0), 0u) << line;
        const int port = std::stoi(line.substr(5));
        ASSERT_GT(port, 0);
        {
            TestClient c(static_cast<uint16_t>(port));
            ASSERT_TRUE(c.Connected());
            // What comes on standard input is not its end.
            if (ending.endWithStdin)
                ASSERT_EQ(::write(sim.in, "go on\n", 6), 6);
            EXPECT_EQ(LoginAndPushes(c).size(), kLoginMessages);
            ASSERT_TRUE(c.Send(msg::LIVE_REQ, Be32Payload(0xF)));
            EXPECT_TRUE(c.RecvId(msg::LIVE_DATA)); // streaming while the end comes
            // The ending arrives while live video streams, and each way of ending must still give
            // exit status 0.
            if (ending.signal != 0)
                ::kill(sim.pid, ending.signal);
            else
                sim.CloseInput();
            EXPECT_EQ(sim.Wait(20000), 0);
        }
    }
}

} // namespace
