// The Backup tab of the remote search frame as an operator uses it: Backup downloads only the range
// that Calculate sized, a refused size keeps Calculate disabled until the range changes, and the
// tab cannot be opened while a backup runs; a size or data the recorder never sends is told and
// the tab works again.
#include "archive/BackupDateTimeDlg.h"
#include "archive/DayTimelineDlg.h"
#include "archive/PlayCalendarDlg.h"
#include "archive/TimePickerDlg.h"
#include "res/TextIds.h"
#include "tests/app/AppTestEnv.h"
#include "tests/operator/ArchiveOperatorSupport.h"
#include "tests/support/SmallDisk.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

using namespace archiveop;

namespace {

constexpr UINT kBackupTab = 431;
// The date/time backup page's fields: start date 0-2 and time 3, end date 4-6 and time 7; the end
// time is shown by label 13.
constexpr int kEndTimeLabel = 13;

class ArchiveBackupTest : public ArchiveOperatorTest {
protected:
    // The date/time backup page, the Backup tab's first page.
    static CBackupDateTimeDlg* OpenBackupPage(CRemoteSearchDlg& frame) {
        Press(frame, kBackupTab);
        return WaitPage<CBackupDateTimeDlg>(frame, kSlotBackupDateTime);
    }

    // A minute boundary well inside one of the clock day's recordings, as the Search tab's day
    // timeline lists them (0 when there is none).
    static DWORD RecordedMinute(CRemoteSearchDlg& frame) {
        Press(*frame.Page(kSlotSearchMenu), 452);
        auto* calendar = WaitPage<CPlayCalendarDlg>(frame, kSlotPlayCalendar);
        if (calendar == nullptr) {
            return 0;
        }
        Press(*calendar, CPlayCalendarDlg::kIdFirstDay + 14);
        if (WaitPage<CDayTimelineDlg>(frame, kSlotDayTimeline) == nullptr) {
            return 0;
        }

        const DWORD dayStart = Utc(2024, 2, 14); // months and days count from 0
        for (const RecSegment& s : frame.DayRecords()) {
            const DWORD minute = (std::max(s.Start(), dayStart) + 119) / 60 * 60;
            if (s.End() >= minute + 120 && minute < dayStart + 86000) {
                return minute;
            }
        }
        return 0;
    }

    // Picks `from` to `to` (the same day) as the pickers hand their choices back.
    static void PickRange(CRemoteSearchDlg& frame, CBackupDateTimeDlg& page, DWORD from, DWORD to) {
        const RecorderFields f = SplitRecorderTimeOrEpoch(from);
        const RecorderFields t = SplitRecorderTimeOrEpoch(to);
        frame.OnItemPicked(&page, 0, UINT(f.year - 2000));
        frame.OnItemPicked(&page, 1, UINT(f.month));
        frame.OnItemPicked(&page, 2, UINT(f.day));
        frame.OnItemPicked(&page, 6, UINT(t.day)); // end day first, so that the range stays valid on the way
        frame.OnItemPicked(&page, 4, UINT(t.year - 2000));
        frame.OnItemPicked(&page, 5, UINT(t.month));
        frame.OnTimePicked(&page, 3, f.hour, f.minute, f.second);
        frame.OnTimePicked(&page, 7, t.hour, t.minute, t.second);
    }

    // The date/time backup page over a 10-second range of a recording, sized by Calculate. Null
    // when a step failed.
    static CBackupDateTimeDlg* SizedRange(CRemoteSearchDlg& frame) {
        const DWORD minute = RecordedMinute(frame);
        CBackupDateTimeDlg* page = minute != 0 ? OpenBackupPage(frame) : nullptr;
        if (page == nullptr) {
            return nullptr;
        }
        PickRange(frame, *page, minute, minute + 10);
        MouseClick(page->m_btnCalculate);
        return WaitUntil([&] { return Enabled(page->m_btnPlay); }, 60000) ? page : nullptr;
    }

