// The search frame over a real connection to the recorder simulator: the client's replies reach the
// frame the way the main window hands them over (by the UI thread's queue), a month query fills the
// calendar, a day query the timeline, and a backup picked on the calendar and timelines is sized
// and downloaded into a backup file set.
#include "ArchiveGuiSupport.h"

#include "archive/BackupCalendarDlg.h"
#include "archive/BackupTimelineDlg.h"
#include "archive/DayTimelineDlg.h"
#include "archive/LocalIndexFile.h"
#include "archive/PlayCalendarDlg.h"
#include "archive/SearchMenuDlg.h"
#include "platform/gdi/DrawRecorder.h"
#include "protocol/ClientMessages.h"
#include "res/ControlIds.h"
#include "tests/protocol/FakeMedia.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

using namespace archivetest;
using namespace std::chrono_literals;

namespace {

// Passed to the simulator as its clock; its day is the one the calendar marks at button 14, which
// the timeline labels 2024 - 03 - 15.
const DWORD kClock = Utc(2024, 2, 15, 12, 0, 0);

// The main window's part between the client and the frame: replies and the busy flag go to the
// frame through the UI thread's queue, messages for the frame to its window, the rest is kept.
class BridgeHost : public TestArchiveHost, public IClientHost {
public:
    // Keeps the frame's window so that Report, which gets no frame argument, can post the backup
    // size to it; it is atomic because Report reads it without the lock.
    void SetSearchFrame(ISearchReplySink* s, HWND hwnd) override {
        TestArchiveHost::SetSearchFrame(s, hwnd);
        m_frame.store(hwnd);
    }
    // Both notice paths end here, and both tests expect this list to stay empty, so any notice or
    // failed connect fails them.
    void PostNotice(LPARAM notice, NoticeSubject) override {
        std::lock_guard lock(m_lock);
        m_notices.push_back(notice);
    }
    // The search frame takes the backup's size as the main window routes it; the rest is recorded.
    void Report(ClientReport report, WPARAM wParam, LPARAM) override {
        // The two size reports are posted to the frame's window with the report's wParam and are
        // never recorded; if no frame has been set yet, they are dropped.
        if (report == ClientReport::BackupSize || report == ClientReport::BackupSizeUnanswered) {
            if (const HWND hwnd = m_frame.load()) {
                ::PostMessage(hwnd,
                              report == ClientReport::BackupSize ? WM_KELO_BACKUP_SIZE : WM_KELO_BACKUP_SIZE_UNANSWERED,
                              wParam, 0);
            }
            return;
        }
        // Every other report is kept in arrival order for Posted, which the second test uses to
        // wait for BackupEnded.
        std::lock_guard lock(m_lock);
        m_posted.push_back(report);
    }
    void ReportEvent(ClientEvent, int) override {}
    void WriteLocalLog(int, int, const char*, const char*) override {}
    void PostConnectFailed(LPARAM notice) override { PostNotice(notice, NoticeSubject::General); }
    void PostWrongProduct() override {}
    // The reply is moved into a call queued for the UI thread's pump, and the sink is read when
    // that call runs, not when it is posted; mutable lets the captured bytes be moved again into
    // OnSearchReply.
    void DeliverSearchReply(UINT readyMessage, std::vector<BYTE> bytes, DWORD count) override {
        CMessagePump::PostTask([this, readyMessage, bytes = std::move(bytes), count]() mutable {
            if (sink != nullptr) {
                sink->OnSearchReply(readyMessage, std::move(bytes), count);
            }
        });
    }
    // Goes through the same queue as the replies, so the frame sees the cleared flag on the UI
    // thread.
    void ClearSearchBusy() override {
        CMessagePump::PostTask([this] {
            if (sink != nullptr) {
                sink->OnSearchBusyCleared();
            }
        });
    }

