// The firmware upgrade: which images the upgrade folder offers, the build date of boot loaders, the
// upload in chunks, the dialog's run through the recorder's answers (a scripted recorder), and the
// whole upload against the recorder simulator.
#include "app/ClientReportRoutes.h"
#include "app/FwUpgradeDlg.h"
#include "app/FwUploadPacer.h"
#include "protocol/ByteOrder.h"
#include "protocol/ClientMessages.h"
#include "protocol/DvrClient.h"
#include "protocol/MessageIds.h"
#include "protocol/ReasonCodes.h"
#include "tests/app/AppTestEnv.h"
#include "tests/app/ShellDialogTestSupport.h"
#include "tests/protocol/FakeMedia.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/SimProcess.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

constexpr const char* kBootName = "Boot_Loader"; // 11 characters, as a boot loader names itself

// An image file: its 64-byte header at the start, or at the end behind the 0xEA000014 mark.
std::string Image(const char* part, DWORD version, std::size_t size, bool headerAtEnd = false) {
    std::string bytes(size, '\x5A');
    // With the header at the end it starts 64 bytes before the end: a 300-byte image puts it at
    // 236. The size must then be at least 64, or the subtraction wraps.
    const std::size_t at = headerAtEnd ? size - 64 : 0;
    // The whole header is zeroed first, so a part name shorter than 32 bytes ends in a NUL, and so
    // does an empty name.
    std::memset(bytes.data() + at, 0, 64);
    BYTE be[4];
    // The version goes in big-endian at header offset 8: a version of 7 becomes the bytes 00 00 00
    // 07.
    WriteBE32(be, version);
    std::memcpy(bytes.data() + at + 8, be, 4);
    // The part name is copied without its terminator from offset 32; the zeroed header supplies
    // the end.
    std::memcpy(bytes.data() + at + 32, part, std::strlen(part));
    if (headerAtEnd) {
        // The bytes 14 00 00 EA, read little-endian, are the 0xEA000014 mark named above the
        // function.
        std::memcpy(bytes.data(), "\x14\x00\x00\xEA", 4);
    }
    return bytes;
}

// A boot loader: "VBoot" at 3, its name from 4, and its build date somewhere in the first 256 bytes.
std::string BootLoader(const std::string& date, std::size_t dateAt = 40) {
    // All 400 bytes start as zero, so whatever follows the date reads as NULs.
    std::string bytes(400, '\0');
    // "VBoot" occupies bytes 3 to 7 and "Boot_Loader" bytes 4 to 14, the same letters shared. So
    // the name must reach byte 14 before a scan can match it to entry 0.
    std::memcpy(bytes.data(), "abcVBoot_Loader", 15);
    // The copy is clipped at the buffer's end, and an empty date copies nothing and leaves only
    // zeros.
    std::memcpy(bytes.data() + dateAt, date.data(), std::min(date.size(), bytes.size() - dateAt));
    return bytes;
}

DWORD Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC and ignores the weekday, day of year and daylight flag. The
    // result is narrowed to a DWORD, the width the recorder's versions use.
    return DWORD(timegm(&t));
}

// The recorder's parts as the client keeps them: rows 0-4 stand for entries 0, 3, 4, 5, 6.
HelloInfo Recorder() {
    HelloInfo hello{};
    // Entries 1 and 2 keep empty names, which is why an image with an empty part name matches an
    // entry but finds no row.
    const std::pair<int, const char*> names[] = {{0, kBootName}, {3, "KERNEL"}, {4, "WEB"}, {5, "APP"}, {6, "FRONT"}};
    for (const auto& [entry, name] : names) {
        // strncpy stops at 31 characters and, with the zero-initialised HelloInfo, leaves each
        // name terminated.
        std::strncpy(hello.FirmName[entry], name, 31);
    }
    // Entry 0's version is a build time in seconds, because boot loaders are compared by build
    // date rather than by a version number.
    hello.FirmVer[0] = Utc(2009, 1, 1, 0, 0, 0);
    // The kernel stands at 4 and the other three parts at 10, the values the scan tests compare
    // images against.
    hello.FirmVer[3] = 4;
    hello.FirmVer[4] = 10;
    hello.FirmVer[5] = 10;
    hello.FirmVer[6] = 10;
    return hello;
}

class FwFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window must exist before the host points at it and before any dialog is created
        // as its child.
        ASSERT_TRUE(main.Make());
        host.main = &main;
        host.hello = Recorder();
        host.location = env.Location();
        host.connection = peer.client;
    }
    void TearDown() override {
        main.DestroyWindow();
        // Flush runs whatever destroying the window left queued, so nothing spills into the next
        // test.
        Flush();
    }
    // The scan reads only this folder, under the test environment's location.
    fs::path Upgrade() const { return fs::path(env.Location()) / "Upgrade"; }
    void Put(const std::string& name, const std::string& bytes) { AppTestEnv::WriteBytes(Upgrade() / name, bytes); }

    AppTestEnv env;
    MainStandIn main;
    FakeShellHost host;
    ScriptedPeer peer;
};

// ---- images