    // Clicks the end time field and drags the picker's seconds slider to about `second` (the track
    // has fewer pixels than positions); the picker stays open. False when it did not open or the
    // slider did not move.
    static bool DragEndSeconds(CRemoteSearchDlg& frame, CBackupDateTimeDlg& page, int second) {
        MouseClick(page.Label(kEndTimeLabel));
        CTimePickerDlg* picker = nullptr;
        if (!WaitUntil([&] { return (picker = frame.TimePicker()) != nullptr; })) {
            return false;
        }
        const int before = picker->Second();
        CBitmapSlider& slider = picker->Slider(2);
        CRect box;
        slider.GetClientRect(&box);
        const LPARAM at = MAKELPARAM(slider.Pos2Pixel(second), box.Height() / 2);
        slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        slider.SendMessage(WM_LBUTTONUP, 0, at);
        return WaitUntil([&] {
            return frame.TimePicker() == picker && picker->Second() != before &&
                   std::abs(picker->Second() - second) <= 2;
        });
    }

    static bool Enabled(CWnd& w) { return w.IsWindowEnabled() != FALSE; }
};

TEST_F(ArchiveBackupTest, BackupStartsOnlyTheRangeThatCalculateSized) {
    Connect();
    bool sized = false;
    bool dragged = false;
    bool frameStayed = false;
    bool backupAfterPick = true;
    bool calculateAfterPick = false;
    bool startedWhenSized = false;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        CBackupDateTimeDlg* page = SizedRange(frame);
        sized = page != nullptr;
        if (!sized) {
            return;
        }
        // The operator opens the end time's picker, moves it, and presses Backup with it open.
        dragged = DragEndSeconds(frame, *page, 50);
        MouseClick(page->m_btnPlay);
        QCoreApplication::processEvents();
        frameStayed = FindModal<CRemoteSearchDlg>() == &frame && frame.Page(kSlotBackupDateTime) == page;
        if (!frameStayed) {
            return;
        }
        backupAfterPick = Enabled(page->m_btnPlay);
        calculateAfterPick = Enabled(page->m_btnCalculate);
        // Sized again, the new range downloads.
        MouseClick(page->m_btnCalculate);
        if (WaitUntil([&] { return Enabled(page->m_btnPlay); }, 60000)) {
            MouseClick(page->m_btnPlay);
            startedWhenSized = true;
        }
    }));
    ASSERT_TRUE(sized);
    EXPECT_TRUE(dragged);
    EXPECT_TRUE(frameStayed) << "Backup with a changed range must not start or close the frame";
    EXPECT_FALSE(backupAfterPick);
    EXPECT_TRUE(calculateAfterPick);
    ASSERT_TRUE(startedWhenSized);
    ASSERT_TRUE(SimSaw("sim: recv TRANS_DATA_REQ"));
    EXPECT_EQ(CountInLog("sim: recv TRANS_ON_REQ"), 2);
    EXPECT_EQ(CountInLog("sim: recv TRANS_DATA_REQ"), 1) << "only the range sized the second time";
}

