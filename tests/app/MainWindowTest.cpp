// The main window on the offscreen platform without a recorder: start-up and shut-down, the
// face, notices, commands and the messages other threads send it.
#include "app/MsgBoxDlg.h"
#include "app/ProgressPopupDlg.h"
#include "platform/base/WindowsPath.h"
#include "protocol/ReasonCodes.h"
#include "res/ButtonStates.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "tests/app/MainWindowSupport.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using MainWindowTest = MainWindowFixture;

// Getters return fields the test sets; setters store what they were given; GetStartTime is fixed
// at 1000, so a seek to slider position 30 targets 1030.
class FakePlayer : public ILocalPlayer {
public:
    int GetMode() const override { return mode; }
    int GetPrevMode() const override { return prevMode; }
    void SetSeekState(int state) override { seekState = state; }
    DWORD GetStartTime() const override { return 1000; }
    void SetSeekTarget(DWORD seconds) override { target = seconds; }
    void SetChannelChange(BYTE changed) override { channelChange = changed; }
    // Every mode request is appended in order, so tests can check both which modes were set and
    // that ignored clicks set none.
    void SetMode(int m) override { setModes.push_back(m); }
    void Stop() override { calls->push_back("Stop"); }
    void Close() override { calls->push_back("Close"); }
    int mode = 1, prevMode = 1, seekState = 0;
    DWORD target = 0;
    BYTE channelChange = 0;
    std::vector<int> setModes;
    // Outlives the player, which the main window deletes.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

// done is flipped by the test to end the saver; Join runs the optional callback, so a test can
// observe the window's state at the moment it is joined.
class FakeSaver : public IStillImageSaver {
public:
    explicit FakeSaver(std::function<void()> onJoin = {}) : m_onJoin(std::move(onJoin)) {}
    bool IsDone() const override { return done.load(); }
    void Join() override {
        if (m_onJoin) {
            m_onJoin();
        }
    }
    // Atomic so that the test can set it while IsDone reads it, without a data race between
    // threads.
    std::atomic<bool> done{false};

private:
    std::function<void()> m_onJoin;
};

// Returns a CString, so the tooltip table can append " 1" or " 16" to it directly.
CString Res(UINT id) {
    CString t;
    LoadResString(t, id);
    return t;
}

TEST_F(MainWindowTest, StartsFromTheStartupFileAndLogsStartAndEnd) {
    // Fields are separated by '\r': the first becomes the caption and the second a folder under
    // the home directory, as the checks below show.
    AppTestEnv::WriteBytes(m_env.Root() / "cwd" / "ClientD1.bin", "Lobby cams\rStore\rDD-MM-YYYY\rRGB");
    char old[4096] = {};
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    // The startup file is read from the working directory, so that directory is changed only
    // around Open and restored right after.
    ASSERT_EQ(::chdir((m_env.Root() / "cwd").c_str()), 0);
    Open();
    ASSERT_EQ(::chdir(old), 0);

    CString caption;
    main->GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Lobby cams");
    CRect client;
    main->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 928);
    EXPECT_EQ(client.Height(), 698);
    const std::string location = (m_env.Home() / "Store").string();
    EXPECT_EQ(std::string(main->GetLocation()), location);
    EXPECT_EQ(main->GetSettings().DateFormat, 2u);
    EXPECT_EQ(Video()->GetDrawMode(), 1);
    // Start-up creates the Upgrade folder under the location.
    EXPECT_TRUE(std::filesystem::is_directory(location + "/Upgrade"));
    EXPECT_FALSE(MainButton(*main, IDC_LIVE).IsWindowEnabled());
    EXPECT_EQ(MainButton(*main, IDC_LIVE).GetState(), kButtonDisabled);
    // The ninth split button starts on and the video window starts with layout 14.
    EXPECT_EQ(MainButton(*main, IDC_SPLIT_FIRST + 8).GetState(), kButtonOn);
    EXPECT_EQ(Video()->GetLayout(), 14);

    auto log = LogBytes();
    // After start the log holds its first 8 bytes and one 184-byte record; Close appends a second
    // record.
    ASSERT_EQ(log.size(), 8u + 184u);
    EXPECT_EQ(ReadLe32(log, 8 + 8), 1u);
    EXPECT_EQ(ReadLe32(log, 8 + 12), 1u);

