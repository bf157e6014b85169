// Which windows act on what the client reports: the windows that live on the connection, the PTZ
// pads and the frames that rights take away close themselves; answers reach the window that waits.
#include "app/ClientReportRoutes.h"
#include "protocol/ClientMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the table: a report with the two values it arrives with, and every post
// RouteClientReport must return for it, in the order it must return them, since the test compares
// the two lists index by index.
struct RouteCase {
    const char* name;
    ClientReport report;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<WindowPost> posts;
};

// gtest finds this overload by argument-dependent lookup and prints a failing case by its name
// instead of dumping the struct's bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

// A close request carries no values: both parameters are 0.
WindowPost Close(ClientWindow w) {
    return {w, kMsgClose, 0, 0};
}

// All three right bits set; a RightsChanged report with this word keeps every right, so only the
// search frame is told, with 0.
constexpr WPARAM kAll = kReportRightSetup | kReportRightPlayback | kReportRightBackup;

// A wParam of 1 on ConnectionEnding puts the backup popup's close before the frames', and on
// PtzClosed puts the keypad message to the main window, with 3, before the three closes. For
// RightsChanged the search frame gets 0 when it keeps playback and backup, 1 without playback, 2
// without backup, and a close without both, while losing setup closes the setup frame first. Rows
// with values such as 4321, 60, 17 or 18 check that the value reaches the window unchanged.
const RouteCase kRoutes[] = {
    {"ConnectionEnding",
     ClientReport::ConnectionEnding,
     0,
     0,
     {Close(ClientWindow::SearchFrame), Close(ClientWindow::SetupFrame)}},
    {"ConnectionEndingInABackup",
     ClientReport::ConnectionEnding,
     1,
     0,
     {Close(ClientWindow::BackupPopup), Close(ClientWindow::SearchFrame), Close(ClientWindow::SetupFrame)}},
    {"ConnectionEnded",
     ClientReport::ConnectionEnded,
     0,
     0,
     {Close(ClientWindow::FirmwareDialog), Close(ClientWindow::PtzKeypad), Close(ClientWindow::PtzMenu),
      Close(ClientWindow::PtzDialog)}},
    {"LiveStopped", ClientReport::LiveStopped, 0, 0, {Close(ClientWindow::PtzKeypad), Close(ClientWindow::PtzMenu)}},
    {"PtzClosed",
     ClientReport::PtzClosed,
     0,
     0,
     {Close(ClientWindow::PtzKeypad), Close(ClientWindow::PtzMenu), Close(ClientWindow::PtzDialog)}},
    {"PtzClosedInKeypadMode",
     ClientReport::PtzClosed,
     1,
     0,
     {{ClientWindow::MainWindow, WM_KELO_PTZ_KEYPAD, 3, 0},
      Close(ClientWindow::PtzKeypad),
      Close(ClientWindow::PtzMenu),
      Close(ClientWindow::PtzDialog)}},
    {"PtzAvailability",
     ClientReport::PtzAvailability,
     2,
     1,
     {{ClientWindow::PtzDialog, WM_KELO_PTZ_AVAILABILITY, 2, 1}}},
    {"PtzRightLost", ClientReport::PtzRightLost, 1, 0, {{ClientWindow::MainWindow, WM_KELO_PTZ_RIGHT_LOST, 1, 0}}},
    {"AllRightsKept",
     ClientReport::RightsChanged,
     kAll,
     0,
     {{ClientWindow::SearchFrame, WM_KELO_RIGHTS_CHANGED, 0, 0}}},
    {"NoPlayback",
     ClientReport::RightsChanged,
     kReportRightSetup | kReportRightBackup,
     0,
     {{ClientWindow::SearchFrame, WM_KELO_RIGHTS_CHANGED, 1, 0}}},
    {"NoBackup",
     ClientReport::RightsChanged,
     kReportRightSetup | kReportRightPlayback,
     0,
     {{ClientWindow::SearchFrame, WM_KELO_RIGHTS_CHANGED, 2, 0}}},
    {"NeitherPlaybackNorBackup", ClientReport::RightsChanged, kReportRightSetup, 0, {Close(ClientWindow::SearchFrame)}},
    {"NoSetup",
     ClientReport::RightsChanged,
     kReportRightPlayback | kReportRightBackup,
     0,
     {Close(ClientWindow::SetupFrame), {ClientWindow::SearchFrame, WM_KELO_RIGHTS_CHANGED, 0, 0}}},
    {"NoRights",
     ClientReport::RightsChanged,
     0,
     0,
     {Close(ClientWindow::SetupFrame), Close(ClientWindow::SearchFrame)}},
    {"SetupReset", ClientReport::SetupReset, 0, 0, {Close(ClientWindow::SetupFrame)}},
    {"SetupRecordAnswered",
     ClientReport::SetupRecordAnswered,
     0,
     0,
     {{ClientWindow::MainWindow, WM_KELO_SETUP_READY, 0, 0}}},
    {"RecorderTime",
     ClientReport::RecorderTime,
     0x7000CAFE,
     0,
     {{ClientWindow::SetupPage, WM_KELO_DVR_TIME, 0x7000CAFE, 0}}},
    {"PlaybackStarted", ClientReport::PlaybackStarted, 0, 0, {{ClientWindow::MainWindow, WM_KELO_PLAY_STARTED, 0, 0}}},
    {"BackupSize", ClientReport::BackupSize, 4321, 0, {{ClientWindow::SearchFrame, WM_KELO_BACKUP_SIZE, 4321, 0}}},
    {"BackupSizeUnanswered",
     ClientReport::BackupSizeUnanswered,
     0,
     0,
     {{ClientWindow::SearchFrame, WM_KELO_BACKUP_SIZE_UNANSWERED, 0, 0}}},
    {"BackupStarted", ClientReport::BackupStarted, 100, 0, {{ClientWindow::MainWindow, WM_KELO_BACKUP_CREATE, 100, 0}}},
    {"BackupProgress",
     ClientReport::BackupProgress,
     60,
     0,
     {{ClientWindow::MainWindow, WM_KELO_BACKUP_PROGRESS, 60, 0}}},
    {"BackupEnded", ClientReport::BackupEnded, 0, 0, {{ClientWindow::MainWindow, WM_KELO_BACKUP_CLOSE, 0, 0}}},
    {"TalkAccepted", ClientReport::TalkAccepted, 0, 0, {{ClientWindow::MainWindow, WM_KELO_MIKE_START, 0, 0}}},
    {"TalkRefused", ClientReport::TalkRefused, 0, 0, {{ClientWindow::MainWindow, WM_KELO_MIKE_STOP, 0, 0}}},
    {"FirmwareAccepted",
     ClientReport::FirmwareAccepted,
     0,
     0,
     {{ClientWindow::FirmwareDialog, WM_KELO_FW_UPDATE_ACK, 0, 0}}},
    {"FirmwareRefused",
     ClientReport::FirmwareRefused,
     17,
     0,
     {{ClientWindow::FirmwareDialog, WM_KELO_FW_UPDATE_NACK, 17, 0}}},
    {"FirmwareUnanswered",
     ClientReport::FirmwareUnanswered,
     0,
     0,
     {{ClientWindow::FirmwareDialog, WM_KELO_FW_UPDATE_UNANSWERED, 0, 0}}},
    {"FirmwareReceived",
     ClientReport::FirmwareReceived,
     0,
     0,
     {{ClientWindow::FirmwareDialog, WM_KELO_FW_DATA_RX_DONE, 0, 0}}},
    {"FirmwareReceiveFailed",
     ClientReport::FirmwareReceiveFailed,
     18,
     0,
     {{ClientWindow::FirmwareDialog, WM_KELO_FW_DATA_RX_FAIL, 18, 0}}},
    {"FirmwareDone", ClientReport::FirmwareDone, 0, 0, {{ClientWindow::FirmwareDialog, WM_KELO_FW_UPDATE_DONE, 0, 0}}},
    {"FirmwareFailed",
     ClientReport::FirmwareFailed,
     1,
     0,
     {{ClientWindow::FirmwareDialog, WM_KELO_FW_UPDATE_FAIL, 1, 0}}},
};

