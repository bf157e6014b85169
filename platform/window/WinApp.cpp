#include "platform/window/WinApp.h"

#include "platform/window/Cursor.h"
#include "platform/window/Wnd.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

CWinApp* g_app = nullptr;

// Qt's own command-line options, without their leading dash (Qt takes one dash or two).
constexpr const char* kToolkitOptionsWithValue[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                                    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                                    "display",         "geometry",           "name",          "title",
                                                    "style",           "stylesheet",         "visual",        "im",
                                                    "inputstyle"};
constexpr const char* kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
// Options Qt also takes as -name=value.
constexpr const char* kToolkitJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string ProgramName(const char* argv0) {
    const char* slash = argv0 != nullptr ? std::strrchr(argv0, '/') : nullptr;
    return slash != nullptr ? slash + 1 : (argv0 != nullptr && *argv0 != '\0' ? argv0 : "program");
}

const char* Env(const char* name) {
    return HasEnv(name) ? std::getenv(name) : "";
}

// The value of Qt's option (-name or --name) on the command line, or null.
const char* OptionValue(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc && argv[i] != nullptr; ++i) {
        const char* arg = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0) {
            return argv[i + 1];
        }
    }
    return nullptr;
}

// Chooses the window system when the user has not: the program places its windows itself (dialogs
// over the main window, drop-lists at their fields, full screen on a monitor), which only X lets a
// program do, so an X display (XWayland in a Wayland session) is taken over a Wayland one. Gives why
// no window can be opened, or empty; *useX: Qt is to be told to take X.
std::string ChooseWindowSystem(int argc, char** argv, bool* useX) {
    *useX = false;
    if (HasEnv("QT_QPA_PLATFORM") || OptionValue(argc, argv, "platform") != nullptr) {
        return {}; // the user's choice
    }
    if (HasEnv("DISPLAY") || OptionValue(argc, argv, "display") != nullptr) {
        *useX = true;
        return {};
    }
    if (HasEnv("WAYLAND_DISPLAY")) {
        return std::string("cannot open a window: only a Wayland display is there (WAYLAND_DISPLAY=") +
               Env("WAYLAND_DISPLAY") +
               ") and the program places its windows through X: install XWayland (Debian package xwayland)";
    }
    return "no display to open a window on (DISPLAY is not set)";
}

