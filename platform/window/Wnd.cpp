/*
 * Maps a window-object API onto Qt widgets: each CWnd is tied through CHandleMap to a handle and a
 * CWndHost widget, and most calls go through that host. On the UI thread, calls act on the widget
 * directly. Off it, reads use the state the handle map keeps for the handle, and changes are
 * posted to the UI thread through CMessagePump. Creation registers the handle before sending
 * WM_CREATE. Destruction walks the widget tree sending WM_DESTROY, then children, then
 * WM_NCDESTROY, and defers PostNcDestroy or the deletion of owned plain objects. Modal loops nest
 * as QEventLoops tracked on a global stack.
 */
#include "platform/window/Wnd.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiQt.h"
#include "platform/window/ClientDC.h"
#include "platform/window/DeferredCall.h"
#include "platform/window/HandleMap.h"
#include "platform/window/Icon.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndClassProc.h"
#include "platform/window/WndClasses.h"
#include "platform/window/WndHost.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsUi() {
    return CMessagePump::IsUiThread();
}

// Off the UI thread, queues the window call to it and says so; on the UI thread the caller runs it.
template <typename F>
bool QueuedToUi(HWND hwnd, F&& call) {
    // A null handle returns false so the caller goes on and fails on its own missing-host check
    // instead of posting a call for no window.
    if (hwnd == nullptr || IsUi()) {
        return false;
    }
    CMessagePump::PostCall(hwnd, std::forward<F>(call));
    return true;
}

// Example: a top-level style with only WS_BORDER lacks one of the two WS_CAPTION bits, so it gets
// Qt::Window|FramelessWindowHint; adding WS_EX_TOPMOST and an owner gives
// Window|WindowStaysOnTopHint|Dialog. Any WS_CHILD style ignores the rest and becomes a plain
// widget.
Qt::WindowFlags FlagsFor(DWORD style, DWORD exStyle, bool hasOwner) {
    if ((style & WS_CHILD) != 0) {
        return Qt::Widget;
    }
    Qt::WindowFlags flags = Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= Qt::FramelessWindowHint;
    }
    if ((exStyle & WS_EX_TOPMOST) != 0) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if ((exStyle & WS_EX_TOOLWINDOW) != 0) {
        // An owned window floats above its owner and stays out of the task list.
        flags |= Qt::Tool;
    } else if (hasOwner) {
        // As a dialog of the program's window group (see CWndHost::setVisible), which window managers keep
        // above the group's windows and out of the task list, and which every one of them, weston's X
        // window manager too, leaves where the program puts it.
        flags |= Qt::Dialog;
    }
    return flags;
}

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // A deferred PostNcDestroy must not run on an object that is being destroyed, so it is
    // cancelled first.
    CancelPostNcDestroy();
    const HWND hwnd = m_hWnd.exchange(nullptr);
    // If the handle now maps to another object (it was subclassed), that object owns the window
    // and it is left alone.
    if (hwnd == nullptr || CHandleMap::Object(hwnd) != this) {
        return;
    }
    // The object goes before its window: the window is torn down without telling this object
    // (it is half destroyed), while other objects in the tree still hear of it.
    CHandleMap::SetObject(hwnd, nullptr);
    // Off the UI thread the teardown is posted, and the host is looked up again by handle when the
    // task runs; if it no longer resolves to a CWndHost, nothing happens.
    if (!IsUi()) {
        CMessagePump::PostTask([hwnd] {
            if (auto* host = dynamic_cast<CWndHost*>(CHandleMap::Widget(hwnd))) {
                std::vector<CWnd*> destroyed;
                DestroyTree(host, destroyed);
                for (CWnd* w : destroyed) {
                    w->SchedulePostNcDestroy();
                }
            }
        });
        return;
    }
    if (auto* host = dynamic_cast<CWndHost*>(CHandleMap::Widget(hwnd))) {
        std::vector<CWnd*> destroyed;
        DestroyTree(host, destroyed);
        for (CWnd* w : destroyed) {
            w->SchedulePostNcDestroy();
        }
    }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    return CHandleMap::Object(hwnd);
}

CWndHost* CWnd::GetHost() const {
    return dynamic_cast<CWndHost*>(CHandleMap::Widget(m_hWnd.load()));
}

BOOL CWnd::IsWindow() const {
    return CHandleMap::Contains(m_hWnd.load());
}

