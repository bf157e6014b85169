/*
 * Parses the arguments once, in the constructor, into a single action: run, help, version, or
 * error with a message. Parsing stops at the first argument that decides the action. Answer then
 * prints the help text, the version or the error, and returns the exit status; Run prints nothing
 * and returns 0. Toolkit options, with their values, are skipped and left to the toolkit.
 */
#include "app/CommandLine.h"

#include "app/OsVersion.h"
#include "platform/window/WinApp.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: kelo1000 [option]\n"
    "KELO1000 Client: live view, playback, backup, logs and setup of KELO1000 network video recorders.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the program's version and exit\n"
    "  --             end of options\n"
    "\n"
    "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) are accepted as well.\n"
    "The program needs a display; on a machine without a screen, run it under xvfb-run.\n";

bool Is(const char* arg, const char* name) {
    return std::strcmp(arg, name) == 0;
}

} // namespace

CCommandLine::CCommandLine(int argc, char** argv) {
    bool operands = false; // after "--" nothing is an option
    // Parsing also stops at a null entry, even if argc counts further.
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const char* arg = argv[i];
        // Only the first "--" ends options. The program takes no operands, so anything after it is
        // an error.
        if (!operands && Is(arg, "--")) {
            operands = true;
            continue;
        }
        if (operands) {
            m_action = Action::Error;
            m_error = std::string("unexpected argument '") + arg + "' (try --help)";
            return;
        }
        if (Is(arg, "-h") || Is(arg, "--help")) {
            m_action = Action::Help;
            return;
        }
        if (Is(arg, "--version")) {
            m_action = Action::Version;
            return;
        }
        bool takesValue = false;
        if (AfxIsToolkitOption(arg, &takesValue)) {
            // For example, "-platform" as the last argument moves i to argc and is reported as
            // missing its value; otherwise the value is skipped here.
            if (takesValue && ++i >= argc) {
                m_action = Action::Error;
                m_error = std::string("option '") + arg + "' needs a value (try --help)";
                return;
            }
            continue;
        }
        m_action = Action::Error;
        m_error = arg[0] == '-' ? std::string("unknown option '") + arg + "' (try --help)"
                                : std::string("unexpected argument '") + arg + "' (try --help)";
        return;
    }
}

int CCommandLine::Answer(std::FILE* out, std::FILE* err) const {
    switch (m_action) {
    case Action::Help:
        return Write(kUsage, out, err);
    case Action::Version:
        return Write(VersionText() + "\n", out, err);
    case Action::Error:
        std::fprintf(err, "kelo1000: %s\n", m_error.c_str());
        return kUsageError;
    case Action::Run:
        break;
    }
    return 0;
}

int CCommandLine::Write(const std::string& text, std::FILE* out, std::FILE* err) {
    // Clearing errno lets a failure that sets no errno report "write error" instead of a stale
    // code.
    errno = 0;
    // Flushing makes a failed write, such as to a closed stdout, show up here as kWriteError.
    if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && std::ferror(out) == 0) {
        return 0;
    }
    std::fprintf(err, "kelo1000: cannot write to standard output: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return kWriteError;
}

std::string CCommandLine::VersionText() {
    // Zeroed so that any part left unfilled prints as 0.
    WORD version[4] = {};
    GetModuleVersion(nullptr, version);
    char text[64];
    std::snprintf(text, sizeof text, "KELO1000 Client %d.%d.%d.%d", version[0], version[1], version[2], version[3]);
    return text;
}