TEST_F(ArchiveBackupTest, AfterASizeRefusalCalculateStaysDisabledUntilTheRangeChanges) {
    Connect({"--refuse", "TRANS_ON_NACK:86"});
    std::vector<std::string> told;
    bool calculateAfterRefusal = true;
    bool backupAfterRefusal = true;
    bool calculateAfterChange = false;
    bool calculateTakesClicks = true;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        CBackupDateTimeDlg* page = OpenBackupPage(frame);
        if (page == nullptr) {
            return;
        }
        PickRange(frame, *page, Utc(2024, 2, 14, 11, 30), Utc(2024, 2, 14, 11, 30, 10));
        {
            BoxAnswer box;
            MouseClick(page->m_btnCalculate);
            WaitUntil([&] { return box.script.Done() && !frame.IsBusy(); }, 60000);
            told = box.lines;
        }
        calculateAfterRefusal = Enabled(page->m_btnCalculate);
        backupAfterRefusal = Enabled(page->m_btnPlay);
        // Disabled, the window system gives it no clicks.
        calculateTakesClicks = page->m_btnCalculate.GetHost()->isEnabled();
        // A new end time makes the range new: Calculate is offered again.
        frame.OnTimePicked(page, 7, 11, 30, 40); // the end time picker hands a new time back
        calculateAfterChange = Enabled(page->m_btnCalculate);
    }));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], Res(IDS_REFUSED_THE_RECORDER_IS_BUSY)); // the recorder is busy (reason 86)
    EXPECT_FALSE(calculateAfterRefusal);
    EXPECT_FALSE(backupAfterRefusal);
    EXPECT_FALSE(calculateTakesClicks);
    EXPECT_TRUE(calculateAfterChange);
    EXPECT_EQ(CountInLog("sim: recv TRANS_ON_REQ"), 1);
    EXPECT_EQ(CountInLog("sim: recv TRANS_DATA_REQ"), 0);
}

// A range larger than the save location's free space less 100 MByte: the notice shows what is needed
// and what is free in GByte when both are known, else by how many MByte the range misses.
TEST_F(ArchiveBackupTest, TheNoSpaceNoticeShowsTheSizesOfTheRangeAndTheFreeSpace) {
    simChannels = "16";
    simResolution = "d1";
    Connect();
    // Sized first where there is room: what the range needs.
    DWORD neededMByte = 0;
    DWORD from = 0;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        from = RecordedMinute(frame);
        CBackupDateTimeDlg* page = from != 0 ? OpenBackupPage(frame) : nullptr;
        if (page == nullptr) {
            return;
        }
        PickRange(frame, *page, from, from + 110);
        MouseClick(page->m_btnCalculate);
        if (WaitUntil([&] { return Enabled(page->m_btnPlay); }, 60000)) {
            neededMByte = page->Size().kbytes >> 10;
        }
    }));
    ASSERT_GT(neededMByte, 60u) << "the range is too small to fill a disk";

    const fs::path location = SaveFolder();
    auto needed = [&](UINT text, double megabytes) {
        CString line;
        line.Format("%s : %6.1f GByte", Res(text).c_str(), megabytes / 1024.0);
        return std::string(line.GetString());
    };
    struct Case {
        const char* name;
        unsigned diskMByte;
    };
    // More than 100 MByte free, but less than the range and 100 more; then less than 100 free.
    const Case cases[] = {{"both sizes", neededMByte + 50}, {"the margin", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelotest::SmallDisk disk;
        std::string why;
        if (!disk.Mount(location, c.diskMByte, why)) {
            GTEST_SKIP() << why;
        }
        const LONG freeMByte = LONG(disk.FreeBytes() / 1048576);
        std::vector<std::string> expected{Res(IDS_NOT_ENOUGH_SPACE_FOR_THE_BACKUP)};
        if (freeMByte - 100 > 0) {
            expected.push_back(needed(IDS_NEEDED, neededMByte));
            expected.push_back(needed(IDS_FREE, freeMByte - 100));
        } else {
            expected.push_back(std::to_string(freeMByte - LONG(neededMByte)) + " MByte");
        }
        std::vector<std::string> told;
        bool backupOffered = true;
        ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
            CBackupDateTimeDlg* page = OpenBackupPage(frame);
            if (page == nullptr) {
                return;
            }
            PickRange(frame, *page, from, from + 110);
            BoxAnswer box;
            MouseClick(page->m_btnCalculate);
            WaitUntil([&] { return box.script.Done() && !frame.IsBusy(); }, 60000);
            told = box.lines;
            backupOffered = Enabled(page->m_btnPlay);
        }));
        EXPECT_EQ(told, expected);
        EXPECT_FALSE(backupOffered);
    }
}

