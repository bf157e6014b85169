// kelo-recorder-sim: a simulated recorder for the client's tests and demo. See --help.
#include "sim/SimConfig.h"
#include "sim/SimRecorder.h"
#include "sim/SimServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
    // Signals are taken by sigwait below; every thread started from here on inherits the mask.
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
    int signal = 0;
    sigwait(&signals, &signal);
    if (config.verbose)
        std::fprintf(stderr, "sim: signal %d, stopping\n", signal);
    server.Stop();
    return 0;
}
