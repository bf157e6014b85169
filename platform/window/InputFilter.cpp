/*
 * Installs one filter for the whole application that looks only at mouse, wheel, key,
 * shortcut-override, context-menu and touch events. When such an event goes to a widget whose
 * top-level window is a CWndHost, a button press is first reported to that host, and the event is
 * then swallowed for as long as the host reports its input blocked. Every other event passes
 * through untouched.
 */
#include "platform/window/InputFilter.h"

#include "platform/window/WndHost.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

void CInputFilter::Install() {
    // One filter at most: it is parented to the application, and the QPointer clears itself if the
    // filter is destroyed, which lets a later call install a new one.
    static QPointer<CInputFilter> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !installed.isNull()) {
        return;
    }
    installed = new CInputFilter(app);
    app->installEventFilter(installed.data());
}

bool CInputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    auto* top = dynamic_cast<CWndHost*>(widget->window());
    if (top == nullptr) {
        return false;
    }
    // The press is reported before the block check, so the host learns of presses even while its
    // input is blocked.
    if (event->type() == QEvent::MouseButtonPress) {
        top->FollowPlaceOfPress(*widget, *static_cast<QMouseEvent*>(event));
    }
    if (!top->InputBlocked()) {
        return false;
    }
    event->accept();
    return true;
}
