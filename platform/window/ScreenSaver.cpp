/*
 * Turns the one settings call the program makes into the X screen-saver extension's suspension,
 * after checking the display has that extension.
 */
#include "platform/window/ScreenSaver.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni) {
    (void)pvParam;
    (void)fWinIni;
    if (uiAction != SPI_SETSCREENSAVEACTIVE || qGuiApp == nullptr) {
        return FALSE;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (display == nullptr || !XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        return FALSE;
    }
    // Suspend takes True to suspend, so uiParam FALSE becomes True; XFlush sends the request now,
    // since no reply follows to push it out.
    XScreenSaverSuspend(display, uiParam == FALSE ? True : False);
    XFlush(display);
    return TRUE;
}