    Close();
    log = AppTestEnv::ReadBytes(CLocalLog::PathOf(location.c_str()));
    ASSERT_EQ(log.size(), 8u + 2 * 184u);
    EXPECT_EQ(ReadLe32(log, 8 + 184 + 8), 1u);
    EXPECT_EQ(ReadLe32(log, 8 + 184 + 12), 2u);
}

TEST_F(MainWindowTest, FromRemovableMediaTheLocalSearchOpensAndNothingIsWritten) {
    // Overrides, for this test only, the "0" the fixture sets.
    ScopedEnv removable("KELO_REMOVABLE_MEDIA", "1");
    int localSearches = 0;
    parts.runLocalSearch = [&](CClientDlg&, BYTE) {
        ++localSearches;
        return INT_PTR(IDCANCEL);
    };
    bool connectShown = false;
    Open([&](CConnectDlg& d) {
        connectShown = true;
        d.EndDialog(IDCANCEL);
    });
    // From removable media the local search opens by itself at start, and the connect dialog is
    // never shown, not even by the connect button.
    EXPECT_TRUE(WaitUntil([&] { return localSearches == 1; }, 5000));
    Pump(100);
    EXPECT_FALSE(connectShown);
    Click(IDC_CONNECT);
    EXPECT_FALSE(connectShown);
    // No H264 folder is created, either at start or at close.
    EXPECT_FALSE(std::filesystem::exists(m_env.Home() / "H264"));
    Close();
    EXPECT_FALSE(std::filesystem::exists(m_env.Home() / "H264"));
}

TEST_F(MainWindowTest, FaceIsCutByTheKeyColourInTheCornersOnly) {
    Open();
    const QImage face = main->GetHost()->grab().toImage();
    EXPECT_FALSE(main->Face().IsRegionPending());
    // The corner blocks reach (927, 697), the last pixel of the 928 x 698 face.
    EXPECT_TRUE(CMainFace::IsCornerBlock(0, 0));
    EXPECT_TRUE(CMainFace::IsCornerBlock(927, 697));
    EXPECT_FALSE(CMainFace::IsCornerBlock(54, 10));
    EXPECT_FALSE(CMainFace::IsCornerBlock(10, 51));
    // The frame drawn at its places: the centre piece stretched over the video surround.
    EXPECT_EQ(face.width(), 928);
    EXPECT_EQ(face.height(), 698);
    // The corner's key pixels are out of the window's shape; the face inside it stays in.
    EXPECT_FALSE(main->GetHost()->InShape(QPoint(0, 0)));
    EXPECT_TRUE(main->GetHost()->InShape(QPoint(464, 349)));
    EXPECT_TRUE(main->GetHost()->InShape(QPoint(60, 60)));
}

TEST_F(MainWindowTest, TooltipsFollowTheTable) {
    Open();
    const struct {
        UINT id;
        CString text;
    } rows[] = {
        {300, Res(IDS_CHANNEL) + " 1"},
        {315, Res(IDS_CHANNEL) + " 16"},
        {320, Res(IDS_1)},
        {321, Res(IDS_4)},
        {322, "6"},
        {328, "16"},
        {329, Res(IDS_FULL_SCREEN)},
        {340, "Step Backward"},
        {341, "Play Backward"},
        {342, "Play Forward"},
        {343, Res(IDS_PAUSE)},
        {344, ""},
        {345, Res(IDS_STOP)},
        {346, "Step Forward"},
        {355, Res(IDS_PAN_TILT)},
        {356, Res(IDS_ZOOM_FOCUS)},
        {360, Res(IDS_CONNECT)},
        {361, Res(IDS_REMOTE_SEARCH)},
        {362, Res(IDS_REMOTE_SETUP)},
        {363, Res(IDS_LOCAL_SEARCH)},
        {364, Res(IDS_LOCAL_SETUP)},
        {365, Res(IDS_QUIT)},
        {366, Res(IDS_MUTE)},
        {368, Res(IDS_AUDIO_CHANNEL)},
        {369, Res(IDS_LIVE)},
        {370, Res(IDS_ON_SCREEN_DISPLAY)},
        {371, Res(IDS_RESET_TILE_ORDER)},
        {372, Res(IDS_SAVE)},
        {373, Res(IDS_OPEN_IMAGE)},
        {374, Res(IDS_FIRMWARE_UPGRADE)},
        {376, Res(IDS_TALK)},
        {377, Res(IDS_MINIMIZE)},
        {378, Res(IDS_AUDIO)},
        {421, Res(IDS_VOLUME)},
        {420, ""},
    };
    // The id is streamed with each failure, so a wrong row is named.
    for (const auto& row : rows) {
        EXPECT_EQ(std::string(main->Face().TooltipText(row.id)), std::string(row.text)) << row.id;
    }
    // Makes sure the channel text really loaded, so the channel rows compare more than " 1"
    // against " 1".
    EXPECT_FALSE(Res(IDS_CHANNEL).IsEmpty());
}

