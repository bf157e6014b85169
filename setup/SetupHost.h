#pragma once
// What the setup frame needs of the window that runs it (the main window), beyond being its parent.
// The frame asks for the connection at every use, because the connection may end while the frame
// is open; it tells the host which of its windows the recorder client may address.

#include "platform/base/WinTypes.h"
class CDvrClient;

// The windows of the setup that the main window posts to: the frame, and the page that takes the
// recorder's clock.
enum class SetupWindow {
    Frame,
    TimePage,
};

class ISetupHost {
public:
    virtual ~ISetupHost() = default;

    // The connection object while there is one, else null.
    virtual CDvrClient* GetClient() = 0;
    // A window of the setup that the main window posts to got its handle, or lost it (null). Posts to
    // a window that is not registered are dropped.
    virtual void SetSetupWindow(SetupWindow which, HWND hwnd) = 0;
};