// ---- creation and destruction

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* pParent, UINT nID) {
    return CreateEx(0, className, windowName, style, rect, pParent, nID);
}

// Runs only on the UI thread and only on an object with no window yet. A child style needs a
// parent with a host.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* pParent,
                    UINT nID) {
    if (!IsUi() || m_hWnd.load() != nullptr) {
        return FALSE;
    }
    CWndHost* parentHost = pParent != nullptr ? pParent->GetHost() : nullptr;
    if ((style & WS_CHILD) != 0 && parentHost == nullptr) {
        return FALSE;
    }
    // WS_VISIBLE is stripped so the window stays hidden through WM_CREATE and is shown at the end
    // through ShowWindow, which also sends WM_SHOWWINDOW.
    auto* host = new CWndHost(parentHost, FlagsFor(style, exStyle, parentHost != nullptr), className,
                              style & ~WS_VISIBLE, exStyle, nID);
    // The handle is registered and stored before any message is sent, so WM_CREATE handlers can
    // already use it.
    const HWND hwnd = CHandleMap::Add(this, host);
    host->SetHandle(hwnd);
    m_hWnd = hwnd;
    host->SetText(windowName == nullptr ? "" : windowName);
    // Inverted rectangles clamp to zero: {10,10,5,20} gives width 0 and height 10.
    host->setGeometry(rect.left, rect.top, std::max(0L, long(rect.right - rect.left)),
                      std::max(0L, long(rect.bottom - rect.top)));
    host->SetClassProc(CWndClasses::MakeProc(className));
    if ((style & WS_CHILD) != 0) {
        // A child stays hidden until shown, even when its parent is shown later.
        host->hide();
    }
    if ((style & WS_CHILD) == 0 && windowName != nullptr) {
        host->setWindowTitle(QString::fromUtf8(windowName));
    }
    OnAttached();
    // A WM_CREATE handler that returns -1 aborts creation: the window is torn down and the call
    // fails.
    if (SendMessage(WM_CREATE, 0, 0) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The bit is cleared first because EnableWindow returns early when the style already matches;
    // going through it blocks input and sends WM_ENABLE.
    if ((style & WS_DISABLED) != 0) {
        host->SetStyle(host->Style() & ~WS_DISABLED);
        EnableWindow(FALSE);
    }
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

// Recursive teardown of one host and everything under it, collecting the objects that should get
// PostNcDestroy afterwards.
void CWnd::DestroyTree(CWndHost* host, std::vector<CWnd*>& destroyed) {
    const HWND hwnd = host->Handle();
    if (hwnd == nullptr) {
        return;
    }
    if (::GetCapture() == hwnd) {
        ReleaseCapture();
    }
    if (CWnd* wnd = CHandleMap::Object(hwnd)) {
        // A window destroyed while its modal loop runs ends that loop with the result already
        // stored, so RunModalLoop returns.
        if (wnd->m_modalLoop != nullptr) {
            wnd->EndModalLoop(wnd->m_modalResult);
        }
        wnd->SendMessage(WM_DESTROY, 0, 0);
    }
    // Children (and owned top-level windows) go after their parent hears WM_DESTROY and before it
    // hears WM_NCDESTROY.
    std::vector<QPointer<CWndHost>> children;
    for (QObject* child : host->children()) {
        if (auto* childHost = dynamic_cast<CWndHost*>(child)) {
            children.emplace_back(childHost);
        }
    }
    for (auto& child : children) {
        if (!child.isNull()) {
            DestroyTree(child.data(), destroyed);
        }
    }
    CWnd* wnd = CHandleMap::Object(hwnd);
    if (wnd != nullptr) {
        wnd->SendMessage(WM_NCDESTROY, 0, 0);
        // Read again because a WM_NCDESTROY handler may have unmapped or replaced the object.
        wnd = CHandleMap::Object(hwnd);
    }
    // Timers and the handle entry go before Detach so nothing can reach this handle again.
    CMessagePump::KillTimers(hwnd);
    CHandleMap::Remove(hwnd);
    host->Detach();
    if (wnd != nullptr) {
        wnd->m_hWnd = nullptr;
    }
    // An object owned by the host is deleted later, not now; any other object gets PostNcDestroy
    // through the caller instead.
    if (std::unique_ptr<CWnd> owned = host->ReleaseObject()) {
        // The plain object of an unclaimed control goes with its window, once the current message
        // is done with it.
        CWnd* plain = owned.release();
        CDeferredCall::Schedule([plain] { delete plain; });
    } else if (wnd != nullptr) {
        destroyed.push_back(wnd);
    }
    host->hide();
    // deleteLater waits for the event loop, so code still on the stack of the current message can
    // touch the widget.
    host->deleteLater();
}

BOOL CWnd::DestroyWindow() {
    const HWND hwnd = m_hWnd.load();
    if (hwnd == nullptr) {
        return FALSE;
    }
    // Off the UI thread this reports TRUE before the window is actually gone.
    if (QueuedToUi(hwnd, [](CWnd& w) { w.DestroyWindow(); })) {
        return TRUE;
    }
    CWndHost* host = GetHost();
    // A handle whose host is gone is stale; it is only cleared.
    if (host == nullptr) {
        m_hWnd = nullptr;
        return FALSE;
    }
    std::vector<CWnd*> destroyed;
    DestroyTree(host, destroyed);
    for (CWnd* w : destroyed) {
        w->SchedulePostNcDestroy();
    }
    return TRUE;
}

void CWnd::SchedulePostNcDestroy() {
    // At most one PostNcDestroy is pending per object.
    if (m_pendingNcDestroy != nullptr) {
        return;
    }
    // The pointer is cleared before PostNcDestroy runs, since PostNcDestroy may delete the object.
    m_pendingNcDestroy = CDeferredCall::Schedule([this] {
        m_pendingNcDestroy = nullptr;
        PostNcDestroy();
    });
}

void CWnd::CancelPostNcDestroy() {
    if (m_pendingNcDestroy != nullptr) {
        m_pendingNcDestroy->Cancel();
        m_pendingNcDestroy = nullptr;
    }
}

// Takes over an existing window: the map is pointed at this object and the previous object loses
// its handle.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!IsUi() || m_hWnd.load() != nullptr) {
        return FALSE;
    }
    auto* host = dynamic_cast<CWndHost*>(CHandleMap::Widget(hwnd));
    if (host == nullptr || host->Handle() != hwnd) {
        return FALSE;
    }
    CWnd* previous = CHandleMap::Object(hwnd);
    if (previous != nullptr) {
        previous->m_hWnd = nullptr;
    }
    std::unique_ptr<CWnd> plain;
    // Only a plain object owned by the host is released for deletion; an object someone else
    // created is just unhooked.
    if (previous != nullptr && previous == host->OwnedObject()) {
        plain = host->ReleaseObject();
    }
    CHandleMap::SetObject(hwnd, this);
    m_hWnd = hwnd;
    PreSubclassWindow();
    OnAttached();
    if (plain) {
        // Not deleted here: the plain object may be on the stack of a message being handled.
        CWnd* old = plain.release();
        CDeferredCall::Schedule([old] { delete old; });
    }
    return TRUE;
}