TEST(FwBuildDate, ReadsTheDateAfterTheFirstParenthesis) {
    // The expected result is 0 for a parsed date and -1 for a refusal; the time is only compared
    // when the parse succeeds.
    struct Case {
        const char* text;
        int result;
        DWORD time;
    };
    const Case cases[] = {
        {"v1.2 (Jan 15 2008 - 12:34:56) build", 0, Utc(2008, 1, 15, 12, 34, 56)},
        {"(Dec 31 2037 - 23:59:59)", 0, Utc(2037, 12, 31, 23, 59, 59)},
        {"(Feb  5 2009 - 01:02:03)", 0, Utc(2009, 2, 5, 1, 2, 3)}, // a one-digit day as compilers write it
        {"(jan 15 2008 - 12:34:56)", -1, 0},                       // month names in exact case only
        {"(Jun 15 2008 - 12:34:56)", 0, Utc(2008, 6, 15, 12, 34, 56)},
        {"no date at all", -1, 0},
        {"x (Foo 15 2008 - 12:34:56) (Jan 1 2008 - 00:00:00)", -1, 0}, // only the first '(' counts
    };
    for (const Case& c : cases) {
        // The head is zeroed, so each text ends in a NUL and the rest of the 256 bytes holds
        // nothing.
        BYTE head[256] = {};
        std::memcpy(head, c.text, std::strlen(c.text));
        // The time starts on a sentinel, so a success that left it untouched would fail the
        // comparison.
        DWORD time = 0xDEADBEEF;
        EXPECT_EQ(CFwUpgradeDlg::ParseBuildDate(head, sizeof head, &time), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(time, c.time) << c.text;
        }
    }
}

TEST(FwBuildDate, ADateCutOffByTheEndOfTheHeadIsRefused) {
    // The '(' lies so close to the end that the seconds would be read past the 256 bytes.
    BYTE head[256] = {};
    // The date is 24 characters, counting both parentheses.
    const char* date = "(Jan 15 2008 - 12:34:56)";
    // Twenty-two bytes placed at 234 reach byte 255 and lose the last digit of the seconds, so the
    // parser must refuse rather than read past the head.
    std::memcpy(head + 256 - 22, date, 22);
    DWORD time = 0;
    EXPECT_EQ(CFwUpgradeDlg::ParseBuildDate(head, sizeof head, &time), -1);
    // Twenty-three bytes at 233 end exactly on the seconds' last digit. The closing ')' falls
    // outside the head and is not needed; the new '(' at 233 is now the first one.
    std::memcpy(head + 256 - 23, date, 23); // exactly fits
    EXPECT_EQ(CFwUpgradeDlg::ParseBuildDate(head, sizeof head, &time), 0);
    EXPECT_EQ(time, Utc(2008, 1, 15, 12, 34, 56));
}

TEST(FwRows, RowsStandForEntriesZeroAndThreeToSix) {
    const int entries[] = {0, 3, 4, 5, 6};
    // Rows 0 to 4 map to entries 0, 3, 4, 5 and 6, and each entry maps back to its own row.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(CFwUpgradeDlg::GetIdxToType(row), entries[row]);
        EXPECT_EQ(CFwUpgradeDlg::GetTypeToIdx(entries[row]), row);
    }
    // Entries 1 and 2, negatives, and entries past 6 have no row and give -1, as do rows outside 0
    // to 4.
    for (int bad : {-1, 1, 2, 7, 19, 20}) {
        EXPECT_EQ(CFwUpgradeDlg::GetTypeToIdx(bad), -1) << bad;
    }
    EXPECT_EQ(CFwUpgradeDlg::GetIdxToType(5), -1);
    EXPECT_EQ(CFwUpgradeDlg::GetIdxToType(-1), -1);
}

