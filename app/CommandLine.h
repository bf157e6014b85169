#pragma once
// The program's command line: --help and --version answer and end the program; the options Qt reads
// itself (-platform, -display, -style, ...) pass through to it; "--" ends the options; anything
// else is a usage error.

#include <cstdio>
#include <string>

class CCommandLine {
public:
    enum class Action { Run, Help, Version, Error };

    CCommandLine(int argc, char** argv);

    Action GetAction() const { return m_action; }
    // What was wrong with the command line (one line, no newline); empty unless the action is Error.
    const std::string& GetError() const { return m_error; }
    // Prints the help, the version or the error and gives the exit status: 0, 0 or 2; 1 when the help
    // or the version could not be written (a full disk, a closed pipe), which is said on `err`.
    int Answer(std::FILE* out, std::FILE* err) const;

    // "KELO1000 Client 1.0.0.0": the file version the program shows on its information page.
    static std::string VersionText();
    static constexpr int kUsageError = 2;
    static constexpr int kWriteError = 1;

private:
    static int Write(const std::string& text, std::FILE* out, std::FILE* err);

    Action m_action = Action::Run;
    std::string m_error;
};