    bool Posted(ClientReport report) {
        std::lock_guard lock(m_lock);
        return std::find(m_posted.begin(), m_posted.end(), report) != m_posted.end();
    }
    std::vector<LPARAM> Notices() {
        std::lock_guard lock(m_lock);
        return m_notices;
    }

private:
    std::atomic<HWND> m_frame{nullptr};
    // Guards m_posted and m_notices, which Posted and Notices read while the client adds to them.
    std::mutex m_lock;
    std::vector<ClientReport> m_posted;
    std::vector<LPARAM> m_notices;
};

class SimEndToEnd : public ::testing::Test {
protected:
    // One simulator serves every test of the suite; when it is missing or fails to start, s_sim
    // stays null and each SetUp fails its first assertion instead of the suite being skipped.
    static void SetUpTestSuite() {
        if (!SimProcess::Available()) {
            return;
        }
        s_sim = new SimProcess;
        if (!s_sim->Start({"--resolution", "cif", "--loop-seconds", "1", "--days", "2", "--channels", "4", "--clock",
                           std::to_string(kClock)})) {
            delete s_sim;
            s_sim = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete s_sim;
        s_sim = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(s_sim, nullptr) << "the recorder simulator did not start";
        // mkdtemp replaces the XXXXXX in place, so the name must be a writable array.
        char name[] = "/tmp/kelo-archive-sim-XXXXXX";
        m_save = ::mkdtemp(name);
        DvrClientTiming timing;
        timing.idleWait = 10ms;
        timing.disconnectWait = 100ms;
        client = std::make_unique<CDvrClient>(DvrClientSeams{&host, &video, &media}, timing);
        DownloadWriterOptions options;
        // Downloads land under this temporary folder, which the second test searches and TearDown
        // removes.
        options.saveLocation = m_save;
        client->Backup().SetDownloadOptions(options);
        client->Login().SetConnectParams("127.0.0.1", DWORD(s_sim->Port()), "admin", "1234");
        ASSERT_TRUE(client->Connect());
        // host.client is set only once the client is live, and the frame is created after that.
        ASSERT_TRUE(PumpUntil([&] { return client->IsLive(); }, 60000));
        host.client = client.get();
        frame = std::make_unique<CRemoteSearchDlg>(host, 255, &host.main);
        ASSERT_TRUE(frame->Create(CRemoteSearchDlg::IDD, &host.main));
        frame->ShowWindow(SW_SHOW);
        Flush();
    }
    void TearDown() override {
        // The window is destroyed and posted work is flushed while the frame object still exists;
        // the frame is then freed before the client disconnects, and a second flush drains what
        // the disconnect posts before the folder goes.
        if (frame && frame->GetSafeHwnd() != nullptr) {
            frame->DestroyWindow();
        }
        Flush();
        frame.reset();
        host.client = nullptr;
        if (client) {
            client->Disconnect();
            client.reset();
        }
        Flush();
        std::filesystem::remove_all(m_save);
    }

    template <typename Page>
    Page* WaitPage(int slot) {
        Page* page = nullptr;
        // Pumps until the slot holds a page of the wanted type; on a timeout the result is null,
        // which every caller asserts on.
        PumpUntil([&] { return (page = dynamic_cast<Page*>(frame->Page(slot))) != nullptr; }, 60000);
        return page;
    }

    static SimProcess* s_sim;
    BridgeHost host;
    RecordingVideoView video;
    FakeMediaFactory media;
    std::unique_ptr<CDvrClient> client;
    std::unique_ptr<CRemoteSearchDlg> frame;
    std::filesystem::path m_save;
};

SimProcess* SimEndToEnd::s_sim = nullptr;

TEST_F(SimEndToEnd, AMonthQueryFillsTheCalendarAndADayQueryTheTimeline) {
    FrameRig::Click(*frame->Page(kSlotSearchMenu), IDC_SEARCH_MENU_CALENDAR);
    auto* calendar = WaitPage<CPlayCalendarDlg>(kSlotPlayCalendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(frame->IsBusy());
    EXPECT_EQ(calendar->SelectedYear(), 2024);
    EXPECT_EQ(calendar->SelectedMonth(), 2);
    ASSERT_EQ(calendar->DayButton(14).m_bMarked, 1); // the simulator's clock day
    EXPECT_EQ(calendar->DayButton(20).m_bMarked, 0);

    // The day button is clicked by its control id, kIdFirstDay plus the same index 14.
    FrameRig::Click(*calendar, CPlayCalendarDlg::kIdFirstDay + 14);
    auto* timeline = WaitPage<CDayTimelineDlg>(kSlotDayTimeline);
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(frame->IsBusy());
    CString date;
    timeline->Label(25).GetWindowText(date);
    EXPECT_EQ(date, "2024 - 03 - 15");
    ASSERT_FALSE(frame->DayRecords().empty());
    CDrawRecorder recorder;
    {
        // The capture lives only in this scope, so the grab is made inside it.
        CDrawRecorder::ThreadCapture capture(recorder);
        timeline->GetHost()->grab();
    }
    int bars = 0;
    for (const DrawRecord& d : recorder.Of(DrawRecord::Op::Blt)) {
        bars += d.rect.bottom - d.rect.top == 8 && d.rect.left >= 113 ? 1 : 0;
    }
    EXPECT_GT(bars, 0);
    EXPECT_TRUE(host.Notices().empty());
}

TEST_F(SimEndToEnd, ABackupPickedOnTheCalendarAndTimelinesDownloadsToFiles) {
    FrameRig::Click(*frame, 431);
    FrameRig::Click(*frame->Page(kSlotBackupMenu), IDC_SEARCH_MENU_CALENDAR);
    auto* calendar = WaitPage<CBackupCalendarDlg>(kSlotBackupCalendar);
    ASSERT_NE(calendar, nullptr);
    // The backup calendar marks the same day as the play calendar.
    ASSERT_EQ(calendar->DayButton(14).m_bMarked, 1);
    FrameRig::Click(*calendar, CPlayCalendarDlg::kIdFirstDay + 14);
    auto* start = WaitPage<CBackupTimelineDlg>(kSlotBackupTimeline);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->Mode(), 0);

    // Three seconds from the first ten-second stretch of that day's recordings.
    const DWORD dayStart = Utc(2024, 2, 14);
    // Each segment's begin is clamped to dayStart; the earliest begin of a segment that runs at
    // least 10 seconds past it and begins before dayStart + 86000 wins. E.g. a segment from
    // dayStart - 30 to dayStart + 60 gives from = dayStart.
    DWORD from = 0;
    for (const RecSegment& s : frame->DayRecords()) {
        const DWORD begin = std::max(s.Start(), dayStart);
        if (s.End() >= begin + 10 && begin < dayStart + 86000 && (from == 0 || begin < from)) {
            from = begin;
        }
    }
    // Zero means that no segment qualified.
    ASSERT_NE(from, 0u);
    const RecorderFields f = SplitRecorderTimeOrEpoch(from + 1);
    const RecorderFields t = SplitRecorderTimeOrEpoch(from + 4);
    // The three seconds must not cross into another recorder day, since both ends are picked from
    // the same day button.
    ASSERT_EQ(f.day, t.day);
    start->OnTimePicked(1, f.hour, f.minute, f.second);
    FrameRig::Click(*start, 481); // Next: the end day from the same month records
    calendar = WaitPage<CBackupCalendarDlg>(kSlotBackupCalendar);
    ASSERT_NE(calendar, nullptr);
    FrameRig::Click(*calendar, CPlayCalendarDlg::kIdFirstDay + 14);
    // The end page sits in the start page's slot, so WaitPage would return the start page at once;
    // instead the wait is for that slot to hold a page in mode 1.
    CBackupTimelineDlg* end = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            end = dynamic_cast<CBackupTimelineDlg*>(frame->Page(kSlotBackupTimeline));
            return end != nullptr && end->Mode() == 1;
        },
        60000));
    end->OnTimePicked(3, t.hour, t.minute, t.second);
    FrameRig::Click(*end, 480);
    // Waits for the backup button to enable, then checks the size the frame was given through
    // Report's post.
    ASSERT_TRUE(PumpUntil([&] { return end->m_btnBackup.IsWindowEnabled() != FALSE; }, 60000));
    EXPECT_GT(end->Size().kbytes, 0u);
    EXPECT_FALSE(frame->IsBusy());

    // The frame hides once the backup starts; the test then waits for BackupEnded to be recorded
    // and for the writer to be gone before the files are read.
    FrameRig::Click(*end, 482);
    EXPECT_TRUE(PumpUntil([&] { return !frame->IsWindowVisible(); }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return host.Posted(ClientReport::BackupEnded); }, 120000));
    ASSERT_TRUE(PumpUntil([&] { return !client->Backup().HasDownloadWriter(); }, 60000));

    // Each set is an index file in the download folder, with a .vih and a .vid file of the same
    // stem beside it.
    const std::vector<std::filesystem::path> sets = ListIndexFiles(DownloadFolder(m_save));
    ASSERT_FALSE(sets.empty());
    IndexFileContents contents;
    ASSERT_TRUE(ReadIndexFile(sets.front(), contents));
    ASSERT_FALSE(contents.segments.empty());
    // The picked range runs from from + 1 to from + 4; the bound on the end allows one second past
    // the picked end.
    EXPECT_GE(contents.segments.front().start, from + 1);
    EXPECT_LE(contents.segments.back().end, from + 5);
    for (const char* extension : {".vih", ".vid"}) {
        std::filesystem::path other = sets.front();
        other.replace_extension(extension);
        EXPECT_TRUE(std::filesystem::exists(other)) << extension;
    }
    EXPECT_TRUE(host.Notices().empty());
}

} // namespace