TEST_F(FwFixture, TheScanOffersOnlyImagesNewerThanTheRecorderAndTheRowsOtherImages) {
    // Both kernels are newer than the recorder's 4. The count below includes kernel_a even though
    // kernel_b, newer and later by name, takes the slot.
    Put("kernel_a.bin", Image("KERNEL", 5, 100));
    Put("kernel_b.bin", Image("KERNEL", 7, 100)); // of 5 and 7 against 4, only 7 is offered
    Put("app_equal.bin", Image("APP", 10, 100));  // equal to the recorder's: not offered
    // This WEB image carries its header at the end behind the mark and is still read: version 11
    // against 10 is offered.
    Put("web_end.bin", Image("WEB", 11, 300, true));
    // Forty bytes cannot hold the 64-byte header, so the file is skipped.
    Put("short.bin", Image("WEB", 12, 64).substr(0, 40)); // shorter than a header
    Put("noname.bin", Image("", 99, 100));                // matches an empty entry without a row
    Put("boot.bin", BootLoader("(Mar 14 2010 - 08:09:10)"));
    Put("Front_2.bin", Image("FRONT", 20, 100));
    // Front_2 and front_1 are equal, so the count leaves Front_2 out and row 4 keeps front_1.
    Put("front_1.bin", Image("FRONT", 20, 100)); // equal images: the first by name wins, whatever the case
    // A directory whose name ends in .bin is not read as an image.
    fs::create_directories(Upgrade() / "folder.bin");

    CFwUpgradeDlg dlg(host, 255);
    // Five: boot, front_1, kernel_a, kernel_b and web_end, in the scan's order.
    EXPECT_EQ(dlg.ScanUpgradeFolder(), 5); // boot, front_1, kernel_a, kernel_b, web_end

    // Each slot keeps its announcement ready to send, with the version stored big-endian.
    const auto version = [&](int row) { return ReadBE32(dlg.Slot(row).request.version); };
    ASSERT_EQ(dlg.Slot(0).offered, 1);
    // For a boot loader the announced version is the build date parsed from its head, not a header
    // field.
    EXPECT_EQ(version(0), Utc(2010, 3, 14, 8, 9, 10));
    // A boot loader's announced name holds its first 15 bytes as they stand in the file.
    EXPECT_EQ(std::string(dlg.Slot(0).request.name, 15), "abcVBoot_Loader");
    ASSERT_EQ(dlg.Slot(1).offered, 1);
    EXPECT_EQ(version(1), 7u);
    EXPECT_EQ(fs::path(dlg.Slot(1).path).filename(), "kernel_b.bin");
    ASSERT_EQ(dlg.Slot(2).offered, 1);
    EXPECT_EQ(version(2), 11u);
    // APP's 10 equals the recorder's 10, so row 3 stays unoffered.
    EXPECT_EQ(dlg.Slot(3).offered, 0);
    ASSERT_EQ(dlg.Slot(4).offered, 1);
    EXPECT_EQ(fs::path(dlg.Slot(4).path).filename(), "front_1.bin");

    // The announcement as it goes out: version big-endian at 4, the entry at 16, the name at 21.
    const auto* body = reinterpret_cast<const BYTE*>(&dlg.Slot(1).request);
    // Bytes 0 to 3 are zero and bytes 4 to 7 hold version 7 big-endian.
    const BYTE expected[8] = {0, 0, 0, 0, 0, 0, 0, 7};
    EXPECT_EQ(std::memcmp(body, expected, 8), 0);
    EXPECT_EQ(body[16], 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(body + 21), "KERNEL");
    // Bytes 53 to 55 are zero and end the 56-byte body, the length that ReadAnnouncement checks
    // for.
    EXPECT_EQ(body[53] | body[54] | body[55], 0);
}

