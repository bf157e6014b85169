#include "app/ClientReportRoutes.h"

#include "protocol/ClientMessages.h"

namespace {

WindowPost Close(ClientWindow target) {
    return {target, kMsgClose, 0, 0};
}

WindowPost ToMain(UINT message, WPARAM wParam = 0) {
    return {ClientWindow::MainWindow, message, wParam, 0};
}

WindowPost ToFirmware(UINT message, WPARAM wParam = 0) {
    return {ClientWindow::FirmwareDialog, message, wParam, 0};
}

// A search frame kept open learns which of its two uses the account lost: 1 playback, 2 backup.
std::vector<WindowPost> RightsChangedPosts(WPARAM rights) {
    std::vector<WindowPost> posts;
    if ((rights & kReportRightSetup) == 0) {
        posts.push_back(Close(ClientWindow::SetupFrame));
    }
    const bool playback = (rights & kReportRightPlayback) != 0;
    const bool backup = (rights & kReportRightBackup) != 0;
    if (!playback && !backup) {
        posts.push_back(Close(ClientWindow::SearchFrame));
    } else {
        posts.push_back(
            {ClientWindow::SearchFrame, WM_KELO_RIGHTS_CHANGED, WPARAM(!playback ? 1 : (!backup ? 2 : 0)), 0});
    }
    return posts;
}

// The keypad and the dome menu pad work only through the PTZ dialog: they close with it. The main
// window leaves the keypad's mode first.
std::vector<WindowPost> PtzClosedPosts(WPARAM keypadMode) {
    std::vector<WindowPost> posts;
    if (keypadMode != 0) {
        posts.push_back(ToMain(WM_KELO_PTZ_KEYPAD, 3));
    }
    posts.push_back(Close(ClientWindow::PtzKeypad));
    posts.push_back(Close(ClientWindow::PtzMenu));
    posts.push_back(Close(ClientWindow::PtzDialog));
    return posts;
}

} // namespace

std::vector<WindowPost> RouteClientReport(ClientReport report, WPARAM wParam, LPARAM lParam) {
    switch (report) {
    case ClientReport::ConnectionEnding:
        // The frames and the backup popup live on the connection.
        if (wParam != 0) {
            return {Close(ClientWindow::BackupPopup), Close(ClientWindow::SearchFrame),
                    Close(ClientWindow::SetupFrame)};
        }
        return {Close(ClientWindow::SearchFrame), Close(ClientWindow::SetupFrame)};
    case ClientReport::ConnectionEnded:
        return {Close(ClientWindow::FirmwareDialog), Close(ClientWindow::PtzKeypad), Close(ClientWindow::PtzMenu),
                Close(ClientWindow::PtzDialog)};
    case ClientReport::LiveStopped:
        // The keypad and the dome menu pad steer a live camera.
        return {Close(ClientWindow::PtzKeypad), Close(ClientWindow::PtzMenu)};
    case ClientReport::PtzClosed:
        return PtzClosedPosts(wParam);
    case ClientReport::PtzAvailability:
        return {{ClientWindow::PtzDialog, WM_KELO_PTZ_AVAILABILITY, wParam, lParam}};
    case ClientReport::PtzRightLost:
        // The pads, the keypad and the main window's PTZ state: the main window closes them all.
        return {ToMain(WM_KELO_PTZ_RIGHT_LOST, wParam)};
    case ClientReport::RightsChanged:
        return RightsChangedPosts(wParam);
    case ClientReport::SetupRecordAnswered:
        return {ToMain(WM_KELO_SETUP_READY)};
    case ClientReport::SetupReset:
        // The record the frame edits is no longer the recorder's.
        return {Close(ClientWindow::SetupFrame)};
    case ClientReport::RecorderTime:
        return {{ClientWindow::SetupPage, WM_KELO_DVR_TIME, wParam, 0}};
    case ClientReport::PlaybackStarted:
        return {ToMain(WM_KELO_PLAY_STARTED)};
    case ClientReport::BackupSize:
        return {{ClientWindow::SearchFrame, WM_KELO_BACKUP_SIZE, wParam, 0}};
    case ClientReport::BackupSizeUnanswered:
        return {{ClientWindow::SearchFrame, WM_KELO_BACKUP_SIZE_UNANSWERED, 0, 0}};
    case ClientReport::BackupStarted:
        return {ToMain(WM_KELO_BACKUP_CREATE, wParam)};
    case ClientReport::BackupProgress:
        return {ToMain(WM_KELO_BACKUP_PROGRESS, wParam)};
    case ClientReport::BackupEnded:
        return {ToMain(WM_KELO_BACKUP_CLOSE)};
    case ClientReport::TalkAccepted:
        return {ToMain(WM_KELO_MIKE_START)};
    case ClientReport::TalkRefused:
        return {ToMain(WM_KELO_MIKE_STOP)};
    case ClientReport::FirmwareAccepted:
        return {ToFirmware(WM_KELO_FW_UPDATE_ACK)};
    case ClientReport::FirmwareRefused:
        return {ToFirmware(WM_KELO_FW_UPDATE_NACK, wParam)};
    case ClientReport::FirmwareUnanswered:
        return {ToFirmware(WM_KELO_FW_UPDATE_UNANSWERED)};
    case ClientReport::FirmwareReceived:
        return {ToFirmware(WM_KELO_FW_DATA_RX_DONE)};
    case ClientReport::FirmwareReceiveFailed:
        return {ToFirmware(WM_KELO_FW_DATA_RX_FAIL, wParam)};
    case ClientReport::FirmwareDone:
        return {ToFirmware(WM_KELO_FW_UPDATE_DONE)};
    case ClientReport::FirmwareFailed:
        return {ToFirmware(WM_KELO_FW_UPDATE_FAIL, wParam)};
    }
    return {};
}
