#pragma once
// The system's print server (CUPS, at the address the environment and the user's settings name),
// asked off the UI thread and for a bounded time only: a server that accepts the connection and
// never answers costs the operator a few seconds, never the program's windows or its video.

#include <string>

enum class PrintAnswer {
    Printed,   // the default printer took the job
    NoPrinter, // no print server to reach, or it names no default printer
    Refused,   // the printer refused the job (a queue not accepting jobs, any error status)
    NoAnswer,  // the server did not answer in time
};

class CPrintServer {
public:
    // How long the whole exchange with the server may take.
    static constexpr int kAnswerMs = 10000;

    // Gives a PDF file to the default printer. On the UI thread the exchange runs on a thread of
    // its own while the UI thread goes on with timers, painting and posted messages (the
    // operator's input waits for the answer); on any other thread it runs on the caller.
    static PrintAnswer PrintFile(const std::string& pdfPath, const std::string& title);

    // The exchange itself on the calling thread, given up after `boundMs`.
    static PrintAnswer Exchange(const std::string& pdfPath, const std::string& title, int boundMs);
};