TEST_F(MainWindowTest, ANoticeArrivingWhileABoxIsOpenIsDropped) {
    Open();
    CString firstLine;
    int lines = 0, mode = 0;
    bool secondBoxDuringFirst = false;
    ModalScript script;
    script.Expect<CMsgBoxDlg>([&](CMsgBoxDlg& box) {
        firstLine = box.m_szLine[0];
        lines = box.m_nLineCount;
        mode = box.m_nButtonMode;
        // A second notice is posted from inside the first box's handler; if Box() still names the
        // first box after pumping, the second was not shown over it.
        main->PostMessage(WM_KELO_NOTICE, WPARAM(main->GetSafeHwnd()), kNoticeRefused);
        Pump(100);
        secondBoxDuringFirst = main->Notices().Box() != &box;
        box.EndDialog(IDOK);
    });
    main->PostMessage(WM_KELO_NOTICE, WPARAM(main->GetSafeHwnd()), kNoticeTalkInUse);
    ASSERT_TRUE(WaitUntil([&] { return script.Done() && main->Notices().Box() == nullptr; }));
    // After the first box closes, the extra pump lets any queued notice open; none does, so the
    // second notice was dropped rather than deferred.
    Pump(300);
    EXPECT_EQ(FindModal<CMsgBoxDlg>(), nullptr);
    EXPECT_FALSE(secondBoxDuringFirst);
    EXPECT_EQ(std::string(firstLine), std::string(Res(IDS_TALK_IS_IN_USE_BY_ANOTHER)));
    EXPECT_EQ(lines, 1);
    // The talk-in-use notice is a single line with button mode 1.
    EXPECT_EQ(mode, 1);

    // An unknown notice shows nothing; a stale parent handle falls back to the main window.
    main->PostMessage(WM_KELO_NOTICE, 0, MakeNotice(NoticeCategory::RecorderClosed, 8));
    Pump(200);
    EXPECT_EQ(FindModal<CMsgBoxDlg>(), nullptr);
    ModalScript stale;
    stale.Expect<CMsgBoxDlg>([](CMsgBoxDlg& box) { box.EndDialog(IDCANCEL); });
    // 0x7FFFFF names no window here; the box still opens, over the main window.
    main->PostMessage(WM_KELO_NOTICE, WPARAM(0x7FFFFF), kNoticeNotAllowed);
    EXPECT_TRUE(WaitUntil([&] { return stale.Done(); }, 5000));
}

