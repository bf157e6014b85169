// kelo-test-lifeline: ends a program that a test started when the test process ends, however it ends
// (killed, aborted, crashed), for programs that cannot watch a lifeline themselves (an X server, a
// compositor, a window manager, the client).
//
// Standard input is the read end of the lifeline, a pipe whose only write end the test process holds;
// descriptor 3 is a pidfd of the program. The watcher returns at once and watches on in a child of its
// own, so that the test has nothing left to wait for; that child ends with the program, and when the
// lifeline ends first it asks the program to stop (SIGTERM, on which an X server removes its lock
// file and socket) and kills it when it has not stopped in time.
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kProgramFd = 3;
// How long a program asked to stop may take before it is killed.
constexpr int kStopMs = 10000;

// The C library's own declaration of this call lacks C linkage in some versions.
int SignalProgram(int signal) {
    return int(::syscall(SYS_pidfd_send_signal, kProgramFd, signal, nullptr, 0));
}

void StopProgram() {
    if (SignalProgram(SIGTERM) != 0) {
        return;
    }
    pollfd ended{kProgramFd, POLLIN, 0};
    while (true) {
        const int n = ::poll(&ended, 1, kStopMs);
        if (n > 0) {
            return;
        }
        if (n == 0 || errno != EINTR) {
            break;
        }
    }
    SignalProgram(SIGKILL);
}

// True when the lifeline has ended: every write end closed, or the pipe unreadable. What is written to
// it is dropped.
bool LifelineEnded() {
    char buffer[64];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    return n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
}

int Watch() {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {kProgramFd, POLLIN, 0}};
    while (true) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        if (fds[1].revents != 0) {
            return 0;
        }
        if (fds[0].revents != 0 && LifelineEnded()) {
            StopProgram();
            return 0;
        }
    }
}

} // namespace

int main() {
    const pid_t watcher = ::fork();
    if (watcher < 0) {
        return 1;
    }
    return watcher == 0 ? Watch() : 0;
}
