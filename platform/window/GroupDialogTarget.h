#pragma once
// The window an owned dialog is shown as transient for on X: the screen's root window, which makes it
// a dialog of the program's whole window group. Window managers keep such a dialog above the group's
// windows, and weston's X window manager leaves it where the program put it, where it would place a
// dialog of one window itself.

class QWindow;

// The root window as a Qt window (it goes with the application); null off X.
QWindow* GroupDialogTarget();

// True when the X window manager keeps a dialog above the one window it is transient for only, and a
// dialog of the group not at all: weston's, which raises any window the operator clicks over a group's
// dialog and then keeps the keyboard there. False off X, without a window manager and under others.
bool OnlyOwnerKeepsDialogAbove();
