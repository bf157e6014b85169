#include "platform/window/GroupDialogTarget.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <X11/Xlib.h>

QWindow* GroupDialogTarget() {
    static QPointer<QWindow> root;
    if (root.isNull() && qGuiApp != nullptr) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* display = x11 != nullptr ? x11->display() : nullptr;
        if (display != nullptr) {
            root = QWindow::fromWinId(WId(DefaultRootWindow(display)));
            static_cast<QObject*>(root.data())->setParent(qGuiApp);
        }
    }
    return root.data();
}
