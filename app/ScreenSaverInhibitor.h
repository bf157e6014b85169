#pragma once
// Keeps the screen saver and the display's power saving from starting while the program runs, both
// ways a Linux desktop runs them: through the desktop's screen-saver service on the session bus, and
// in the X server itself (its screen saver and DPMS, for plain X sessions, xscreensaver and kiosks).
// The user's own settings are untouched: the inhibition ends when released, or with the process.
// What is not there (no session bus, no such service, no X display) is skipped.

#include "platform/base/WinTypes.h"

class CScreenSaverInhibitor {
public:
    CScreenSaverInhibitor() = default;
    ~CScreenSaverInhibitor() { Release(); }
    CScreenSaverInhibitor(const CScreenSaverInhibitor&) = delete;
    CScreenSaverInhibitor& operator=(const CScreenSaverInhibitor&) = delete;

    // True when the session bus service or the X server took the request.
    bool Inhibit(const char* application, const char* reason);
    void Release();

private:
    DWORD m_cookie = 0;
    bool m_active = false; // the session bus service holds the cookie
    bool m_xSuspended = false;
};
