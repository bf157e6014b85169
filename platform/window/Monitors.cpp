/*
 * Monitor queries and screen metrics are answered from Qt's list of screens. An HMONITOR is not a
 * pointer but the screen's 1-based position in QGuiApplication::screens(), so 0 means no monitor.
 * A handle names whatever screen sits at that position, so once screens are added or removed it
 * can point to a different screen. Lookups that find no screen fall back as the flags ask: to the
 * primary screen, to the nearest screen, or to null.
 */
#include "platform/window/Monitors.h"

#include "platform/base/FixedText.h"
#include "platform/window/HandleMap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdint>
#include <cstring>

namespace {

RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// For example, handle 2 gives screens[1], while handle 0 or a handle past the end of the list
// gives null.
QScreen* ScreenOf(HMONITOR monitor) {
    const auto index = reinterpret_cast<std::uintptr_t>(monitor);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index == 0 || index > std::uintptr_t(screens.size())) {
        return nullptr;
    }
    return screens[qsizetype(index - 1)];
}

HMONITOR HandleOf(QScreen* screen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const qsizetype index = screens.indexOf(screen);
    return index < 0 ? nullptr : reinterpret_cast<HMONITOR>(std::uintptr_t(index + 1));
}

HMONITOR Fallback(DWORD flags, const QPoint& point) {
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        return HandleOf(QGuiApplication::primaryScreen());
    }
    if (flags == MONITOR_DEFAULTTONEAREST) {
        QScreen* nearest = nullptr;
        long long best = -1;
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect g = screen->geometry();
            // This is the gap from the point to the screen's rectangle on each axis, and it is
            // zero when the point lies within that axis's range. QRect's right() is
            // left()+width()-1, so for a screen spanning 0..1919 and a point at x 2000, dx is 81.
            const long long dx = std::max({0, g.left() - point.x(), point.x() - g.right()});
            const long long dy = std::max({0, g.top() - point.y(), point.y() - g.bottom()});
            const long long distance = dx * dx + dy * dy;
            // The strict comparison keeps the first screen in list order when two screens are
            // equally near.
            if (best < 0 || distance < best) {
                best = distance;
                nearest = screen;
            }
        }
        return HandleOf(nearest);
    }
    return nullptr;
}

} // namespace

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
    // Only a null dc is supported; a missing callback or a missing application also gives FALSE.
    if (dc != nullptr || callback == nullptr || QGuiApplication::instance() == nullptr) {
        return FALSE;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        RECT bounds = ToRect(screens[i]->geometry());
        if (clip != nullptr) {
            // With a clip, the callback gets the overlap of the clip and the screen, and screens
            // outside the clip are skipped. Handles still use each screen's place in the full
            // list, so a skipped screen leaves a gap in the numbering.
            RECT part{std::max(bounds.left, clip->left), std::max(bounds.top, clip->top),
                      std::min(bounds.right, clip->right), std::min(bounds.bottom, clip->bottom)};
            if (part.left >= part.right || part.top >= part.bottom) {
                continue;
            }
            bounds = part;
        }
        // A callback that returns FALSE stops the enumeration, but the function still returns
        // TRUE.
        if (!callback(reinterpret_cast<HMONITOR>(std::uintptr_t(i + 1)), nullptr, &bounds, data)) {
            break;
        }
    }
    return TRUE;
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    QScreen* screen = ScreenOf(monitor);
    // The cbSize field must be exactly the size of one of the two structures; cbSize also decides
    // whether the device name is written.
    if (screen == nullptr || info == nullptr ||
        (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX))) {
        return FALSE;
    }
    info->rcMonitor = ToRect(screen->geometry());
    info->rcWork = ToRect(screen->availableGeometry());
    info->dwFlags = screen == QGuiApplication::primaryScreen() ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEX)) {
        auto* ex = reinterpret_cast<MONITORINFOEX*>(info);
        // Screens without a name (virtual displays) are named by their place, as displays are.
        QByteArray name = screen->name().toUtf8();
        if (name.isEmpty()) {
            // For example, an unnamed second screen gets the name "DISPLAY2".
            name = "DISPLAY" + QByteArray::number(QGuiApplication::screens().indexOf(screen) + 1);
        }
        CopyTextToField(ex->szDevice, name.constData());
    }
    return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    if (QGuiApplication::instance() == nullptr) {
        return nullptr;
    }
    const QPoint p(point.x, point.y);
    if (QScreen* screen = QGuiApplication::screenAt(p)) {
        return HandleOf(screen);
    }
    return Fallback(flags, p);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    QWidget* widget = CHandleMap::Widget(hwnd);
    if (widget == nullptr) {
        // Without a widget there is no point to measure from, so any flag other than
        // MONITOR_DEFAULTTONULL, nearest included, falls back to the primary screen.
        return Fallback(flags == MONITOR_DEFAULTTONULL ? MONITOR_DEFAULTTONULL : MONITOR_DEFAULTTOPRIMARY, QPoint());
    }
    // The screen under the widget's centre, in global coordinates, decides which monitor the
    // window is on.
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return MonitorFromPoint(POINT{centre.x(), centre.y()}, flags);
}

int GetSystemMetrics(int index) {
    if (QGuiApplication::instance() == nullptr) {
        return 0;
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    // Only the screen width, the screen height and the monitor count are answered; any other index
    // gives 0.
    switch (index) {
    case SM_CXSCREEN:
        return primary != nullptr ? primary->geometry().width() : 0;
    case SM_CYSCREEN:
        return primary != nullptr ? primary->geometry().height() : 0;
    case SM_CMONITORS:
        return int(QGuiApplication::screens().size());
    default:
        return 0;
    }
}
