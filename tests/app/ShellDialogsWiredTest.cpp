// The PTZ pads and the firmware upgrade in the program, against the recorder simulator: opened by the
// main window's buttons, their presses and uploads reach the recorder through the main window and
// the client.
#include "app/FwUpgradeDlg.h"
#include "app/PtzControlDlg.h"
#include "app/PtzKeypadDlg.h"
#include "app/PtzMenuDlg.h"
#include "protocol/ByteOrder.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "tests/app/WiredFixture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

using namespace wiredtest;

namespace {

class ShellDialogsWired : public WiredFixture {
protected:
    int SimCount(const std::string& text) const {
        const std::string log = sim.Log();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++n;
        }
        return n;
    }
    bool SimCountReaches(const std::string& text, int count) {
        return WaitUntil([&] { return SimCount(text) >= count; }, 30000);
    }
};

TEST_F(ShellDialogsWired, PadPressesAndKeypadNumbersReachTheRecorder) {
    Connect();
    Click(IDC_PAN);
    CPtzControlDlg* pad = FindWindowOf<CPtzControlDlg>();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(SimSaw("recv PTZ_CHANNEL_REQ"));
    // The recorder's answer lets the arrows move the camera.
    ASSERT_TRUE(WaitUntil([&] { return pad->m_btnUp.IsWindowEnabled() != FALSE; }));

    MouseClick(pad->m_btnUp);
    EXPECT_TRUE(SimCountReaches("recv PTZ_MOVE_REQ len=4", 1));
    EXPECT_TRUE(SimCountReaches("recv PTZ_MOVE_STOP", 1)); // the release stops it

    // The centre button opens the keypad; a called preset goes out as a move request.
    MouseClick(pad->m_btnCentrePan);
    CPtzKeypadDlg* keypad = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (keypad = FindWindowOf<CPtzKeypadDlg>()) != nullptr; }));
    MouseClick(keypad->m_btnDigit[1]);
    MouseClick(keypad->m_btnOk);
    EXPECT_TRUE(SimCountReaches("recv PTZ_MOVE_REQ len=4", 2));

    // The dome menu: the keypad's Dome opens the menu pad, which blocks split changes until its X.
    MouseClick(keypad->m_btnDome);
    EXPECT_TRUE(SimCountReaches("recv PTZ_MOVE_REQ len=4", 3));
    CPtzMenuDlg* menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = FindWindowOf<CPtzMenuDlg>()) != nullptr; }));
    EXPECT_TRUE(main->IsPtzMenuActive());
    MouseClick(menu->m_btnClose);
    EXPECT_TRUE(SimCountReaches("recv PTZ_MOVE_REQ len=4", 4));
    EXPECT_TRUE(WaitUntil([&] { return !main->IsPtzMenuActive(); }));

    // Pan again leaves PTZ: every pad goes.
    Click(IDC_PAN);
    EXPECT_TRUE(WaitUntil([&] { return FindWindowOf<CPtzControlDlg>() == nullptr; }));
    EXPECT_EQ(FindWindowOf<CPtzKeypadDlg>(), nullptr);
}

