#include "platform/window/PrintServer.h"

#include "platform/window/MessagePump.h"

#include <QEventLoop>
#include <QTimer>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often a silent server is checked against the deadline, in seconds.
constexpr double kPollSeconds = 0.2;
// How often the waiting UI thread looks for the answer, in milliseconds.
constexpr int kLookMs = 50;

struct Deadline {
    Clock::time_point end;
    bool expired = false;

    bool Passed() {
        expired = expired || Clock::now() >= end;
        return expired;
    }
};

// The print library's wait callback: 1 waits on, 0 gives up.
int WaitOn(http_t* /*http*/, void* data) {
    return static_cast<Deadline*>(data)->Passed() ? 0 : 1;
}

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};

struct DestFreer {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

} // namespace

PrintAnswer CPrintServer::Exchange(const std::string& pdfPath, const std::string& title, int boundMs) {
    Deadline deadline{Clock::now() + std::chrono::milliseconds(boundMs)};
    // The library keeps the server's address per thread: each job reads it afresh.
    cupsSetServer(nullptr);
    int cancel = 0;
    const std::unique_ptr<http_t, HttpCloser> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, boundMs, &cancel));
    if (!http) {
        return deadline.Passed() ? PrintAnswer::NoAnswer : PrintAnswer::NoPrinter;
    }
    httpSetTimeout(http.get(), kPollSeconds, WaitOn, &deadline);
    const std::unique_ptr<cups_dest_t, DestFreer> dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
    if (!dest) {
        return deadline.Passed() ? PrintAnswer::NoAnswer : PrintAnswer::NoPrinter;
    }
    if (deadline.Passed()) {
        return PrintAnswer::NoAnswer;
    }
    const int job =
        cupsPrintFile2(http.get(), dest->name, pdfPath.c_str(), title.c_str(), dest->num_options, dest->options);
    if (job > 0) {
        return PrintAnswer::Printed;
    }
    return deadline.Passed() ? PrintAnswer::NoAnswer : PrintAnswer::Refused;
}

PrintAnswer CPrintServer::PrintFile(const std::string& pdfPath, const std::string& title) {
    if (!CMessagePump::IsUiThread()) {
        return Exchange(pdfPath, title, kAnswerMs);
    }
    std::atomic<bool> done{false};
    PrintAnswer answer = PrintAnswer::NoAnswer;
    std::thread worker([&] {
        answer = Exchange(pdfPath, title, kAnswerMs);
        done.store(true);
    });
    // The UI thread looks for the answer between its events; nothing crosses back from the worker
    // but the flag, and the worker is joined before its answer is read.
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done.load()) {
            loop.quit();
        }
    });
    look.start(kLookMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return answer;
}