// ---- timers

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    return ::SetTimer(m_hWnd.load(), nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd.load(), nIDEvent);
}

UINT CWnd::GetTimerInterval(UINT_PTR nIDEvent) const {
    return CMessagePump::TimerInterval(m_hWnd.load(), nIDEvent);
}

// ---- modal loop

namespace {
// The windows whose modal loops run now, outermost first (UI thread only).
std::vector<CWnd*> g_modalWindows;
} // namespace

// dwFlags is ignored. Returns -1 off the UI thread, without a window, or when a loop already runs
// on this object; otherwise blocks in a nested event loop until EndModalLoop and returns the
// stored result.
int CWnd::RunModalLoop(DWORD dwFlags) {
    (void)dwFlags;
    if (!IsUi() || m_hWnd.load() == nullptr || m_modalLoop != nullptr) {
        return -1;
    }
    m_continueModal = true;
    QEventLoop loop;
    m_modalLoop = &loop;
    g_modalWindows.push_back(this);
    loop.exec(QEventLoop::AllEvents);
    // Removed by value, not popped, since nested loops may be ended out of order.
    g_modalWindows.erase(std::find(g_modalWindows.begin(), g_modalWindows.end(), this));
    m_modalLoop = nullptr;
    return m_modalResult;
}

// Rejects every visible modal toolkit dialog, then ends the CWnd loops stacked above keep,
// innermost first. With the stack [A,B,C] and keep B, from is 2 and only C ends; with keep not
// found, all three end. Returns how many were ended.
int CWnd::EndModalLoopsInside(const CWnd* keep, int result) {
    if (!CMessagePump::IsUiThread()) {
        return 0;
    }
    int ended = 0;
    // Boxes of the toolkit run loops of their own (message boxes, the folder chooser).
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(widget);
        if (box != nullptr && box->isVisible() && box->isModal()) {
            box->reject();
            ++ended;
        }
    }
    const auto kept = std::find(g_modalWindows.begin(), g_modalWindows.end(), keep);
    const std::size_t from = kept == g_modalWindows.end() ? 0 : std::size_t(kept - g_modalWindows.begin()) + 1;
    for (std::size_t i = g_modalWindows.size(); i > from; --i) {
        CWnd* wnd = g_modalWindows[i - 1];
        if (wnd->m_continueModal || wnd->m_modalLoop != nullptr) {
            wnd->EndModalLoop(result);
            ++ended;
        }
    }
    return ended;
}