// A backup whose frames are all malformed saves nothing and must not end as a good one: frames cut
// short are dropped and the operator is told that the backup saved nothing; fragments that never end
// a frame fill the gathering area, and the stream ends as a live one would, with the connection.
// Either way the files the backup created are gone.
struct BrokenBackup {
    const char* fault;
    UINT told;
    const char* name;
};

class ArchiveBrokenBackupTest : public ArchiveBackupTest, public ::testing::WithParamInterface<BrokenBackup> {};

TEST_P(ArchiveBrokenBackupTest, ABackupThatSavedNoFrameDoesNotEndAsAGoodOne) {
    Connect({"--fault", GetParam().fault});
    AnswerBoxes();
    bool started = false;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        if (CBackupDateTimeDlg* page = SizedRange(frame)) {
            MouseClick(page->m_btnPlay);
            started = true;
        }
    }));
    ASSERT_TRUE(started);
    ASSERT_TRUE(SimSaw("sim: recv TRANS_DATA_REQ"));
    EXPECT_TRUE(WaitUntil([&] { return !boxTexts.empty(); }, 120000));
    EXPECT_EQ(boxTexts, std::vector<std::vector<std::string>>{{Res(GetParam().told)}});
    EXPECT_TRUE(WaitUntil([&] { return main->GetClient() == nullptr || !main->GetClient()->HasDownloadWriter(); }));
    EXPECT_FALSE(main->GetClient() && main->GetClient()->IsBackup());
    // Nothing saved, nothing left: no set for the local search to offer.
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SaveFolder() / "Download", ec)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << left.size() << " files left, " << left.front();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ArchiveBrokenBackupTest,
    ::testing::Values(BrokenBackup{"size:TRANS_ON_DATA:-30", IDS_THE_BACKUP_SAVED_NOTHING, "FramesCutShort"},
                      BrokenBackup{"no-last:TRANS_ON_DATA", IDS_CONNECTION_CLOSED, "NoLastFragment"}),
    [](const ::testing::TestParamInfo<BrokenBackup>& info) { return std::string(info.param.name); });

TEST_F(ArchiveBackupTest, TheBackupTabIsDisabledWhileABackupRuns) {
    // The recorder takes its time to send the data: the backup runs for the whole test (the client
    // waits longer for the data than the recorder takes, or it would end the backup on its own).
    clientTiming.answerDeadline = std::chrono::minutes(5);
    clientTiming.answerLimit = std::chrono::minutes(5);
    Connect({"--fault", "delay:TRANS_DATA_REQ:60000"});
    bool started = false;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        if (CBackupDateTimeDlg* page = SizedRange(frame)) {
            MouseClick(page->m_btnPlay);
            started = true;
        }
    }));
    ASSERT_TRUE(started);
    ASSERT_TRUE(SimSaw("sim: recv TRANS_DATA_REQ"));
    ASSERT_TRUE(main->GetClient()->IsBackup());

    bool tabEnabled = true;
    bool tabTakesClicks = true;
    bool searchPageShown = false;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        CWnd* tab = frame.GetDlgItem(kBackupTab);
        tabEnabled = tab == nullptr || Enabled(*tab);
        // A disabled window gets no mouse input from the window system.
        tabTakesClicks = tab == nullptr || tab->GetHost()->isEnabled();
        searchPageShown = frame.Page(kSlotSearchMenu) != nullptr;
    }));
    EXPECT_FALSE(tabEnabled);
    EXPECT_FALSE(tabTakesClicks);
    EXPECT_TRUE(searchPageShown);
}

// ---- a recorder that never answers

// The program waits 20 s of silence, and 120 s in all while live video comes, for an answer; these
// tests give the client shorter deadlines, as waiting that long would only make them slow.
constexpr auto kShortDeadline = std::chrono::milliseconds(10000);