TEST_F(FwFixture, BootLoadersNeedTheirNameADateAndANewerBuild) {
    struct Case {
        const char* what;
        std::string bytes;
        bool offered;
    };
    std::string otherName = BootLoader("(Mar 14 2010 - 08:09:10)");
    // Byte 10 is the first 'o' of "Loader", so the name no longer matches entry 0's "Boot_Loader".
    otherName[10] = 'X';
    const Case cases[] = {
        {"newer", BootLoader("(Mar 14 2010 - 08:09:10)"), true},
        {"older than the recorder", BootLoader("(Mar 14 2008 - 08:09:10)"), false},
        {"no month", BootLoader("(Foo 14 2010 - 08:09:10)"), false},
        {"another loader's name", otherName, false},
        {"too short for its name", BootLoader("").substr(0, 12), false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so only its one file is scanned.
        fs::remove_all(Upgrade());
        // Each case builds a new dialog, so no slot carries over from the previous file.
        Put("boot.bin", c.bytes);
        CFwUpgradeDlg dlg(host, 255);
        EXPECT_EQ(dlg.ScanUpgradeFolder(), c.offered ? 1 : 0) << c.what;
        EXPECT_EQ(dlg.Slot(0).offered, c.offered ? 1 : 0) << c.what;
    }
}

// ---- the upload

TEST(FwProgress, PercentagesOfLargeImagesDoNotOverflow) {
    EXPECT_EQ(CFwUpgradeDlg::ProgressPercent(0, 100), 0);
    EXPECT_EQ(CFwUpgradeDlg::ProgressPercent(50, 100), 50);
    // The percentage is floored: 8000 of 8001 gives 99, and 100 is reached only when every byte is
    // sent.
    EXPECT_EQ(CFwUpgradeDlg::ProgressPercent(8000, 8001), 99);
    // Three billion times 100 needs more than 32 bits, so the test fails if the sum is done in a
    // 32-bit type.
    EXPECT_EQ(CFwUpgradeDlg::ProgressPercent(3000000000ULL, 4000000000ULL), 75);
    // A total of zero gives 0 rather than dividing by zero.
    EXPECT_EQ(CFwUpgradeDlg::ProgressPercent(5, 0), 0);
}

// What an upload may keep on its way: a quarter of a second of what the link delivers, never less
// than one chunk message, and only one chunk once the link has stopped taking bytes.
TEST(FwUploadPacer, KeepsAQuarterSecondOfTheLinksSpeedOnItsWay) {
    using namespace std::chrono_literals;
    // The pacer is built with the size of one chunk message, which is the least it ever allows on
    // its way.
    constexpr std::size_t kChunk = 8016;
    struct Case {
        const char* what;
        std::size_t bytesPerSecond; // what the link delivers of the upload for the first second
        std::size_t queued;         // what is on its way throughout
        bool othersQueued;          // the queued bytes are other senders', not the upload's
        bool stalls;                // then nothing is delivered for a second
        std::size_t bound;
    };
    const Case cases[] = {
        {"nothing noted yet", 0, 0, false, false, kChunk},
        {"a slow line: 2 kB/s", 2000, 0, false, false, kChunk},
        {"half a megabit", 65536, 4000, false, false, 16384},
        {"a fast link", 40000000, 0, false, false, 10000000},
        {"a link that stopped", 65536, 9000, false, true, kChunk},
        {"other senders' bytes queued", 1000, 500000, true, false, kChunk},
    };
    for (const Case& c : cases) {
        CFwUploadPacer pacer(kChunk);
        // Times start an hour past the clock's epoch, so no sample falls at time zero.
        const auto start = CFwUploadPacer::Clock::time_point{} + 1h;
        const std::size_t ownQueued = c.othersQueued ? 0 : c.queued;
        auto note = [&](int ms, std::uint64_t delivered) {
            // The first argument is what the upload has handed over: bytes delivered plus its own
            // bytes still queued. The second is everything queued on the link.
            pacer.Note(delivered + ownQueued, c.queued, start + std::chrono::milliseconds(ms));
        };
        for (int ms = 0; c.bytesPerSecond > 0 && ms <= 1000; ms += 10) {
            // Samples come every 10 ms with deliveries rising evenly: at 500 ms a 65536-byte link
            // has delivered 32768.
            note(ms, std::uint64_t(c.bytesPerSecond) * std::uint64_t(ms) / 1000);
        }
        for (int ms = 1010; c.stalls && ms <= 2000; ms += 10) {
            // During the stall the delivered count stays at its one-second value while the time
            // runs on.
            note(ms, c.bytesPerSecond);
        }
        // Within one sample's worth of the quarter second.
        EXPECT_GE(pacer.Bound(), c.bound) << c.what;
        // The bound may be up to 5% over, one 10 ms sample's worth and more: 16384 allows up to
        // 17203. It may also be one chunk when the expected bound is smaller.
        EXPECT_LE(pacer.Bound(), std::max(kChunk, c.bound + c.bound / 20)) << c.what;
        // With nothing on its way, one chunk is always admitted.
        EXPECT_TRUE(pacer.Admits(0, kChunk)) << c.what;
        // With bound minus one chunk plus one byte on its way, one more chunk would pass the bound
        // by a byte and is refused.
        EXPECT_FALSE(pacer.Admits(pacer.Bound() - kChunk + 1, kChunk)) << c.what;
    }
}

TEST_F(FwFixture, AnImageGoesOutInChunksOfAtMost8000BytesTheLastOneMarked) {
    struct Case {
        std::size_t size;
        std::vector<DWORD> chunks;
    };
    const Case cases[] = {
        {1, {1}},
        {8000, {8000}},
        {8001, {8000, 1}},
        {20000, {8000, 8000, 4000}},
    };
    for (const Case& c : cases) {
        std::string bytes(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i) {
            // The bytes depend on their position and on the size, so a lost, repeated or reordered
            // chunk changes what is received.
            bytes[i] = char(i * 7 + c.size);
        }
        const fs::path path = env.Root() / "image.bin";
        AppTestEnv::WriteBytes(path, bytes);
        std::atomic<bool> abort{false};
        std::vector<int> progress;
        CFwUpgradeDlg::UploadResult result = CFwUpgradeDlg::kUploadFailed;
        // SendImage blocks while it sends, so it runs on its own thread while this thread plays
        // the recorder and reads the chunks.
        std::thread sender([&] {
            result = CFwUpgradeDlg::SendImage(*peer.client, path.c_str(), abort, [&](int p) { progress.push_back(p); });
        });
        std::string received;
        for (std::size_t k = 0; k < c.chunks.size(); ++k) {
            auto m = peer.Read();
            ASSERT_TRUE(m) << c.size;
            EXPECT_EQ(m->id, Msg::FW_DATA);
            EXPECT_EQ(m->length, c.chunks[k]) << c.size << " chunk " << k;
            // Only the final chunk carries the last mark: 8001 bytes give 8000 unmarked, then 1
            // marked.
            EXPECT_EQ(m->last, k + 1 == c.chunks.size()) << c.size << " chunk " << k;
            received.append(m->payload.begin(), m->payload.end());
        }
        sender.join();
        EXPECT_EQ(result, CFwUpgradeDlg::kUploadSent);
        EXPECT_EQ(received, bytes) << c.size;
        // Progress is reported once per chunk and ends at 100.
        ASSERT_EQ(progress.size(), c.chunks.size());
        EXPECT_EQ(progress.back(), 100);
        // Nothing follows the last chunk.
        EXPECT_TRUE(peer.Quiet(50));
    }
}

TEST_F(FwFixture, NothingGoesOutForAnAbortedEmptyOrMissingImage) {
    const fs::path image = env.Root() / "image.bin";
    AppTestEnv::WriteBytes(image, std::string(9000, 'x'));
    const fs::path empty = env.Root() / "empty.bin";
    AppTestEnv::WriteBytes(empty, "");
    // The abort flag is already set before the send, so the image is refused before any byte goes
    // out.
    std::atomic<bool> abort{true};
    std::atomic<bool> go{false};
    EXPECT_EQ(CFwUpgradeDlg::SendImage(*peer.client, image.c_str(), abort, {}), CFwUpgradeDlg::kUploadAborted);
    // An empty file and a missing file both fail without sending, while the go flag leaves them
    // not aborted.
    EXPECT_EQ(CFwUpgradeDlg::SendImage(*peer.client, empty.c_str(), go, {}), CFwUpgradeDlg::kUploadFailed);
    EXPECT_EQ(CFwUpgradeDlg::SendImage(*peer.client, (env.Root() / "none").c_str(), go, {}),
              CFwUpgradeDlg::kUploadFailed);
    EXPECT_TRUE(peer.Quiet(50));
}

// A recorder that stops taking bytes fails the upload once a send's deadline has passed without
// any of them arriving, instead of keeping the upload waiting for ever.
TEST_F(FwFixture, ARecorderThatTakesNothingMoreFailsTheUpload) {
    const fs::path image = env.Root() / "image.bin";
    // The peer never reads, so four megabytes fill the link and the send's deadline passes.
    AppTestEnv::WriteBytes(image, std::string(4 * 1024 * 1024, 'k'));
    std::atomic<bool> go{false};
    EXPECT_EQ(CFwUpgradeDlg::SendImage(*peer.client, image.c_str(), go, {}), CFwUpgradeDlg::kUploadFailed);
}

// ---- the dialog against a scripted recorder

class FwDialog : public FwFixture {
protected:
    void Open() {
        // The second constructor argument is passed as in every other test.
        dlg = std::make_unique<CFwUpgradeDlg>(host, 255);
        // The scan runs before Create, so the dialog's rows show what it offered.
        dlg->ScanUpgradeFolder();
        ASSERT_TRUE(dlg->Create(CFwUpgradeDlg::IDD, &main));
        Flush();
    }
    void TearDown() override {
        if (dlg) {
            // The dialog is destroyed before the fixture destroys main, its parent window.
            dlg->DestroyWindow();
            dlg.reset();
        }
        FwFixture::TearDown();
    }
    void Answer(UINT message, WPARAM wParam = 0) {
        // SendMessage delivers the answer at once, and Flush then runs whatever the answer posted.
        dlg->SendMessage(message, wParam, 0);
        Flush();
    }
    // Reads the announcement of the next image; its part.
    int ReadAnnouncement() {
        auto m = peer.Read();
        // Anything but a 56-byte FW_UPDATE_REQ counts as no announcement.
        if (!m || m->id != Msg::FW_UPDATE_REQ || m->length != 56) {
            return -1;
        }
        // Byte 16 of the body is the announced entry.
        return m->payload[16];
    }
    std::string RowText(int row) { return TextOf(dlg->m_rowStatus[std::size_t(row)]); }
    bool WaitUploadEnded() {
        // The upload runs on its own thread; this pumps messages until it has ended.
        return PumpUntil([&] { return !dlg->IsUploading(); });
    }

    std::unique_ptr<CFwUpgradeDlg> dlg;
};

TEST_F(FwDialog, OfferedRowsAreCheckedAndStartFollowsTheChecks) {
    Put("kernel.bin", Image("KERNEL", 5, 100));
    Put("web.bin", Image("WEB", 11, 100));
    Open();
    // Creating the dialog registers its window with the host as the firmware dialog.
    EXPECT_EQ(host.registered[ClientWindow::FirmwareDialog], dlg->GetSafeHwnd());
    // There are six check boxes for five rows; only rows 1 and 2, KERNEL and WEB, are offered
    // here.
    const bool offered[6] = {false, true, true, false, false, false};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(dlg->m_check[std::size_t(r)].GetCheck() != 0, offered[r]) << r;
        EXPECT_EQ(dlg->m_check[std::size_t(r)].IsWindowEnabled() != FALSE, offered[r]) << r;
    }
    // The sixth check box is hidden.
    EXPECT_FALSE(Visible(dlg->m_check[5]));
    EXPECT_TRUE(dlg->m_btnStart.IsWindowEnabled());

    Click(dlg->m_check[1]);
    EXPECT_TRUE(dlg->m_btnStart.IsWindowEnabled());
    // Start stays enabled while at least one offered row is checked.
    Click(dlg->m_check[2]); // every offered row unchecked
    EXPECT_FALSE(dlg->m_btnStart.IsWindowEnabled());
    Click(dlg->m_check[2]);
    EXPECT_TRUE(dlg->m_btnStart.IsWindowEnabled());
}