// "Not KELO1000 !" comes first: a notice posted while its box is open (the connection it ended)
// waits for the operator to read the box and then opens, never over it. One waits at most, as one
// box at a time shows.
TEST_F(MainWindowTest, ANoticeDuringTheProductBoxOpensOnceTheBoxIsRead) {
    Open();
    std::string boxText;
    int ticksWithTheBox = 0;
    bool boxAnswered = false;
    bool noticeOverTheBox = false;
    std::vector<std::string> shown; // the notices opened once the box was answered
    // The timer drives the test from inside the modal loops: every 20 ms it answers any notice
    // box, noting whether the product box had already been answered.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (CMsgBoxDlg* notice = FindModal<CMsgBoxDlg>()) {
            if (boxAnswered) {
                shown.emplace_back(notice->m_szLine[0]);
            } else {
                noticeOverTheBox = true;
            }
            notice->EndDialog(IDOK);
            return;
        }
        // The product box is a plain QMessageBox rather than a notice box, so it is found among
        // the visible top-level widgets.
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* b = qobject_cast<QMessageBox*>(widget); b != nullptr && b->isVisible()) {
                box = b;
            }
        }
        if (box == nullptr || boxAnswered) {
            return;
        }
        // On the first tick that sees the box, two notices are posted; on the twentieth, about 400
        // ms later, the box is answered.
        if (ticksWithTheBox++ == 0) {
            boxText = box->text().toStdString();
            main->PostMessage(WM_KELO_NOTICE, WPARAM(main->GetSafeHwnd()), kNoticeConnectionClosed);
            main->PostMessage(WM_KELO_NOTICE, WPARAM(main->GetSafeHwnd()), kNoticeTalkInUse);
        } else if (ticksWithTheBox == 20) {
            boxAnswered = true; // read: the operator answers the box
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(20);
    main->PostMessage(WM_KELO_WRONG_PRODUCT);
    ASSERT_TRUE(WaitUntil([&] { return boxAnswered; }, 30000));
    // The result is not checked here; shown is compared below after a final pump.
    WaitUntil([&] { return !shown.empty(); }, 5000);
    Pump(300);
    timer.stop();
    EXPECT_EQ(boxText, "Not KELO1000 !");
    EXPECT_FALSE(noticeOverTheBox);
    // Only the first notice waits and opens; the talk-in-use notice posted behind it is dropped.
    EXPECT_EQ(shown, std::vector<std::string>{std::string(Res(IDS_CONNECTION_CLOSED))}) << "one notice waits";
}

TEST_F(MainWindowTest, SplitButtonsSelectLayoutsAndPageOnWhenPressedAgain) {
    Open();
    // The second split button selects layout 1 on page 0; pressing it again moves to page 1.
    Click(IDC_SPLIT_FIRST + 1);
    EXPECT_EQ(Video()->GetLayout(), 1);
    EXPECT_EQ(Video()->GetArrangeLayout(), 1);
    EXPECT_FALSE(Video()->IsSingleView());
    // Only the pressed split button has state 1; the other eight have 0.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(MainButton(*main, IDC_SPLIT_FIRST + i).GetState(), i == 1 ? 1 : 0) << i;
    }
    EXPECT_EQ(Video()->GetPage(), 0);
    Click(IDC_SPLIT_FIRST + 1);
    EXPECT_EQ(Video()->GetPage(), 1);
    Click(IDC_SPLIT_FIRST + 7);
    EXPECT_EQ(Video()->GetLayout(), 13);

    // While the dome menu is active, neither the split click nor the channel click changes the
    // layout, which stays 13.
    main->SetDomeMenuActive(true);
    Click(IDC_SPLIT_FIRST);
    Click(IDC_CHANNEL_FIRST + 3);
    EXPECT_EQ(Video()->GetLayout(), 13);
    main->SetDomeMenuActive(false);
    // With the menu off, a channel click selects single layout 0 and that channel.
    Click(IDC_CHANNEL_FIRST + 3);
    EXPECT_EQ(Video()->GetLayout(), 0);
    EXPECT_TRUE(Video()->IsSelectedChannel(3));
}

TEST_F(MainWindowTest, SoundMutesAndTheVolumeSliderMovesTheVolume) {
    Open();
    EXPECT_EQ(MainSlider(*main, IDC_VOLUME).GetPos(), 40000);
    // Muting sets the second-on state and disables the volume slider; unmuting restores both.
    Click(IDC_SOUND);
    EXPECT_EQ(MainButton(*main, IDC_SOUND).GetState(), kButtonSecondOn);
    EXPECT_FALSE(MainSlider(*main, IDC_VOLUME).IsEnabled());
    Click(IDC_SOUND);
    EXPECT_EQ(MainButton(*main, IDC_SOUND).GetState(), kButtonNormal);
    EXPECT_TRUE(MainSlider(*main, IDC_VOLUME).IsEnabled());
    // Both the move and the release set the slider's position from the message's last argument.
    main->SendMessage(WM_SLIDER_MOVE, IDC_VOLUME, 1234);
    EXPECT_EQ(MainSlider(*main, IDC_VOLUME).GetPos(), 1234);
    main->SendMessage(WM_SLIDER_UP, IDC_VOLUME, 777);
    EXPECT_EQ(MainSlider(*main, IDC_VOLUME).GetPos(), 777);
}