// The result and flag are stored even with no loop running; the loop exits only if one is running,
// and RunModalLoop returns m_modalResult.
void CWnd::EndModalLoop(int nResult) {
    m_modalResult = nResult;
    m_continueModal = false;
    if (m_modalLoop != nullptr) {
        m_modalLoop->exit(nResult);
    }
}

// ---- state and identity

CWnd* CWnd::GetParent() const {
    // Off the UI thread the parent comes from the handle-map state; on it, from the host that
    // CWndHost::Enclosing gives for the parent widget.
    if (!IsUi()) {
        return FromHandle(CHandleMap::GetState(m_hWnd.load()).parent);
    }
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return nullptr;
    }
    CWndHost* parent = CWndHost::Enclosing(host->parentWidget());
    return parent != nullptr ? parent->Object() : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    if (!IsUi()) {
        HWND hwnd = m_hWnd.load();
        // Off the UI thread the chain is followed up to 64 steps; the first handle without
        // WS_CHILD or without a parent is the answer, and null is returned past that depth.
        for (int depth = 0; hwnd != nullptr && depth < 64; ++depth) {
            const CHandleMap::State state = CHandleMap::GetState(hwnd);
            if ((state.style & WS_CHILD) == 0 || state.parent == nullptr) {
                return FromHandle(hwnd);
            }
            hwnd = state.parent;
        }
        return nullptr;
    }
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return nullptr;
    }
    // On the UI thread QWidget::window() gives the top-level widget, whose object is returned if
    // it is a CWndHost.
    auto* top = dynamic_cast<CWndHost*>(host->window());
    return top != nullptr ? top->Object() : nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!IsUi()) {
        return FromHandle(CHandleMap::FindChild(m_hWnd.load(), UINT(nID)));
    }
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return nullptr;
    }
    // Only direct children are searched, owned top-level windows are skipped, and the first id
    // match wins.
    for (QObject* child : host->children()) {
        auto* childHost = dynamic_cast<CWndHost*>(child);
        if (childHost != nullptr && childHost->Handle() != nullptr && !childHost->isWindow() &&
            int(childHost->ControlId()) == nID) {
            return childHost->Object();
        }
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    if (!IsUi()) {
        return int(CHandleMap::GetState(m_hWnd.load()).id);
    }
    CWndHost* host = GetHost();
    return host != nullptr ? int(host->ControlId()) : 0;
}

DWORD CWnd::GetStyle() const {
    if (!IsUi()) {
        return CHandleMap::GetState(m_hWnd.load()).style;
    }
    CWndHost* host = GetHost();
    return host != nullptr ? host->Style() : 0;
}

DWORD CWnd::GetExStyle() const {
    if (!IsUi()) {
        return CHandleMap::GetState(m_hWnd.load()).exStyle;
    }
    CWndHost* host = GetHost();
    return host != nullptr ? host->ExStyle() : 0;
}