TEST_F(ArchiveBackupTest, AnUnansweredSizeIsToldAndCalculateIsOfferedAgain) {
    clientTiming.answerDeadline = kShortDeadline;
    clientTiming.answerLimit = kShortDeadline; // live video keeps the link from falling silent
    Connect({"--fault", "drop:TRANS_ON_REQ"});
    AnswerBoxes();
    bool told = false;
    bool busyAfter = true;
    bool calculateAfter = false;
    bool backupAfter = true;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        CBackupDateTimeDlg* page = OpenBackupPage(frame);
        if (page == nullptr) {
            return;
        }
        PickRange(frame, *page, Utc(2024, 2, 14, 11, 30), Utc(2024, 2, 14, 11, 30, 10));
        MouseClick(page->m_btnCalculate);
        told = WaitUntil([&] { return !boxTexts.empty(); }, 90000);
        busyAfter = frame.IsBusy();
        calculateAfter = Enabled(page->m_btnCalculate);
        backupAfter = Enabled(page->m_btnPlay);
        if (calculateAfter) {
            MouseClick(page->m_btnCalculate); // the operator tries again
            WaitUntil([&] { return CountInLog("sim: recv TRANS_ON_REQ") == 2; }, 60000);
        }
    }));
    ASSERT_TRUE(told) << "the operator is never told";
    EXPECT_EQ(boxTexts.front(),
              (std::vector<std::string>{Res(IDS_THE_RECORDER_DID_NOT_ANSWER), Res(IDS_PLEASE_TRY_AGAIN)}));
    EXPECT_FALSE(busyAfter) << "\"Please wait\" stays";
    EXPECT_TRUE(calculateAfter);
    EXPECT_FALSE(backupAfter);
    EXPECT_EQ(CountInLog("sim: recv TRANS_ON_REQ"), 2);
    EXPECT_EQ(CountInLog("sim: recv TRANS_DATA_REQ"), 0);
}

TEST_F(ArchiveBackupTest, ABackupWhoseDataNeverComesIsStoppedAndTold) {
    clientTiming.answerDeadline = kShortDeadline;
    clientTiming.answerLimit = kShortDeadline; // live video keeps the link from falling silent
    Connect({"--fault", "drop:TRANS_DATA_REQ"});
    AnswerBoxes();
    bool started = false;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        if (CBackupDateTimeDlg* page = SizedRange(frame)) {
            MouseClick(page->m_btnPlay);
            started = true;
        }
    }));
    ASSERT_TRUE(started);
    ASSERT_TRUE(SimSaw("sim: recv TRANS_DATA_REQ"));
    ASSERT_TRUE(WaitUntil([&] { return !boxTexts.empty(); }, 90000)) << "the progress stays at 0.0 % for ever";
    EXPECT_EQ(boxTexts.front(),
              (std::vector<std::string>{Res(IDS_THE_RECORDER_DID_NOT_ANSWER), Res(IDS_THE_BACKUP_WAS_STOPPED)}));
    EXPECT_TRUE(SimSaw("sim: recv TRANS_OFF_REQ"));
    EXPECT_TRUE(WaitUntil([&] { return !main->GetClient()->IsBackup() && main->GetProgressPopup() == nullptr; }));
    // The Backup tab is offered again.
    bool tabEnabled = false;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        CWnd* tab = frame.GetDlgItem(kBackupTab);
        tabEnabled = tab != nullptr && Enabled(*tab);
    }));
    EXPECT_TRUE(tabEnabled);
}

} // namespace

namespace {

// A recorder day on which this computer's clock skips an hour (spring) or repeats one (autumn).
struct ClockChangeHour {
    const char* zone;
    DWORD hour; // the recorder time of the hour's start
    const char* name;
};

class ArchiveClockChangeTest : public ArchiveBackupTest, public ::testing::WithParamInterface<ClockChangeHour> {
protected:
    static std::string Text(CWnd& w) {
        CString text;
        w.GetWindowText(text);
        return text.GetString();
    }
    static std::string Clock(DWORD t) {
        const RecorderFields f = SplitRecorderTimeOrEpoch(t);
        char text[16];
        std::snprintf(text, sizeof text, "%02d : %02d : %02d", f.hour, f.minute, f.second);
        return text;
    }
    // The start and end of the time range in the simulator's last line for the request.
    std::pair<DWORD, DWORD> RangeSent(const std::string& request) const {
        const std::regex line("sim: range " + request + R"( mask=\w+ types=\w+ start=(\d+) end=(\d+))");
        const std::string log = sim.Log();
        std::pair<DWORD, DWORD> range{0, 0};
        for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
            range = {DWORD(std::stoul((*it)[1])), DWORD(std::stoul((*it)[2]))};
        }
        return range;
    }
};

