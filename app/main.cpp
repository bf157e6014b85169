// The KELO1000 client.
#include "app/ClientApp.h"
#include "app/ClientDlg.h"
#include "app/CommandLine.h"
#include "app/StandardParts.h"

#include <csignal>
#include <cstdio>

namespace {

CClientApp theApp;

} // namespace

int main(int argc, char** argv) {
    const CCommandLine commandLine(argc, argv);
    if (commandLine.GetAction() != CCommandLine::Action::Run) {
        // Output into a pipe nobody reads any more is a failed write, answered with a message and
        // status 1, not an end by the signal.
        std::signal(SIGPIPE, SIG_IGN);
        return commandLine.Answer(stdout, stderr);
    }
    theApp.m_parts = MakeStandardParts([] { return theApp.m_pDialog; });
    return AfxWinMain(argc, argv);
}