// nFlags is ignored. Returns FALSE when no bit changes, e.g. when removing a bit that is already
// clear.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT nFlags) {
    (void)nFlags;
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return FALSE;
    }
    const DWORD old = host->Style();
    const DWORD updated = (old & ~remove) | add;
    if (updated == old) {
        return FALSE;
    }
    host->SetStyle(updated);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    const HWND hwnd = m_hWnd.load();
    // Off the UI thread the call is queued and TRUE is reported whatever the prior state.
    if (QueuedToUi(hwnd, [nCmdShow](CWnd& w) { w.ShowWindow(nCmdShow); })) {
        return TRUE;
    }
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return FALSE;
    }
    // The prior visibility is the WS_VISIBLE bit, not QWidget visibility, and it is what the call
    // returns.
    const bool wasVisible = (host->Style() & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE;
    // WM_SHOWWINDOW goes out only on a real change and before the widget changes.
    if (show != wasVisible) {
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    }
    switch (nCmdShow) {
    case SW_HIDE:
        host->SetStyle(host->Style() & ~WS_VISIBLE);
        host->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        host->SetStyle(host->Style() | WS_VISIBLE);
        // Only a top-level window can be minimized; a child given a minimize command is just
        // shown.
        if (host->isWindow()) {
            host->showMinimized();
        } else {
            host->show();
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        host->SetStyle(host->Style() | WS_VISIBLE);
        // Restoring a non-minimized window is a plain show.
        if (host->isWindow() && host->isMinimized()) {
            host->showNormal();
        } else {
            host->show();
        }
        break;
    default:
        host->SetStyle(host->Style() | WS_VISIBLE);
        host->show();
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    if (!IsUi()) {
        return CHandleMap::GetState(m_hWnd.load()).visible ? TRUE : FALSE;
    }
    CWndHost* host = GetHost();
    // QWidget::isVisible is false while an ancestor is hidden, even when this window has
    // WS_VISIBLE.
    return host != nullptr && host->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    const HWND hwnd = m_hWnd.load();
    // Off the UI thread the call is queued and FALSE is reported.
    if (QueuedToUi(hwnd, [bEnable](CWnd& w) { w.EnableWindow(bEnable); })) {
        return FALSE;
    }
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (host->Style() & WS_DISABLED) != 0;
    const bool disable = bEnable == FALSE;
    // No change means no message; the return is still the previous disabled state.
    if (wasDisabled == disable) {
        return wasDisabled ? TRUE : FALSE;
    }
    host->SetStyle(disable ? (host->Style() | WS_DISABLED) : (host->Style() & ~WS_DISABLED));
    // Top-level windows are blocked through SetInputBlocked rather than QWidget::setEnabled;
    // children are disabled directly.
    if (host->isWindow()) {
        host->SetInputBlocked(disable);
    } else {
        host->setEnabled(!disable);
    }
    if (disable && ::GetCapture() != nullptr && ::GetCapture() == hwnd) {
        ReleaseCapture();
    }
    SendMessage(WM_ENABLE, disable ? FALSE : TRUE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    if (!IsUi()) {
        const HWND hwnd = m_hWnd.load();
        // A handle that is no longer mapped counts as disabled.
        return CHandleMap::Contains(hwnd) && (CHandleMap::GetState(hwnd).style & WS_DISABLED) == 0 ? TRUE : FALSE;
    }
    CWndHost* host = GetHost();
    return host != nullptr && (host->Style() & WS_DISABLED) == 0 ? TRUE : FALSE;
}

void CWnd::SetWindowText(LPCTSTR text) {
    const HWND hwnd = m_hWnd.load();
    if (hwnd == nullptr) {
        return;
    }
    if (!IsUi()) {
        // The text is copied because the caller's pointer may not outlive the posted call.
        std::string copy = text == nullptr ? "" : text;
        CMessagePump::PostCall(hwnd, [copy](CWnd& w) { w.SetWindowText(copy.c_str()); });
        return;
    }
    // Sent as WM_SETTEXT so window handlers see and can handle the change; null becomes an empty
    // string.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text == nullptr ? "" : text));
}

// bBigIcon is ignored; the icon goes on the top-level window, and on the application too when this
// is the main window. Returns the handle stored before.
HICON CWnd::SetIcon(HICON hIcon, BOOL /*bBigIcon*/) {
    CWndHost* host = GetHost();
    if (host == nullptr || !IsUi()) {
        return nullptr;
    }
    const HICON old = std::exchange(m_icon, hIcon);
    const QIcon icon = IconImage(hIcon);
    host->window()->setWindowIcon(icon);
    if (AfxGetMainWnd() == this) {
        QApplication::setWindowIcon(icon);
    }
    return old;
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
    if (buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    // The buffer is an empty string on every early return, including off the UI thread.
    buffer[0] = '\0';
    if (!IsUi()) {
        return 0;
    }
    return int(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& text) const {
    const int length = GetWindowTextLength();
    if (length <= 0) {
        text.Empty();
        return;
    }
    // For length 5 the buffer holds 5 characters plus the terminator, so 6 is passed as the count;
    // ReleaseBuffer trims to what WM_GETTEXT actually wrote.
    char* buffer = text.GetBufferSetLength(length);
    const int got = GetWindowText(buffer, length + 1);
    text.ReleaseBuffer(got);
}

int CWnd::GetWindowTextLength() const {
    if (!IsUi()) {
        return 0;
    }
    return int(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH, 0, 0));
}

void CWnd::SetDlgItemText(int nID, LPCTSTR text) {
    if (CWnd* item = GetDlgItem(nID)) {
        item->SetWindowText(text);
    }
}

int CWnd::GetDlgItemText(int nID, CString& text) const {
    text.Empty();
    CWnd* item = GetDlgItem(nID);
    if (item == nullptr) {
        return 0;
    }
    item->GetWindowText(text);
    return text.GetLength();
}

// Only spaces count as blanks. Unsigned accepts 0..4294967295; signed accepts
// -2147483648..2147483647. Example: " -12 " with bSigned gives value 12, negative, and returns
// 4294967284, which is -12 as an int. Without bSigned a sign is not skipped, so "+5" fails.
UINT CWnd::GetDlgItemInt(int nID, BOOL* pTranslated, BOOL bSigned) const {
    if (pTranslated != nullptr) {
        *pTranslated = FALSE;
    }
    CString text;
    if (GetDlgItem(nID) == nullptr) {
        return 0;
    }
    GetDlgItemText(nID, text);
    // Leading and trailing blanks are allowed; anything else but digits (and one sign) fails.
    const char* p = text.GetString();
    while (*p == ' ') {
        ++p;
    }
    bool negative = false;
    if (bSigned && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return 0;
    }
    unsigned long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + unsigned(*p - '0');
        // Checked on every digit, so a long run of digits fails before the 64-bit value can
        // overflow.
        if (value > 0xFFFFFFFFULL) {
            return 0;
        }
        ++p;
    }
    while (*p == ' ') {
        ++p;
    }
    if (*p != '\0') {
        return 0;
    }
    if (bSigned && value > (negative ? 0x80000000ULL : 0x7FFFFFFFULL)) {
        return 0;
    }
    if (pTranslated != nullptr) {
        *pTranslated = TRUE;
    }
    return negative ? UINT(0U - UINT(value)) : UINT(value);
}

// ---- geometry

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint) {
    // Moves never change z-order or activation; bRepaint FALSE adds SWP_NOREDRAW.
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL bRepaint) {
    if (rect != nullptr) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, bRepaint);
    }
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    const HWND hwnd = m_hWnd.load();
    // Null means HWND_TOP. The special HWND constants arrive disguised as CWnd pointers and are
    // passed through without dereferencing; any other pointer gives its handle.
    const HWND after = pWndInsertAfter == nullptr ? HWND_TOP
                       : (pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_TOPMOST) ||
                          pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_NOTOPMOST) ||
                          pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_BOTTOM))
                           ? reinterpret_cast<HWND>(const_cast<CWnd*>(pWndInsertAfter))
                           : pWndInsertAfter->m_hWnd.load();
    return ::SetWindowPos(hwnd, after, x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd.load(), rect);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd.load(), rect);
}

