#pragma once
// Which windows act on what the client reports, and how: the one table that turns a report into the
// messages the windows take (a window that closes on a report is posted WM_CLOSE and closes itself).
// A post to a window that is not open is dropped by the main window.

#include "app/ClientWindows.h"
#include "protocol/IClientHost.h"

#include <vector>

struct WindowPost {
    ClientWindow target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const WindowPost&) const = default;
};

// The posts for one report, in the order the windows take them.
std::vector<WindowPost> RouteClientReport(ClientReport report, WPARAM wParam, LPARAM lParam);