TEST_F(MainWindowTest, SeekSliderDrivesTheLocalPlayerOnly) {
    Open();
    // With no local player adopted, a seek release does nothing.
    main->SendMessage(WM_SLIDER_UP, IDC_SEEK, 30); // no player: nothing happens
    auto player = std::make_unique<FakePlayer>();
    FakePlayer* p = player.get();
    main->AdoptLocalPlayer(std::move(player));
    // Press, move and release set seek states 1, 2 and 3.
    main->SendMessage(WM_SLIDER_DOWN, IDC_SEEK, 0);
    EXPECT_EQ(p->seekState, 1);
    main->SendMessage(WM_SLIDER_MOVE, IDC_SEEK, 10);
    EXPECT_EQ(p->seekState, 2);
    p->mode = 4;
    p->prevMode = 5;
    // With previous mode 5 the release sets no mode; with previous mode 3 the next release sets
    // mode 7 and then 1.
    main->SendMessage(WM_SLIDER_UP, IDC_SEEK, 30);
    EXPECT_EQ(p->seekState, 3);
    EXPECT_EQ(p->target, 1030u);
    p->prevMode = 3;
    main->SendMessage(WM_SLIDER_UP, IDC_SEEK, 31);
    EXPECT_EQ(p->setModes, (std::vector<int>{7, 1}));

    // Stop: the player is stopped, then its window ended, then it goes.
    Video()->SetPlaySource(3);
    // The shared call list is copied because the window deletes the player during the stop click.
    const auto calls = p->calls;
    Click(IDC_PLAY_STOP);
    EXPECT_EQ(*calls, (std::vector<std::string>{"Stop", "Close"}));
    EXPECT_EQ(main->LocalPlayback().Player(), nullptr);
}

TEST_F(MainWindowTest, LocalPlayBarFollowsThePlayerMode) {
    Open();
    auto player = std::make_unique<FakePlayer>();
    FakePlayer* p = player.get();
    main->AdoptLocalPlayer(std::move(player));
    Video()->SetPlaySource(3);
    p->mode = 1;
    // In mode 1 all three clicks are ignored, so setModes stays empty.
    Click(IDC_PLAY_FIRST);     // play: only while paused
    Click(IDC_PLAY_FIRST + 3); // pause: only in modes 2 and 3
    Click(IDC_PLAY_FIRST + 6); // step: only while paused
    // Mode 4 counts as paused: play sets 1, step sets 7 and the second play button sets 2; then
    // pause in mode 3 sets 4.
    p->mode = 4;
    Click(IDC_PLAY_FIRST);
    Click(IDC_PLAY_FIRST + 6);
    Click(IDC_PLAY_FIRST + 1);
    p->mode = 3;
    Click(IDC_PLAY_FIRST + 3);
    EXPECT_EQ(p->setModes, (std::vector<int>{1, 7, 2, 4}));
    // With play source 0 the click reaches no player, so the count stays at 4.
    Video()->SetPlaySource(0);
    Click(IDC_PLAY_FIRST + 2);
    EXPECT_EQ(p->setModes.size(), 4u);
}