TEST_F(FwDialog, CheckedImagesGoOneAfterTheOtherThroughTheRecordersAnswers) {
    // 8001 bytes make two chunks.
    std::string kernel = Image("KERNEL", 5, 8001);
    Put("kernel.bin", kernel);
    Put("web.bin", Image("WEB", 11, 100));
    Open();

    Click(dlg->m_btnStart);
    // Start announces the first checked image, KERNEL with entry 3, and Stop replaces Start.
    ASSERT_EQ(ReadAnnouncement(), 3);
    EXPECT_FALSE(Visible(dlg->m_btnStart));
    EXPECT_TRUE(Visible(dlg->m_btnStop));

    // A duplicate ACK never starts a second upload of the image.
    Answer(WM_KELO_FW_UPDATE_ACK);
    Answer(WM_KELO_FW_UPDATE_ACK);
    // The status stays at sending after the second ACK.
    EXPECT_EQ(dlg->Status(), CFwUpgradeDlg::kStatusSending);
    std::string received;
    for (;;) {
        auto m = peer.Read();
        ASSERT_TRUE(m);
        ASSERT_EQ(m->id, Msg::FW_DATA);
        received.append(m->payload.begin(), m->payload.end());
        if (m->last) {
            break;
        }
    }
    EXPECT_EQ(received, kernel);
    ASSERT_TRUE(WaitUploadEnded());
    Flush();
    EXPECT_TRUE(peer.Quiet(100));
    // Row 1 is the kernel's row, and its bar reaches 100 once the last chunk is sent.
    EXPECT_EQ(dlg->m_progress[1].GetPos(), 100);
    // Close stays disabled while the recorder's word on the sent image is awaited.
    EXPECT_FALSE(dlg->m_btnClose.IsWindowEnabled());

    // DATA_RX_DONE only marks the image received; UPDATE_DONE finishes the row.
    Answer(WM_KELO_FW_DATA_RX_DONE);
    EXPECT_EQ(dlg->Status(), CFwUpgradeDlg::kStatusReceived);
    Answer(WM_KELO_FW_UPDATE_DONE);
    EXPECT_EQ(RowText(1), "Done");
    EXPECT_EQ(dlg->FinishedCount(), 1);

    // The next checked image is announced at once; the recorder refuses it.
    ASSERT_EQ(ReadAnnouncement(), 4);
    // The NACK's wParam is the reason: 17 shows as "Wrong image".
    Answer(WM_KELO_FW_UPDATE_NACK, 17);
    EXPECT_EQ(RowText(2), "Wrong image");
    EXPECT_EQ(dlg->Status(), CFwUpgradeDlg::kStatusIdle);
    // Nothing is left: Start shows but cannot start, Close can close.
    EXPECT_TRUE(Visible(dlg->m_btnStart));
    EXPECT_FALSE(dlg->m_btnStart.IsWindowEnabled());
    EXPECT_FALSE(Visible(dlg->m_btnStop));
    EXPECT_TRUE(dlg->m_btnClose.IsWindowEnabled());
    EXPECT_TRUE(peer.Quiet(50));

    // Closing after a finished upgrade offers to restart the recorder.
    Click(dlg->m_btnClose);
    // Exactly one notice is posted on close, asking about a restart, because one image finished.
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], LPARAM(kNoticeFirmwareAskRestart));
}