void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd.load(), point);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd.load(), point);
}

// Only the top-left corner is converted, then every edge shifts by the same offset. With client
// origin at (100,200), (110,220)-(150,260) becomes (10,20)-(50,60).
void CWnd::ScreenToClient(LPRECT rect) const {
    if (rect == nullptr) {
        return;
    }
    POINT topLeft{rect->left, rect->top};
    ::ScreenToClient(m_hWnd.load(), &topLeft);
    const LONG dx = topLeft.x - rect->left;
    const LONG dy = topLeft.y - rect->top;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CWndHost* host = GetHost();
    if (host == nullptr || !IsUi()) {
        return;
    }
    RECT mine{};
    GetWindowRect(&mine);
    const int width = mine.right - mine.left;
    const int height = mine.bottom - mine.top;
    CWnd* owner = pAlternateOwner != nullptr ? pAlternateOwner : GetParent();
    RECT area{};
    // Centres on a visible owner's window rectangle, otherwise on the available area of the host's
    // screen, or of the primary screen.
    if (owner != nullptr && owner->IsWindowVisible()) {
        owner->GetWindowRect(&area);
    } else {
        QScreen* screen = host->screen() != nullptr ? host->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        const QRect available = screen->availableGeometry();
        // QRect right() and bottom() are inclusive, hence the +1 to get exclusive edges.
        area = RECT{available.left(), available.top(), available.right() + 1, available.bottom() + 1};
    }
    // Example: an area from 0 to 1920 and a width of 800 give x = 560.
    int x = area.left + ((area.right - area.left) - width) / 2;
    int y = area.top + ((area.bottom - area.top) - height) / 2;
    if (host->isWindow()) {
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // A child is positioned in its parent's client coordinates, so the screen point is converted.
    POINT topLeft{x, y};
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(&topLeft);
    }
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() {
    CWndHost* host = GetHost();
    if (host != nullptr && IsUi()) {
        host->raise();
        // Raised first, then topmost windows are raised again so they stay above it.
        CWndHost::RaiseTopmost();
    }
}

BOOL CWnd::SetForegroundWindow() {
    CWndHost* host = GetHost();
    if (host == nullptr || !IsUi()) {
        return FALSE;
    }
    // Acts on the top-level window; activation is requested only when it is not already active.
    QWidget* top = host->window();
    top->raise();
    CWndHost::RaiseTopmost();
    if (!top->isActiveWindow()) {
        top->activateWindow();
    }
    return TRUE;
}

// ---- painting

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd.load(), nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL bErase) {
    ::InvalidateRect(m_hWnd.load(), rect, bErase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd.load());
}