TEST_F(MainWindowTest, BackupPopupFollowsTheWritersMessages) {
    Open();
    // Backup messages without a client are ignored, and no popup is made.
    main->PostMessage(WM_KELO_BACKUP_CREATE, 1000); // without a client: ignored
    main->PostMessage(WM_KELO_BACKUP_PROGRESS, 10);
    Pump(100);
    EXPECT_EQ(main->GetProgressPopup(), nullptr);

    main->SetClient(std::make_unique<CDvrClient>(DvrClientSeams{main.get(), Video(), Video()}));
    main->PostMessage(WM_KELO_BACKUP_CREATE, 1000);
    // The popup is created from a posted message, so it is awaited.
    ASSERT_TRUE(WaitUntil([&] { return main->GetProgressPopup() != nullptr; }));
    main->PostMessage(WM_KELO_BACKUP_PROGRESS, 400);
    Pump(100);
    EXPECT_EQ(main->GetProgressPopup()->m_progress.GetPos(), 400);

    // Escape does not close it.
    CProgressPopupDlg* popup = main->GetProgressPopup();
    MSG escape{popup->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    // PreTranslateMessage returns true, meaning Escape is consumed rather than closing the popup.
    EXPECT_TRUE(popup->PreTranslateMessage(&escape));

    // A second start replaces it with a fresh one at position 0.
    main->PostMessage(WM_KELO_BACKUP_CREATE, 2000);
    Pump(100);
    ASSERT_NE(main->GetProgressPopup(), nullptr);
    EXPECT_EQ(main->GetProgressPopup()->m_progress.GetPos(), 0);
    EXPECT_TRUE(main->GetProgressPopup()->IsWindowVisible());

    main->PostMessage(WM_KELO_BACKUP_CLOSE);
    Pump(100);
    EXPECT_EQ(main->GetProgressPopup(), nullptr);
}

TEST_F(MainWindowTest, SaveWaitsForTheStillImagesAndQuitJoinsThemFirst) {
    Open();
    // With nothing shown there is nothing to save, so the button stays enabled and no timer
    // starts.
    Click(IDC_SAVE); // nothing shown: nothing to save
    EXPECT_TRUE(MainButton(*main, IDC_SAVE).IsWindowEnabled());

    Video()->SetPlaySource(1);
    // Saving disables the button and starts the reap timer at 1000 ms.
    Click(IDC_SAVE);
    EXPECT_FALSE(MainButton(*main, IDC_SAVE).IsWindowEnabled());
    EXPECT_EQ(main->GetTimerInterval(kSaveReapTimer), 1000u);
    auto saver = std::make_unique<FakeSaver>();
    FakeSaver* s = saver.get();
    main->AddSaveThread(std::move(saver));
    // 1300 ms covers at least one reap tick, yet the button stays disabled while the saver is not
    // done.
    Pump(1300);
    EXPECT_FALSE(MainButton(*main, IDC_SAVE).IsWindowEnabled()) << "a saver still runs";
    // Once the saver is done, the next tick reaps it, enables the button and stops the timer,
    // whose interval then reads 0.
    s->done = true;
    EXPECT_TRUE(WaitUntil([&] { return MainButton(*main, IDC_SAVE).IsWindowEnabled() != FALSE; }, 5000));
    EXPECT_EQ(main->GetTimerInterval(kSaveReapTimer), 0u);
    // The save adds a second log record after the start record.
    const auto log = LogBytes();
    ASSERT_GE(log.size(), 8u + 2 * 184u);
    EXPECT_EQ(ReadLe32(log, 8 + 184 + 8), 8u);
    EXPECT_EQ(ReadLe32(log, 8 + 184 + 12), 2u);

    // A saver added from another thread restarts the reaping; Quit joins it while the video
    // window still exists.
    bool videoAliveAtJoin = false;
    // A saver added from another thread restarts the reap timer at 1000 ms.
    std::thread decoder([&] {
        main->AddSaveThread(std::make_unique<FakeSaver>([&] { videoAliveAtJoin = Video()->IsWindow() != FALSE; }));
    });
    decoder.join();
    EXPECT_TRUE(WaitUntil([&] { return main->GetTimerInterval(kSaveReapTimer) == 1000u; }, 5000));
    // StopEverything joins the saver; its callback records whether the video window still existed
    // at that moment.
    main->StopEverything();
    EXPECT_TRUE(videoAliveAtJoin);
    EXPECT_EQ(main->StillImages().Pending(), 0u);
}

TEST_F(MainWindowTest, FullScreenUsesTheMonitorUnderTheWindowOrTheNearest) {
    Open();
    CRect window;
    main->GetWindowRect(&window);
    const CPoint centre((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    Video()->useTable = true;
    auto& table = Video()->monitorTable;
    table[0].cbSize = table[1].cbSize = sizeof(MONITORINFOEX);
    // Monitor 0 lies far to the right, while monitor 1's work area is a 20 x 20 box around the
    // window's centre, so monitor 1 is chosen.
    table[0].rcWork = RECT{centre.x + 5000, centre.y, centre.x + 6000, centre.y + 100};
    table[1].rcWork = RECT{centre.x - 10, centre.y - 10, centre.x + 10, centre.y + 10};
    Click(IDC_FULL);
    EXPECT_EQ(Video()->fullScreenOn, 1);

    // No work area holds the centre: the nearest monitor rather than a record past the table.
    table[1].rcWork = RECT{centre.x + 100, centre.y, centre.x + 200, centre.y + 100};
    Click(IDC_FULL);
    EXPECT_EQ(Video()->fullScreenOn, 1);
}

TEST_F(MainWindowTest, CloseRequestsNeverEndTheProgram) {
    Open();
    QCloseEvent close;
    // The close event, SC_CLOSE, WM_CLOSE, Alt+F4 and Escape are each swallowed; the window stays
    // open and visible.
    QApplication::sendEvent(main->GetHost(), &close);
    main->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    main->SendMessage(WM_CLOSE);
    MSG altF4{main->GetSafeHwnd(), WM_SYSKEYDOWN, VK_F4, 0, 0, {0, 0}};
    EXPECT_TRUE(main->PreTranslateMessage(&altF4));
    MSG escape{main->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(main->PreTranslateMessage(&escape));
    Pump(100);
    EXPECT_TRUE(main->IsWindow());
    EXPECT_TRUE(main->IsWindowVisible());
}

TEST_F(MainWindowTest, LocalSetupOkAppliesAndSavesCancelRestoresTheBlock) {
    const std::string elsewhere = (m_env.Root() / "elsewhere").string();
    int runs = 0;
    // The first run returns OK and the second Cancel; both make the same edits, including the
    // location and the web interval.
    parts.runLocalSetup = [&](CClientDlg&, LocalSetupEdit& edit, WebSetupEdit& web, BYTE alpha) {
        ++runs;
        EXPECT_EQ(alpha, 255);
        edit.DateFormat = 1;
        edit.DrawMode = 1;
        edit.Opacity[8] = 0;
        std::strcpy(edit.Location, elsewhere.c_str());
        web.WebInterval = 9;
        return INT_PTR(runs == 1 ? IDOK : IDCANCEL);
    };
    Open();
    RecordingVideo* before = Video();
    Click(IDC_LSETUP);
    EXPECT_EQ(main->GetSettings().DateFormat, 1u);
    EXPECT_EQ(std::string(main->GetLocation()), elsewhere);
    EXPECT_EQ(main->GetSettings().WebInterval, 9u);
    // Opacity 8 is stored as 0, but the applied notice-box opacity is raised to 100.
    EXPECT_EQ(main->Opacity(kOpacityNoticeBox), 100) << "applied no lower than 100";
    EXPECT_EQ(Video(), before) << "a new draw mode switches the window the decoders draw into";
    EXPECT_EQ(Video()->GetDrawMode(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(elsewhere + "/Upgrade"));
    // The log follows the new location: that folder's log holds a single record.
    const auto log = AppTestEnv::ReadBytes(CLocalLog::PathOf(elsewhere.c_str()));
    ASSERT_EQ(log.size(), 8u + 184u);
    EXPECT_EQ(ReadLe32(log, 8 + 8), 8u);
    EXPECT_EQ(ReadLe32(log, 8 + 12), 1u);
    CLocalSettings stored;
    // Loading from empty startup strings reads back the saved setup, showing that OK wrote it.
    stored.LoadLocalSetup(StartupStrings{});
    EXPECT_EQ(stored.DateFormat, 1u);
    EXPECT_EQ(stored.Opacity[8], 0);

    // After Cancel, the applied blocks still hold the accepted values and the setup button returns
    // to normal.
    Click(IDC_LSETUP); // edits the block, then cancels
    EXPECT_EQ(main->GetAppliedSetup().DateFormat, 1);
    EXPECT_EQ(main->GetAppliedSetup().Opacity[8], 0);
    EXPECT_EQ(main->GetAppliedWebSetup().WebInterval, 9u);
    EXPECT_EQ(MainButton(*main, IDC_LSETUP).GetState(), kButtonNormal);
}

TEST_F(MainWindowTest, AudioStateOfAChannelNeedsItsSource) {
    Open();
    // Without a client, sources 1, 3 and 0 give -1; with a client, source 2 gives 0.
    EXPECT_EQ(main->GetChannelAudioState(1, 0), -1);
    EXPECT_EQ(main->GetChannelAudioState(3, 0), -1);
    EXPECT_EQ(main->GetChannelAudioState(0, 0), -1);
    main->SetClient(std::make_unique<CDvrClient>(DvrClientSeams{main.get(), Video(), Video()}));
    EXPECT_EQ(main->GetChannelAudioState(2, 0), 0);
}

} // namespace
