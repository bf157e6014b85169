#pragma once
// The window an owned dialog is shown as transient for on X: the screen's root window, which makes it
// a dialog of the program's whole window group. Window managers keep such a dialog above the group's
// windows, and weston's X window manager leaves it where the program put it, where it would place a
// dialog of one window itself.

class QWindow;

// The root window as a Qt window (it goes with the application); null off X.
QWindow* GroupDialogTarget();