BOOL CWnd::RedrawWindow(LPCRECT rectUpdate, void* rgnUpdate, UINT flags) {
    (void)rgnUpdate;
    const HWND hwnd = m_hWnd.load();
    if (hwnd == nullptr) {
        return FALSE;
    }
    if ((flags & RDW_INVALIDATE) != 0) {
        ::InvalidateRect(hwnd, rectUpdate, (flags & RDW_ERASE) != 0);
    }
    if ((flags & RDW_UPDATENOW) != 0) {
        ::UpdateWindow(hwnd);
    }
    return TRUE;
}

// ---- fonts and contexts

CFont* CWnd::GetFont() const {
    // The font comes from WM_GETFONT; off the UI thread there is none.
    if (!IsUi()) {
        return nullptr;
    }
    const auto font = reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT, 0, 0));
    return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

CDC* CWnd::GetDC() {
    // Each call allocates a new context that must go back through ReleaseDC, which deletes it.
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC) {
    delete pDC;
    return pDC != nullptr ? 1 : 0;
}

// ---- parent, shape

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    // Returns the old parent, or null when the move is refused: off the UI thread, without a host,
    // or for a child style with no new parent host.
    CWndHost* host = GetHost();
    if (host == nullptr || !IsUi()) {
        return nullptr;
    }
    CWnd* old = GetParent();
    CWndHost* parentHost = pWndNewParent != nullptr ? pWndNewParent->GetHost() : nullptr;
    const DWORD style = host->Style();
    if ((style & WS_CHILD) != 0 && parentHost == nullptr) {
        return nullptr;
    }
    // The position is taken before reparenting and put back after it; the window flags are
    // recomputed because owner status changes them for top-level windows.
    const QPoint place = host->isWindow() ? host->pos() : host->geometry().topLeft();
    host->setParent(parentHost, FlagsFor(style, host->ExStyle(), parentHost != nullptr));
    host->move(place);
    host->UpdateFullScreen();
    host->Publish();
    // QWidget::setParent hides the widget, so a window with WS_VISIBLE is shown again.
    if ((style & WS_VISIBLE) != 0) {
        host->show();
    }
    return old;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    CWndHost* mine = GetHost();
    CWndHost* other = pWnd != nullptr ? pWnd->GetHost() : nullptr;
    if (mine == nullptr || other == nullptr || other == mine) {
        return FALSE;
    }
    // Walks up from the other window until a top-level widget; an owned top-level window is
    // therefore never a child, but nested children at any depth are.
    for (QWidget* w = other; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (w->parentWidget() == mine) {
            return TRUE;
        }
    }
    return FALSE;
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) {
    return ::SetWindowRgn(m_hWnd.load(), hRgn, bRedraw);
}