TEST_F(ShellDialogsWired, FirmUpOffersTheImageUploadsItAndOffersARestart) {
    Connect();
    // A kernel image newer than any part the simulator reports.
    std::string image(9000, '\x33');
    std::memset(image.data(), 0, 64);
    WriteBE32(reinterpret_cast<BYTE*>(image.data()) + 8, 0xF0000000);
    std::memcpy(image.data() + 32, "KERNEL", 6);
    AppTestEnv::WriteBytes(fs::path(MapWindowsPath(main->GetLocation())) / "Upgrade" / "kernel.bin", image);

    // Notice boxes in turn: the offer of the image is accepted, the offer to restart declined.
    std::vector<HWND> boxes;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        CMsgBoxDlg* box = FindModal<CMsgBoxDlg>();
        if (box != nullptr && std::find(boxes.begin(), boxes.end(), box->GetSafeHwnd()) == boxes.end()) {
            boxes.push_back(box->GetSafeHwnd());
            box->EndDialog(boxes.size() == 1 ? IDOK : IDCANCEL);
        }
    });
    answer.start();
    std::string rowText;
    ModalScript upgrade;
    upgrade.Expect<CFwUpgradeDlg>([&](CFwUpgradeDlg& dlg) {
        MouseClick(dlg.m_btnStart);
        WaitUntil([&] { return dlg.FinishedCount() == 1; }, 60000);
        CString text;
        dlg.m_rowStatus[1].GetWindowText(text);
        rowText = text.Str();
        MouseClick(dlg.m_btnClose);
    });
    Click(IDC_FIRMUP);
    ASSERT_TRUE(WaitUntil([&] { return upgrade.Done() && boxes.size() == 2; }, 90000));
    EXPECT_EQ(rowText, "Done");
    EXPECT_TRUE(SimSaw("recv FW_DATA len=8000\n"));
    EXPECT_TRUE(SimSaw("recv FW_DATA len=1000 last"));
    EXPECT_TRUE(WaitUntil([&] { return FindWindowOf<CFwUpgradeDlg>() == nullptr; }));
}

} // namespace

namespace {

// What the operator sees of the firmware dialog: each row's status, the buttons and the ticks.
struct FirmwareFace {
    std::vector<std::string> rows;
    bool startShown = false, startEnabled = false, stopShown = false, closeEnabled = false;
    std::vector<int> ticks;
    int finished = 0;
    bool operator==(const FirmwareFace&) const = default;
};

FirmwareFace FaceOf(CFwUpgradeDlg& dlg) {
    FirmwareFace face;
    for (int row = 0; row < 6; ++row) {
        CString text;
        dlg.m_rowStatus[std::size_t(row)].GetWindowText(text);
        face.rows.push_back(text.Str());
        face.ticks.push_back(dlg.m_check[std::size_t(row)].GetCheck());
    }
    face.startShown = dlg.m_btnStart.IsWindowVisible() != FALSE;
    face.startEnabled = dlg.m_btnStart.IsWindowEnabled() != FALSE;
    face.stopShown = dlg.m_btnStop.IsWindowVisible() != FALSE;
    face.closeEnabled = dlg.m_btnClose.IsWindowEnabled() != FALSE;
    face.finished = dlg.FinishedCount();
    return face;
}

void PrintTo(const FirmwareFace& f, std::ostream* os) {
    *os << "rows";
    for (const std::string& r : f.rows) {
        *os << " '" << r << "'";
    }
    *os << " start " << f.startShown << f.startEnabled << " stop " << f.stopShown << " close " << f.closeEnabled
        << " finished " << f.finished;
}

} // namespace