// Empty fixture: each instance runs the one test below on one row of kRoutes.
class ClientReportRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ClientReportRoutes, TheWindowThatActsTakesItsMessage) {
    const RouteCase& c = GetParam();
    // The router is called directly with the row's values, and only the returned list is checked,
    // so no window has to exist.
    const std::vector<WindowPost> posts = RouteClientReport(c.report, c.wParam, c.lParam);
    // Asserted rather than expected: with a different count the loop below could index c.posts out
    // of range.
    ASSERT_EQ(posts.size(), c.posts.size());
    for (std::size_t i = 0; i < posts.size(); ++i) {
        // Each field is compared on its own, so a failure names which of target, message and
        // parameters differs, and the streamed index says which post.
        EXPECT_EQ(posts[i].target, c.posts[i].target) << "post " << i;
        EXPECT_EQ(posts[i].message, c.posts[i].message) << "post " << i;
        EXPECT_EQ(posts[i].wParam, c.posts[i].wParam) << "post " << i;
        EXPECT_EQ(posts[i].lParam, c.posts[i].lParam) << "post " << i;
    }
}

// Each test is named after its row; gtest needs these names to be unique and made of letters,
// digits and underscores, as every name in kRoutes is.
INSTANTIATE_TEST_SUITE_P(Reports, ClientReportRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

} // namespace