TEST_F(FwDialog, RefusalsAndFailuresNameTheirReasonOnTheRow) {
    struct Case {
        UINT message;
        WPARAM reason;
        const char* text;
    };
    const Case cases[] = {
        {WM_KELO_FW_UPDATE_NACK, 1, "Request refused."},
        {WM_KELO_FW_UPDATE_NACK, 18, "Recorder busy"},
        {WM_KELO_FW_UPDATE_NACK, 99, ""},
        {WM_KELO_FW_DATA_RX_FAIL, 3, "Failed"},
        {WM_KELO_FW_UPDATE_FAIL, 3, "Failed"},
    };
    Put("kernel.bin", Image("KERNEL", 5, 100));
    for (const Case& c : cases) {
        // Each case reopens a new dialog, which rescans the folder and starts from no finished
        // image.
        Open();
        Click(dlg->m_btnStart);
        ASSERT_EQ(ReadAnnouncement(), 3);
        Answer(c.message, c.reason);
        EXPECT_EQ(RowText(1), c.text) << c.message << " " << c.reason;
        EXPECT_EQ(dlg->FinishedCount(), 0);
        EXPECT_TRUE(dlg->m_btnClose.IsWindowEnabled());
        dlg->DestroyWindow();
        dlg.reset();
        Flush();
    }
    // No image finished in any case, so no restart notice was posted.
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(FwDialog, AnAnswerAfterStopStartsNoUpload) {
    Put("kernel.bin", Image("KERNEL", 5, 100));
    Open();
    Click(dlg->m_btnStart);
    ASSERT_EQ(ReadAnnouncement(), 3);
    Click(dlg->m_btnStop);
    // Stop marks the row Stopped and enables Close at once, without waiting for the recorder.
    EXPECT_EQ(RowText(1), "Stopped");
    EXPECT_TRUE(dlg->m_btnClose.IsWindowEnabled());
    // The client no longer awaits the stopped image's word: it ends nothing of a later upgrade.
    EXPECT_EQ(host.withdrawn, std::vector<WORD>{Msg::FW_UPDATE_REQ});
    Answer(WM_KELO_FW_UPDATE_ACK);
    // The ACK that arrives after Stop starts no upload thread.
    EXPECT_FALSE(dlg->IsUploading());
    EXPECT_TRUE(peer.Quiet(100));
}

// The recorder's word on an upgrade that does not run (none started, or one stopped) finishes no
// row and announces no further ticked image.
TEST_F(FwDialog, AnEndNobodyStartedChangesNothingAndAnnouncesNothing) {
    // These five messages end an upgrade; each is sent both when none has started and after Stop.
    const UINT ends[] = {WM_KELO_FW_UPDATE_NACK, WM_KELO_FW_DATA_RX_FAIL, WM_KELO_FW_UPDATE_FAIL,
                         WM_KELO_FW_UPDATE_DONE, WM_KELO_FW_DATA_RX_DONE};
    Put("kernel.bin", Image("KERNEL", 5, 100));
    Put("web.bin", Image("WEB", 11, 100));
    Open();
    // The row's text before any start is the reference, whatever it holds.
    const std::string before = RowText(1);
    for (const UINT end : ends) {
        Answer(end, 1);
        EXPECT_EQ(RowText(1), before) << end;
        EXPECT_EQ(dlg->FinishedCount(), 0) << end;
        EXPECT_TRUE(Visible(dlg->m_btnStart)) << end;
        EXPECT_TRUE(peer.Quiet(100)) << "an image was announced on " << end;
    }
    Click(dlg->m_btnStart);
    ASSERT_EQ(ReadAnnouncement(), 3);
    Click(dlg->m_btnStop);
    for (const UINT end : ends) {
        Answer(end, 1);
        EXPECT_EQ(RowText(1), "Stopped") << end;
        EXPECT_EQ(dlg->FinishedCount(), 0) << end;
        EXPECT_TRUE(peer.Quiet(100)) << "the next image was announced on " << end;
    }
}

TEST_F(FwDialog, AnImageGoneBeforeItsUploadFailsOnItsRow) {
    Put("kernel.bin", Image("KERNEL", 5, 100));
    Open();
    // The file goes after the scan, so the row is still offered and the announcement still goes
    // out.
    fs::remove(Upgrade() / "kernel.bin");
    Click(dlg->m_btnStart);
    ASSERT_EQ(ReadAnnouncement(), 3);
    Answer(WM_KELO_FW_UPDATE_ACK);
    ASSERT_TRUE(WaitUploadEnded());
    // The row text is pumped for, because it can change after the thread has ended.
    ASSERT_TRUE(PumpUntil([&] { return RowText(1) == "Failed"; }));
    EXPECT_EQ(dlg->Status(), CFwUpgradeDlg::kStatusIdle);
    EXPECT_TRUE(dlg->m_btnClose.IsWindowEnabled());
    EXPECT_TRUE(peer.Quiet(50));
}

TEST_F(FwDialog, ClosingDuringAnUploadStopsItsThread) {
    // Two million bytes cannot all go out while the peer stops reading after one message, so the
    // send is still blocked when the window closes.
    Put("kernel.bin", Image("KERNEL", 5, 2'000'000));
    Open();
    Click(dlg->m_btnStart);
    ASSERT_EQ(ReadAnnouncement(), 3);
    Answer(WM_KELO_FW_UPDATE_ACK);
    ASSERT_TRUE(peer.Read()); // the upload is under way; the recorder stops reading
    dlg->DestroyWindow();     // returns once the thread has ended
    EXPECT_FALSE(dlg->IsUploading());
    // Destroying the window also removes its registration with the host.
    EXPECT_EQ(host.registered[ClientWindow::FirmwareDialog], nullptr);
    dlg.reset();
}

TEST_F(FwDialog, EnterIsAPlainKeyEscapeCancelsAndAltF4IsSwallowed) {
    Put("kernel.bin", Image("KERNEL", 5, 100));
    Open();
    dlg->ShowWindow(SW_SHOW);
    Flush();
    const HWND hwnd = dlg->GetSafeHwnd();
    MSG enter{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // Enter is passed on to the focused control, so it does not close the dialog.
    EXPECT_FALSE(dlg->PreTranslateMessage(&enter)); // on to the focused control
    MSG altF4{hwnd, WM_SYSKEYDOWN, VK_F4, 0, 0, {0, 0}};
    // Alt+F4 is consumed; the dialog stays visible and registered.
    EXPECT_TRUE(dlg->PreTranslateMessage(&altF4));
    Flush();
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(host.registered[ClientWindow::FirmwareDialog], hwnd);

    MSG escape{hwnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    // Escape is consumed and hides the dialog.
    EXPECT_TRUE(dlg->PreTranslateMessage(&escape)); // Cancel, as in any dialog
    Flush();
    EXPECT_FALSE(dlg->IsWindowVisible());
}

// ---- against the recorder simulator

class RoutingHost : public IClientHost {
public:
    void PostNotice(LPARAM, NoticeSubject) override {}
    // The firmware dialog takes what the main window routes to it.
    void Report(ClientReport report, WPARAM wParam, LPARAM lParam) override {
        // Each client report is routed as the main window would route it.
        for (const WindowPost& post : RouteClientReport(report, wParam, lParam)) {
            // Only posts addressed to the firmware dialog are forwarded, and only once the
            // dialog's handle has been stored.
            if (post.target == ClientWindow::FirmwareDialog && dialog.load() != nullptr) {
                ::PostMessage(dialog.load(), post.message, post.wParam, post.lParam);
            }
        }
    }
    void ReportEvent(ClientEvent, int) override {}
    void WriteLocalLog(int, int, const char*, const char*) override {}
    void PostConnectFailed(LPARAM) override {}
    void PostWrongProduct() override {}
    void DeliverSearchReply(UINT, std::vector<BYTE>, DWORD) override {}
    void ClearSearchBusy() override {}
    // The handle is atomic: Run stores it while Report reads it.
    std::atomic<HWND> dialog{nullptr};
};

class FwAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is skipped when the simulator is not built.
        KELO_REQUIRE(SimProcess::Available(), "the recorder simulator is not built");
        ASSERT_TRUE(main.Make());
        host.main = &main;
        host.location = env.Location();
    }
    void TearDown() override {
        if (dlg) {
            dlg->DestroyWindow();
            dlg.reset();
        }
        // The client disconnects before main goes, after the dialog that uses its connection.
        if (client) {
            client->Disconnect();
            client.reset();
        }
        main.DestroyWindow();
        Flush();
    }
    // Logs in to a simulator started with the options and opens the dialog over an 8001-byte kernel.
    void Run(std::vector<std::string> options) {
        // Every run adds the same resolution and loop length to the caller's options.
        options.insert(options.end(), {"--resolution", "cif", "--loop-seconds", "1"});
        ASSERT_TRUE(sim.Start(options));
        // The client reports through the routing host, which forwards the firmware answers to the
        // dialog.
        client = std::make_unique<CDvrClient>(DvrClientSeams{&routing, &video, nullptr});
        client->Login().SetConnectParams("127.0.0.1", DWORD(sim.Port()), "admin", "1234");
        ASSERT_TRUE(client->Connect());
        // The login completes while messages are pumped, so the test waits for it before using the
        // connection.
        ASSERT_TRUE(PumpUntil([&] { return client->Login().IsConnected(); }));
        host.connection = client->GetConnection();
        // The host now sends through, and withdraws requests from, the live client instead of a
        // scripted peer.
        host.sendRequest = [this](const PacketHeader& header, const void* body, DWORD length) {
            return client->SendPacket(header, body, length);
        };
        host.withdrawRequest = [this](WORD requestId) { client->WithdrawRequest(requestId); };
        host.hello = client->Login().GetHello();
        // The simulator names its kernel part "KERNEL" and dates every part around 2008.
        AppTestEnv::WriteBytes(fs::path(env.Location()) / "Upgrade" / "kernel.bin", Image("KERNEL", 0xF0000000, 8001));
        dlg = std::make_unique<CFwUpgradeDlg>(host, 255);
        ASSERT_EQ(dlg->ScanUpgradeFolder(), 1);
        ASSERT_TRUE(dlg->Create(CFwUpgradeDlg::IDD, &main));
        // The handle is stored after Create, so the recorder's answers reach the dialog from now
        // on.
        routing.dialog = dlg->GetSafeHwnd();
        Click(dlg->m_btnStart);
    }
    std::string RowText() { return TextOf(dlg->m_rowStatus[1]); }

    AppTestEnv env;
    SimProcess sim;
    MainStandIn main;
    FakeShellHost host;
    RoutingHost routing;
    RecordingVideoView video;
    std::unique_ptr<CDvrClient> client;
    std::unique_ptr<CFwUpgradeDlg> dlg;
};

TEST_F(FwAgainstSimulator, TheRecorderTakesTheImageInTwoChunksAndReportsItDone) {
    Run({});
    // The row stays empty until the recorder's final word; the test allows up to a minute.
    ASSERT_TRUE(PumpUntil([&] { return !RowText().empty(); }, 60000));
    EXPECT_EQ(RowText(), "Done");
    EXPECT_EQ(dlg->FinishedCount(), 1);
    EXPECT_TRUE(sim.WaitLog("recv FW_UPDATE_REQ len=56"));
    // The newline after the length tells the unmarked first chunk apart from the marked last one.
    EXPECT_TRUE(sim.WaitLog("recv FW_DATA len=8000\n"));
    EXPECT_TRUE(sim.WaitLog("recv FW_DATA len=1 last"));
    EXPECT_EQ(dlg->Status(), CFwUpgradeDlg::kStatusIdle);
}

TEST_F(FwAgainstSimulator, AnUpdateTheRecorderFailsShowsFailed) {
    // The simulator option makes it answer the update with FW_UPDATE_FAIL and reason 5.
    Run({"--refuse", "FW_UPDATE_FAIL:5"});
    ASSERT_TRUE(PumpUntil([&] { return !RowText().empty(); }, 60000));
    EXPECT_EQ(RowText(), "Failed");
    EXPECT_EQ(dlg->FinishedCount(), 0);
    // A failed update enables Close and finishes no row.
    EXPECT_TRUE(dlg->m_btnClose.IsWindowEnabled());
}

} // namespace
