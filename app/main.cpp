// The KELO1000 client.
#include "app/ClientApp.h"
#include "app/ClientDlg.h"
#include "app/CommandLine.h"
#include "app/StandardParts.h"
#include "platform/base/HeapRelease.h"

#include <csignal>
#include <cstdio>

namespace {

CClientApp theApp;

// The allocator's arenas for the whole program. With the default of one arena per thread (up to
// eight per core), the sixteen decoder threads that live view and every playback start each filled
// an arena that kept its pages when they ended, and the resident memory grew with every playback.
// A few arenas shared by every thread are reused from one set of decoders to the next; a decoder
// allocates little per picture, so the decoders hardly wait on each other for them.
constexpr int kHeapArenas = 4;

} // namespace

int main(int argc, char** argv) {
    LimitHeapArenas(kHeapArenas);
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
