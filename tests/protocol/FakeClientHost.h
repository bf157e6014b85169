/*
 * Implements the client's host interface by turning each callback into a HostCall record that is
 * appended under one mutex, and signals a condition variable after every append. Test threads
 * block in WaitFor or WaitUntil while the client's own threads report. Calls, CallsOf and Notices
 * hand out copies, so a test can inspect a snapshot without holding the lock. FakeVideoView
 * ignores almost everything: it only counts ExitFullScreen, answers false for every selection
 * query and returns a fixed visibility mask.
 */
#pragma once
// Recording stand-ins for the windows the client talks to. Every call is stored in order; tests wait
// for a call with a time-out instead of sleeping.

#include "protocol/IClientHost.h"
#include "protocol/IVideoView.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One flat record serves every callback kind; only the fields marked for its kind are set, and the
// rest keep their defaults, so a check must read the field that matches kind.
struct HostCall {
    enum Kind { Notice, Report, Event, LocalLog, ConnectFailed, WrongProduct, Reply, ClearBusy };
    Kind kind = Notice;
    LPARAM notice = 0;          // Notice, ConnectFailed
    NoticeSubject subject{};    // Notice
    ClientReport report{};      // Report
    UINT message = 0;           // Reply
    WPARAM wParam = 0;          // Report
    LPARAM lParam = 0;          // Report
    ClientEvent event{};        // Event
    int value = 0;              // Event
    // kind2 holds the log's kind argument because the name kind already belongs to the record's
    // own Kind.
    int kind2 = 0, subKind = 0; // LocalLog
    std::string text32, text128;
    std::vector<BYTE> bytes; // Reply
    DWORD count = 0;         // Reply
};

class FakeClientHost : public IClientHost {
public:
    void PostNotice(LPARAM notice, NoticeSubject subject) override {
        HostCall c = Make(HostCall::Notice);
        c.notice = notice;
        c.subject = subject;
        Add(std::move(c));
    }
    void Report(ClientReport report, WPARAM wParam, LPARAM lParam) override {
        HostCall c = Make(HostCall::Report);
        c.report = report;
        c.wParam = wParam;
        c.lParam = lParam;
        Add(std::move(c));
    }
    void ReportEvent(ClientEvent event, int value) override {
        HostCall c = Make(HostCall::Event);
        c.event = event;
        c.value = value;
        Add(std::move(c));
    }
    void WriteLocalLog(int kind, int subKind, const char* text32, const char* text128) override {
        HostCall c = Make(HostCall::LocalLog);
        c.kind2 = kind;
        c.subKind = subKind;
        // The texts are copied into std::string members, so the caller's buffers need not outlive
        // the call.
        c.text32 = text32;
        c.text128 = text128;
        Add(std::move(c));
    }
    void PostConnectFailed(LPARAM notice) override {
        HostCall c = Make(HostCall::ConnectFailed);
        c.notice = notice;
        Add(std::move(c));
    }
    void PostWrongProduct() override { Add(Make(HostCall::WrongProduct)); }
    void DeliverSearchReply(UINT readyMessage, std::vector<BYTE> bytes, DWORD count) override {
        HostCall c = Make(HostCall::Reply);
        c.message = readyMessage;
        // The reply bytes are moved into the record, so the record owns them from here on.
        c.bytes = std::move(bytes);
        c.count = count;
        Add(std::move(c));
    }
    void ClearSearchBusy() override { Add(Make(HostCall::ClearBusy)); }

    // Copies the list while holding the lock, so callers can iterate freely while other threads
    // keep adding.
    std::vector<HostCall> Calls() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    // Filters one snapshot, keeping the order in which the calls were recorded.
    std::vector<HostCall> CallsOf(HostCall::Kind kind) const {
        std::vector<HostCall> out;
        for (const HostCall& c : Calls()) {
            if (c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }
    std::vector<LPARAM> Notices() const {
        std::vector<LPARAM> out;
        for (const HostCall& c : CallsOf(HostCall::Notice)) {
            out.push_back(c.notice);
        }
        return out;
    }
    // Clear does not notify. A WaitUntil predicate that only becomes true because calls were
    // removed is seen at the next Add or at the time-out.
    void Clear() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }
    // Waits until a recorded call satisfies pred; false after the time-out.
    bool WaitFor(const std::function<bool(const HostCall&)>& pred,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        // The predicate runs with m_lock held, on entry and after each wake-up. It therefore sees
        // a consistent list, but it must not call members that take m_lock, because std::mutex is
        // not recursive.
        std::unique_lock<std::mutex> lock(m_lock);
        // wait_for with a predicate checks it before sleeping, so a call recorded before the wait
        // began satisfies it at once.
        return m_changed.wait_for(lock, timeout, [&] {
            for (const HostCall& c : m_calls) {
                if (pred(c)) {
                    return true;
                }
            }
            return false;
        });
    }
    // Waits until pred holds for the whole list of recorded calls; false after the time-out.
    bool WaitUntil(const std::function<bool(const std::vector<HostCall>&)>& pred,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, timeout, [&] { return pred(m_calls); });
    }
    // Static so a WaitUntil predicate can count inside the locked list it is given, for example
    // Count(calls, HostCall::Notice) >= 2, without retaking the lock.
    static std::size_t Count(const std::vector<HostCall>& calls, HostCall::Kind kind) {
        std::size_t n = 0;
        for (const HostCall& c : calls) {
            n += c.kind == kind ? 1 : 0;
        }
        return n;
    }
    bool WaitForNotice(LPARAM notice, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        return WaitFor([notice](const HostCall& c) { return c.kind == HostCall::Notice && c.notice == notice; },
                       timeout);
    }

private:
    static HostCall Make(HostCall::Kind kind) {
        HostCall c;
        c.kind = kind;
        return c;
    }
    // The notify follows the scope that releases the lock, so woken waiters do not immediately
    // block on a mutex that is still held.
    void Add(HostCall c) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_calls.push_back(std::move(c));
        }
        m_changed.notify_all();
    }
    // mutable so the const readers and waiters can lock and wait.
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<HostCall> m_calls;
};

class FakeVideoView : public IVideoView {
public:
    void SetAvailableMask(DWORD, bool) override {}
    void SetLayout(int) override {}
    void SetChannelHidden(int, bool) override {}
    void Redraw() override {}
    void ExitFullScreen() override { ++exitFullScreen; }
    void SetPlaySource(int) override {}
    bool IsSelectedChannel(int) const override { return false; }
    DWORD GetVisibleChannelMask() const override { return 0xFFFF; }
    int exitFullScreen = 0;
};