TEST_P(ArchiveClockChangeTest, TheHourIsAskedForAsTheSearchFrameShowsIt) {
    const ClockChangeHour c = GetParam();
    ScopedEnv tz("TZ", c.zone);
    simChannels = "16";
    simClock = c.hour + 9 * 3600; // recordings all through the day up to the morning
    Connect();
    AnswerBoxes();

    // The backup date/time page over the hour, sized by Calculate.
    std::string shownFrom;
    std::string shownTo;
    std::string size;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        CBackupDateTimeDlg* page = OpenBackupPage(frame);
        if (page == nullptr) {
            return;
        }
        PickRange(frame, *page, c.hour, c.hour + 3600);
        shownFrom = Text(page->Label(9));
        shownTo = Text(page->Label(13));
        MouseClick(page->m_btnCalculate);
        if (WaitUntil([&] { return Enabled(page->m_btnPlay); }, 60000)) {
            size = Text(page->Label(14));
        }
    }));
    EXPECT_EQ(shownFrom, Clock(c.hour));
    EXPECT_EQ(shownTo, Clock(c.hour + 3600));
    ASSERT_TRUE(SimSaw("sim: range TRANS_ON_REQ"));
    EXPECT_EQ(RangeSent("TRANS_ON_REQ"), std::make_pair(c.hour, c.hour + 3600));
    // An hour of sixteen channels: the size shown is not nothing.
    EXPECT_TRUE(std::regex_match(size, std::regex(R"([1-9]\d* [KMG]Byte)"))) << size;

    // The day's timeline, half past the hour, Play.
    std::string shownAt;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        Press(*frame.Page(kSlotSearchMenu), 452);
        auto* calendar = WaitPage<CPlayCalendarDlg>(frame, kSlotPlayCalendar);
        if (calendar == nullptr) {
            return;
        }
        Press(*calendar, CPlayCalendarDlg::kIdFirstDay + UINT(SplitRecorderTimeOrEpoch(c.hour).day));
        auto* timeline = WaitPage<CDayTimelineDlg>(frame, kSlotDayTimeline);
        if (timeline == nullptr) {
            return;
        }
        const RecorderFields half = SplitRecorderTimeOrEpoch(c.hour + 1800);
        timeline->OnTimePicked(0, half.hour, half.minute, half.second);
        shownAt = Text(timeline->Label(26));
        Press(*timeline, CDayTimelineDlg::kIdPlay);
    }));
    EXPECT_EQ(shownAt, Clock(c.hour + 1800));
    ASSERT_TRUE(SimSaw("sim: range PLAY_ON_REQ"));
    EXPECT_EQ(RangeSent("PLAY_ON_REQ").first, c.hour + 1800);
}

INSTANTIATE_TEST_SUITE_P(SkippedAndRepeatedHours, ArchiveClockChangeTest,
                         ::testing::Values(ClockChangeHour{"America/New_York", Utc(2026, 2, 7, 2), "NewYorkSpring"},
                                           ClockChangeHour{"Europe/Berlin", Utc(2026, 2, 28, 2), "BerlinSpring"},
                                           ClockChangeHour{"America/New_York", Utc(2026, 10, 0, 1), "NewYorkAutumn"},
                                           ClockChangeHour{"Europe/Berlin", Utc(2026, 9, 24, 2), "BerlinAutumn"}),
                         [](const ::testing::TestParamInfo<ClockChangeHour>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
