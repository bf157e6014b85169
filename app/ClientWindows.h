#pragma once
// The windows the main window routes the client's reports and notices to.

// A post to a window that does not exist (any more) is dropped.
enum class ClientWindow {
    MainWindow,
    SearchFrame,    // the remote search frame
    SetupFrame,     // the remote setup frame
    SetupPage,      // the page open in the setup frame (the time page takes the recorder clock)
    FirmwareDialog, // the firmware upgrade dialog
    PtzDialog,      // dialog 111
    PtzKeypad,      // dialog 991
    PtzMenu,        // dialog 994
    BackupPopup,    // the backup progress popup
};
