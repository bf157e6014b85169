#pragma once
// Waiting on a thread that runs Qt's event loop (the window tests' UI thread). Between events the
// thread sleeps, woken by a short tick to look at the condition again: a wait that spun would take a
// whole core from the program under test, which on a small machine is the core its threads need.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace kelotest {

// How often a condition that no event announces (another thread's state, a file) is looked at.
inline constexpr int kEventWaitTickMs = 5;

// Handles events until done() holds or the time is up; the result of done() at the end.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(kEventWaitTickMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace kelotest