namespace {

// A control takes part when it is registered, visible within its parent, has WS_VISIBLE and lacks
// WS_DISABLED.
bool TakesPart(CWndHost* host) {
    return host->Handle() != nullptr && host->isVisibleTo(host->parentWidget()) && (host->Style() & WS_VISIBLE) != 0 &&
           (host->Style() & WS_DISABLED) == 0;
}

// Depth-first in child order. It descends into visible containers even without WS_TABSTOP, so
// their controls join the order; owned top-level windows are skipped.
void CollectTabOrder(QWidget* parent, std::vector<CWndHost*>& out) {
    for (QObject* child : parent->children()) {
        auto* host = dynamic_cast<CWndHost*>(child);
        if (host == nullptr || host->isWindow() || host->Handle() == nullptr) {
            continue;
        }
        if ((host->Style() & WS_TABSTOP) != 0 && TakesPart(host)) {
            out.push_back(host);
        }
        if ((host->Style() & WS_VISIBLE) != 0) {
            CollectTabOrder(host, out);
        }
    }
}

} // namespace

// The group is searched among pWndCtl's parent's children, not this window's. Example: siblings
// [A(WS_GROUP), B, C, D(WS_GROUP), E] with ctl C give first 0, end 3, count 3, index 2; forward
// tries A then B, backward B then A. Returns pWndCtl when no other member takes part.
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    CWndHost* ctl = pWndCtl != nullptr ? pWndCtl->GetHost() : nullptr;
    if (ctl == nullptr || ctl->parentWidget() == nullptr) {
        return pWndCtl;
    }
    std::vector<CWndHost*> siblings;
    for (QObject* child : ctl->parentWidget()->children()) {
        auto* host = dynamic_cast<CWndHost*>(child);
        if (host != nullptr && !host->isWindow() && host->Handle() != nullptr) {
            siblings.push_back(host);
        }
    }
    const auto at = std::find(siblings.begin(), siblings.end(), ctl);
    if (at == siblings.end()) {
        return pWndCtl;
    }
    // The group runs from the last WS_GROUP control at or before ctl to just before the next one.
    std::size_t first = std::size_t(at - siblings.begin());
    // Stops at index 0 even when no sibling has WS_GROUP, so the group then starts at the first
    // sibling.
    while (first > 0 && (siblings[first]->Style() & WS_GROUP) == 0) {
        --first;
    }
    std::size_t end = std::size_t(at - siblings.begin()) + 1;
    while (end < siblings.size() && (siblings[end]->Style() & WS_GROUP) == 0) {
        ++end;
    }
    const std::size_t count = end - first;
    const std::size_t index = std::size_t(at - siblings.begin()) - first;
    for (std::size_t step = 1; step < count; ++step) {
        const std::size_t i = bPrevious ? (index + count - step) % count : (index + step) % count;
        CWndHost* candidate = siblings[first + i];
        if (TakesPart(candidate)) {
            return candidate->Object();
        }
    }
    return pWndCtl;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    CWndHost* host = GetHost();
    if (host == nullptr) {
        return nullptr;
    }
    std::vector<CWndHost*> order;
    CollectTabOrder(host, order);
    if (order.empty()) {
        return nullptr;
    }
    CWndHost* ctl = pWndCtl != nullptr ? pWndCtl->GetHost() : nullptr;
    const auto at = std::find(order.begin(), order.end(), ctl);
    // A control outside the order, or null, starts at the first item, or the last when going
    // backward.
    if (at == order.end()) {
        return (bPrevious ? order.back() : order.front())->Object();
    }
    const std::size_t index = std::size_t(at - order.begin());
    // Wraps at both ends: backward from index 0 gives the last item.
    const std::size_t next = bPrevious ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    return order[next]->Object();
}

// ---- focus and capture

CWnd* CWnd::SetFocus() {
    // Maps the handle ::SetFocus returns back to its object; null when that handle has no object.
    return FromHandle(::SetFocus(m_hWnd.load()));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd.load()));
}

CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
