#pragma once
// The display's own screen saver and power saving, as the X server runs them: suspended while the
// program wants the screen on (the MIT-SCREEN-SAVER suspension, which holds off the server's screen
// saver and its DPMS power saving together, and which the server lifts by itself should the program
// die). The user's timeouts are never changed. Without an X display nothing happens.

#include "platform/base/WinTypes.h"

constexpr UINT SPI_SETSCREENSAVEACTIVE = 0x0011;

// Only SPI_SETSCREENSAVEACTIVE: uiParam FALSE suspends the screen saver, TRUE lets it run again as the
// user set it up. FALSE when there is no X display to ask. UI thread.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni);