// The text between the first pair of double quotes after `marker` in `text`, or empty.
std::string QuotedAfter(const std::string& text, const char* marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t open = text.find('"', at + std::strlen(marker));
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

// The rest of the line after `marker`, trimmed of a final full stop, or empty.
std::string LineAfter(const std::string& text, const char* marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    std::string rest = text.substr(at + std::strlen(marker));
    rest = rest.substr(0, rest.find('\n'));
    while (!rest.empty() && (rest.back() == '.' || rest.back() == ' ')) {
        rest.pop_back();
    }
    return rest;
}

// Why Qt could not start its window system, in one line, from what it said while it tried (`said`)
// and the text it gave up with (`fatal`).
std::string StartFailure(const std::string& said, const std::string& fatal) {
    const std::string all = said + "\n" + fatal;
    if (all.find("could not connect to display") != std::string::npos) {
        // Qt names the display it tried (the -display option's, else DISPLAY's).
        std::string named = LineAfter(all, "could not connect to display");
        named.erase(0, std::min(named.size(), named.find_first_not_of(' ')));
        return "cannot connect to the X display (DISPLAY=" + (named.empty() ? std::string(Env("DISPLAY")) : named) +
               ")";
    }
    if (all.find("Failed to create wl_display") != std::string::npos) {
        return "cannot connect to the Wayland display (WAYLAND_DISPLAY=" + std::string(Env("WAYLAND_DISPLAY")) + ")";
    }
    const std::string available = LineAfter(fatal, "Available platform plugins are: ");
    if (const std::string missing = QuotedAfter(all, "Could not find the Qt platform plugin "); !missing.empty()) {
        std::string line = "the Qt platform plugin \"" + missing + "\" is not installed";
        if (missing.rfind("wayland", 0) == 0) {
            line += " (Debian package qt6-wayland)";
        }
        return available.empty() ? line : line + "; installed: " + available;
    }
    if (const std::string broken = QuotedAfter(all, "Could not load the Qt platform plugin "); !broken.empty()) {
        return "the Qt platform plugin \"" + broken + "\" is installed but could not be started" +
               (HasEnv("QT_DEBUG_PLUGINS") ? std::string() : std::string(" (QT_DEBUG_PLUGINS=1 says why)"));
    }
    return fatal.substr(0, fatal.find('\n'));
}

// While the Qt application is made, Qt's messages are held back: when it gives up (a display that
// cannot be opened, a platform plugin missing or broken) the program says why in one line and ends
// with status 1 instead of Qt's abort; when it succeeds, the held messages are passed on as they were.
class FatalGuard {
public:
    explicit FatalGuard(std::string program) {
        s_program = std::move(program);
        s_previous = qInstallMessageHandler(&FatalGuard::Handle);
    }
    ~FatalGuard() {
        qInstallMessageHandler(s_previous);
        for (const Held& held : s_held) {
            const QMessageLogContext context(held.file, held.line, held.function, held.category);
            Pass(held.type, context, held.text);
        }
        s_held.clear();
    }
    FatalGuard(const FatalGuard&) = delete;
    FatalGuard& operator=(const FatalGuard&) = delete;

private:
    struct Held {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            std::string said;
            for (const Held& held : s_held) {
                said += held.text.toStdString() + "\n";
            }
            // Asked for, Qt's account of its plugins comes first.
            if (HasEnv("QT_DEBUG_PLUGINS")) {
                std::fputs(said.c_str(), stderr);
            }
            std::fprintf(stderr, "%s: %s\n", s_program.c_str(), StartFailure(said, text.toStdString()).c_str());
            std::fflush(stderr);
            ::_exit(1);
        }
        // The context's texts are Qt's own literals, which outlive the guard.
        s_held.push_back({type, context.file, context.line, context.function, context.category, text});
    }
    static void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (s_previous != nullptr) {
            s_previous(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    }
    static inline std::string s_program;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::vector<Held> s_held;
};

} // namespace

CWinApp::CWinApp(LPCSTR appName)
    : m_hInstance(reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000))), m_pszAppName(appName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

int CWinApp::Run() {
    return QApplication::instance() != nullptr ? QApplication::exec() : -1;
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return g_app != nullptr ? g_app->m_hInstance : nullptr;
}

void AfxEnableControlContainer() {}

bool AfxIsToolkitOption(const char* arg, bool* takesValue) {
    *takesValue = false;
    if (arg == nullptr || arg[0] != '-') {
        return false;
    }
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    for (const char* option : kToolkitOptionsWithValue) {
        if (std::strcmp(name, option) == 0) {
            *takesValue = true;
            return true;
        }
    }
    for (const char* option : kToolkitFlags) {
        if (std::strcmp(name, option) == 0) {
            return true;
        }
    }
    for (const char* option : kToolkitJoined) {
        if (std::strncmp(name, option, std::strlen(option)) == 0) {
            return true;
        }
    }
    return false;
}

int AfxWinMain(int argc, char** argv) {
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    bool useX = false;
    const std::string missing = ChooseWindowSystem(argc, argv, &useX);
    if (!missing.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), missing.c_str());
        return 1;
    }
    // The choice goes to Qt as its own option, so that programs started from here inherit nothing.
    static char platformOption[] = "-platform";
    static char platformX[] = "xcb";
    std::vector<char*> args(argv, argv + argc);
    if (useX && !args.empty()) {
        args.insert(args.begin() + 1, {platformOption, platformX});
    }
    int argCount = int(args.size());
    args.push_back(nullptr);
    std::optional<FatalGuard> guard(std::in_place, program);
    QApplication app(argCount, args.data());
    guard.reset();
    // The program's windows end its run, not Qt: closing the last window must not stop the loops.
    QApplication::setQuitOnLastWindowClosed(false);
    CWinApp* theApp = AfxGetApp();
    if (theApp == nullptr) {
        return 1;
    }
    int code = 0;
    if (theApp->InitInstance()) {
        code = theApp->Run();
    }
    const int exitCode = theApp->ExitInstance();
    return code != 0 ? code : exitCode;
}