// The recorder's word on an upgrade nobody started (its own, or a late one of an earlier attempt):
// with an image ticked and Start not pressed, it uploads nothing and changes nothing the operator sees.
TEST_F(ShellDialogsWired, FirmUpHeedsNoUpgradeEndItDidNotStart) {
    kelotest::TempDir dir;
    const std::string control = dir / "control";
    Connect({"--control", control});
    std::string image(9000, '\x33');
    std::memset(image.data(), 0, 64);
    WriteBE32(reinterpret_cast<BYTE*>(image.data()) + 8, 0xF0000000);
    std::memcpy(image.data() + 32, "KERNEL", 6);
    AppTestEnv::WriteBytes(fs::path(MapWindowsPath(main->GetLocation())) / "Upgrade" / "kernel.bin", image);
    // Notice boxes: the offer of the image is accepted, any other is counted and closed.
    std::vector<HWND> boxes;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        CMsgBoxDlg* box = FindModal<CMsgBoxDlg>();
        if (box != nullptr && std::find(boxes.begin(), boxes.end(), box->GetSafeHwnd()) == boxes.end()) {
            boxes.push_back(box->GetSafeHwnd());
            box->EndDialog(boxes.size() == 1 ? IDOK : IDCANCEL);
        }
    });
    answer.start();

    FirmwareFace before;
    FirmwareFace after;
    ModalScript upgrade;
    upgrade.Expect<CFwUpgradeDlg>([&](CFwUpgradeDlg& dlg) {
        before = FaceOf(dlg);
        std::ofstream(control, std::ios::app) << "FW_UPDATE_FAIL 1\nFW_UPDATE_DONE\nFW_UPDATE_NACK 1\n"
                                                 "FW_DATA_RX_FAIL 1\nFW_DATA_RX_DONE\n"
                                                 "LIVE_CHANNEL_INFO 0x00FF00FF\n";
        // The channel information sent last shows that the client has read everything before it.
        WaitUntil([&] { return main->GetClient()->Live().GetAvailableMask() == 0x00FF; }, 60000);
        Drain(*main);
        after = FaceOf(dlg);
        MouseClick(dlg.m_btnClose);
    });
    Click(IDC_FIRMUP);
    ASSERT_TRUE(WaitUntil([&] { return upgrade.Done(); }, 90000));
    ASSERT_TRUE(SimSaw("sim: control LIVE_CHANNEL_INFO"));
    ASSERT_EQ(main->GetClient()->Live().GetAvailableMask(), 0x00FFu);
    EXPECT_EQ(std::count(before.ticks.begin(), before.ticks.end(), 1), 1) << "the image is offered ticked";
    EXPECT_EQ(after, before) << "the dialog changed on an upgrade end nobody started";
    EXPECT_EQ(boxes.size(), 1u) << "the operator was told of an upgrade nobody started";
    EXPECT_EQ(CountInLog("recv FW_UPDATE_REQ"), 0);
    EXPECT_EQ(CountInLog("recv FW_DATA"), 0);
}

// An announcement the recorder never answers ends at the deadline: the operator is told, the row
// says so and Close works; nothing is uploaded.
TEST_F(ShellDialogsWired, FirmUpToldWhenTheAnnouncementIsNeverAnswered) {
    clientTiming.answerDeadline = std::chrono::milliseconds(5000);
    clientTiming.answerLimit = std::chrono::milliseconds(5000);
    Connect({"--fault", "drop:FW_UPDATE_REQ"});
    std::string image(9000, '\x33');
    std::memset(image.data(), 0, 64);
    WriteBE32(reinterpret_cast<BYTE*>(image.data()) + 8, 0xF0000000);
    std::memcpy(image.data() + 32, "KERNEL", 6);
    AppTestEnv::WriteBytes(fs::path(MapWindowsPath(main->GetLocation())) / "Upgrade" / "kernel.bin", image);
    std::vector<std::string> told;
    std::vector<HWND> boxes;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        CMsgBoxDlg* box = FindModal<CMsgBoxDlg>();
        if (box != nullptr && std::find(boxes.begin(), boxes.end(), box->GetSafeHwnd()) == boxes.end()) {
            boxes.push_back(box->GetSafeHwnd());
            told.emplace_back(box->m_szLine[0]);
            box->EndDialog(told.size() == 1 ? IDOK : IDCANCEL); // the offer of the image is accepted
        }
    });
    answer.start();
    FirmwareFace after;
    ModalScript upgrade;
    upgrade.Expect<CFwUpgradeDlg>([&](CFwUpgradeDlg& dlg) {
        MouseClick(dlg.m_btnStart);
        WaitUntil([&] { return told.size() == 2; }, 120000);
        Drain(*main);
        after = FaceOf(dlg);
        MouseClick(dlg.m_btnClose);
    });
    Click(IDC_FIRMUP);
    ASSERT_TRUE(WaitUntil([&] { return upgrade.Done(); }, 180000));
    ASSERT_EQ(told.size(), 2u) << "the operator is never told";
    EXPECT_EQ(told[1], LoadResString(IDS_THE_RECORDER_DID_NOT_ANSWER).GetString());
    EXPECT_EQ(std::count(after.rows.begin(), after.rows.end(), "Failed"), 1);
    EXPECT_TRUE(after.closeEnabled);
    EXPECT_EQ(CountInLog("recv FW_UPDATE_REQ"), 1);
    EXPECT_EQ(CountInLog("recv FW_DATA"), 0);
}
