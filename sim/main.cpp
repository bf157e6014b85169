// kelo-recorder-sim: a simulated recorder for the client's tests and demo. See --help.
#include "sim/SimConfig.h"
#include "sim/SimRecorder.h"
#include "sim/SimServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The help or the version on stdout; a failed write (a full disk, a closed pipe) is said on stderr.
bool WriteAnswer(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) {
        std::fprintf(stderr, "kelo-recorder-sim: cannot write to standard output: %s\n", std::strerror(errno));
    }
    return written;
}

// Waits for one of `signals`, and with `endWithStdin` also for the end of standard input (what is
// read from it is dropped). The signal taken, or 0 when standard input ended.
int WaitForStop(const sigset_t& signals, bool endWithStdin) {
    int signal = 0;
    const int signalFd = endWithStdin ? signalfd(-1, &signals, SFD_CLOEXEC) : -1;
    if (signalFd < 0) {
        sigwait(&signals, &signal);
        return signal;
    }
    pollfd fds[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (signal == 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signalFd, &info, sizeof info) == ssize_t(sizeof info))
                signal = int(info.ssi_signo);
            continue;
        }
        if (fds[1].revents != 0) {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                break;
        }
    }
    ::close(signalFd);
    return signal;
}

} // namespace

int main(int argc, char** argv) {
    // Signals are taken by WaitForStop below; every thread started from here on inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    ksim::CSimConfig config;
    std::string error;
    bool help = false;
    if (!config.Parse(argc, argv, error, help)) {
        std::fprintf(stderr, "kelo-recorder-sim: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (help || config.versionRequested) {
        const std::string text = help ? ksim::CSimConfig::HelpText() : "kelo-recorder-sim " KELO_SIM_VERSION "\n";
        return WriteAnswer(text) ? 0 : 1;
    }
    ksim::CSimRecorder recorder(config);
    if (!recorder.Ok()) {
        std::fprintf(stderr, "kelo-recorder-sim: %s\n", recorder.Error().c_str());
        return 1;
    }
    ksim::CSimServer server(recorder);
    if (!server.Listen(error)) {
        std::fprintf(stderr, "kelo-recorder-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("port %u\n", unsigned(server.Port()));
    std::fflush(stdout);
    server.Start();
    const int signal = WaitForStop(signals, config.endWithStdin);
    if (config.verbose && signal != 0)
        std::fprintf(stderr, "sim: signal %d, stopping\n", signal);
    if (config.verbose && signal == 0)
        std::fprintf(stderr, "sim: standard input ended, stopping\n");
    server.Stop();
    return 0;
}
