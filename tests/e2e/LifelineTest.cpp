// The programs a test starts end with the test process however it ends: killed, aborted or crashed,
// before any destructor could stop them. The test runs itself a second time as the test process that starts
// them, ends that process, and waits for its programs, which come to it as their nearest reaper.
#include "tests/e2e/ProcessSupport.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Set in the test process that starts the programs and is ended.
constexpr const char* kStarterVariable = "KELO_LIFELINE_STARTER";

struct Ending {
    const char* name;
    int signal;
};
void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

// The programs of the starter: the simulator (which watches its own lifeline), a program that watches
// none (sleep, as an X server or a window manager) and a bystander started with no lifeline at all.
struct Programs {
    pid_t simulator = -1;
    pid_t watched = -1;
    pid_t bystander = -1;
};

// In the starter: starts the programs, names them on its output, and waits to be ended.
[[noreturn]] void StartProgramsAndWait() {
    // Its end leaves no core file behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    SimProcess sim(SimProcess::Messages::Quiet);
    if (!sim.Start({"--resolution", "cif", "--loop-seconds", "1", "--channels", "1"})) {
        std::fprintf(stderr, "the simulator did not start\n");
        std::_Exit(1);
    }
    const pid_t watched = SpawnWithEnv(std::vector<std::string>{"/bin/sleep", "600"}, {}, "/dev/null");
    // Started last, so that it would hold a copy of every lifeline's write end that leaked into children.
    std::vector<std::string> args = {"/bin/sleep", "600"};
    std::vector<char*> argv = kelotest::ArgvOf(args);
    pid_t bystander = -1;
    if (::posix_spawn(&bystander, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        bystander = -1;
    }
    std::printf("programs %d %d %d\n", int(sim.Pid()), int(watched), int(bystander));
    std::fflush(stdout);
    while (true) {
        ::pause();
    }
}

// True once `child` has ended; it is left for WaitForExit to collect.
bool Ended(pid_t child) {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// The programs the starter named in its output `log`; false when it named none within the time or
// ended first.
bool ReadPrograms(pid_t starter, const std::string& log, Programs& programs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kelotest::kProcessExitMs);
    while (std::chrono::steady_clock::now() < end && !Ended(starter)) {
        const std::string text = Slurp(log);
        const std::size_t at = text.find("programs ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            std::istringstream line(text.substr(at + 9));
            int simulator = -1;
            int watched = -1;
            int bystander = -1;
            line >> simulator >> watched >> bystander;
            programs = {simulator, watched, bystander};
            return simulator > 0 && watched > 0 && bystander > 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class ProgramsOfATest : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramsOfATest, EndWithTheTestProcess) {
    if (std::getenv(kStarterVariable) != nullptr) {
        StartProgramsAndWait();
    }
    KELO_REQUIRE(SimProcess::Available(), "the recorder simulator is not built");
    // The starter's programs come to this process when it ends, so that this test can wait for them.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string log = ::testing::TempDir() + "lifeline-" + std::to_string(::getpid()) + ".log";
    const pid_t starter = SpawnWithEnv(
        "/proc/self/exe",
        {{kStarterVariable, "1"}, {"GTEST_FILTER", std::string(info->test_suite_name()) + "." + info->name()}}, log);
    ASSERT_GT(starter, 0);
    Programs programs;
    const bool named = ReadPrograms(starter, log, programs);
    ::kill(starter, GetParam().signal);
    kelotest::WaitForExit(starter, kelotest::kProcessExitMs);
    const std::string output = Slurp(log);
    std::remove(log.c_str());
    ASSERT_TRUE(named) << output;

    EXPECT_GE(kelotest::WaitForExit(programs.simulator, kelotest::kProcessExitMs), 0)
        << "the simulator outlived the test process";
    EXPECT_GE(kelotest::WaitForExit(programs.watched, kelotest::kProcessExitMs), 0)
        << "the watched program outlived the test process";
    // Nothing swept the starter's programs away: the bystander, which has no lifeline, is still there.
    EXPECT_EQ(::kill(programs.bystander, 0), 0);
    ::kill(programs.bystander, SIGKILL);
    kelotest::WaitForExit(programs.bystander, kelotest::kProcessExitMs);
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramsOfATest,
                         ::testing::Values(Ending{"Killed", SIGKILL}, Ending{"Aborted", SIGABRT},
                                           Ending{"Crashed", SIGSEGV}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
