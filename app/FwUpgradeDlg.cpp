/*
 * Finds firmware images in the host's Upgrade folder that are newer than the parts named in the
 * recorder's hello reply, offers each in a checkable row, and uploads the checked ones one at a
 * time. A run goes from SendNextRequest, which announces an image through the host, to
 * OnUpdateAck, which starts a worker thread running SendImage; the worker posts progress and its
 * end back to the window, and the recorder's result messages reach FinishCurrent, which writes the
 * row's text and announces the next image. The UI thread and the worker share only the atomics
 * m_bAbort and m_nRunning. Every posted message carries m_nUploadGeneration, so posts from a
 * thread the dialog already stopped are dropped. The rows are offered from m_images as
 * ScanUpgradeFolder left it when OnInitDialog runs.
 */
#include "app/FwUpgradeDlg.h"

#include "app/FwUploadPacer.h"
#include "app/ShellDialogHost.h"
#include "platform/base/File.h"
#include "platform/base/WindowsPath.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/net/TcpConnection.h"
#include "platform/window/DataExchange.h"
#include "protocol/ByteOrder.h"
#include "protocol/ClientMessages.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/PacketHeader.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Maps each row to its firmware table entry. GetIdxToType reads it forward, and GetTypeToIdx reads
// it in reverse to place an image whose name matched entry e. Entries 1 and 2 have no row, so
// their images are never offered.
constexpr int kPartOfRow[CFwUpgradeDlg::kRows] = {0, 3, 4, 5, 6};
// Row names, indexed in the same order as kPartOfRow.
constexpr UINT kRowNameText[CFwUpgradeDlg::kRows] = {IDS_LOADER, IDS_KERNEL, IDS_PROGRAM, IDS_FILES, IDS_WEB};
// One colour serves as both text colours of every label and as the colour of the progress bars'
// percentage text.
constexpr COLORREF kLabelColour = 0x783C3C;
// When a file's first four bytes equal this mark, its kImageHeaderSize-byte header is read from
// the end of the file instead of its start.
constexpr BYTE kMovedHeaderMark[4] = {0x14, 0x00, 0x00, 0xEA};
// "(Mmm dd yyyy - hh:mm:ss": the seconds' two digits end 23 bytes after the '('.
constexpr std::size_t kBuildDateLength = 23;
// A boot loader head's bytes 4 to 14 must equal the first 11 bytes of hello entry 0's name. Its
// request carries the head's first 15 bytes as the name.
constexpr std::size_t kBootNameOffset = 4;
constexpr std::size_t kBootNameLength = 11;
constexpr std::size_t kBootRequestNameLength = 15;

// Lists the template's controls: three buttons, then a check box, name, progress and status
// control for each of six rows. Start and Stop share one rectangle and only Start starts visible,
// so exactly one of them shows at a time.
std::vector<DialogItem> Items() {
    std::vector<DialogItem> items = {
        {CFwUpgradeDlg::kIdStart, "BUTTON", 220, 187, 86, 27, WS_VISIBLE | BS_OWNERDRAW},
        {CFwUpgradeDlg::kIdStop, "BUTTON", 220, 187, 86, 27, BS_OWNERDRAW},
        {CFwUpgradeDlg::kIdClose, "BUTTON", 306, 187, 86, 27, WS_VISIBLE | BS_OWNERDRAW},
    };
    for (int r = 0; r < 6; ++r) {
        // The sixth row is never used.
        const DWORD visible = r < CFwUpgradeDlg::kRows ? WS_VISIBLE : 0;
        // Rows are 23 units apart: row 2 sits at y = 65, and its check box at 64, one unit higher.
        const int y = 19 + 23 * r;
        items.push_back(
            {CFwUpgradeDlg::kIdCheckFirst + UINT(r), "BUTTON", 18, y - 1, 15, 15, visible | BS_AUTOCHECKBOX});
        items.push_back({CFwUpgradeDlg::kIdNameFirst + UINT(r), "STATIC", 38, y, 78, 14, visible});
        items.push_back({CFwUpgradeDlg::kIdProgressFirst + UINT(r), "STATIC", 94, y, 140, 14, visible});
        items.push_back({CFwUpgradeDlg::kIdStatusFirst + UINT(r), "STATIC", 243, y, 132, 14, visible});
    }
    return items;
}
// Defined before kTemplate, which refers to it. Namespace-scope objects in one file are
// initialised in order, so the vector is already filled when kTemplate and kRegistered are built.
const std::vector<DialogItem> kItems = Items();
const DialogTemplate kTemplate{.id = CFwUpgradeDlg::IDD,
                               .cx = CFwUpgradeDlg::kWidth,
                               .cy = CFwUpgradeDlg::kHeight,
                               .style = WS_POPUP | DS_CENTER,
                               .items = kItems};
const DialogTemplateRegistration kRegistered(kTemplate);

// A decimal number as the C library's atoi reads it, but never past the end of the buffer.
int ReadNumber(const BYTE* text, std::size_t size, std::size_t at) {
    // Only spaces and tabs are skipped before the sign.
    while (at < size && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < size && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    // Once value reaches 100000000 no further digit is added, so the largest result is 999999999
    // and the int cast cannot overflow.
    while (at < size && std::isdigit(text[at]) != 0 && value < 100000000) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return int(negative ? -value : value);
}

// Days from 1970-01-01 to the first of a month of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, int month) {
    // Counts years from March, so January and February belong to the previous year and a leap day
    // falls at the year's end.
    year -= month <= 2 ? 1 : 0;
    // Floor division, so that negative years still land in the right 400-year era.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yoe = year - era * 400;
    // The day of the March-based year on which the month begins: March gives (153*0+2)/5 = 0, and
    // January (index 10) gives 306.
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset makes 1970-01-01 day 0. Traced: year 1970, month 1 becomes year 1969, era 4, yoe
    // 369, doy 306, doe 135080; then 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The version is stored big-endian in the request. A zeroed slot reads 0, so any positive version
// beats an empty row.
DWORD SlotVersion(const FwImageSlot& slot) {
    return ReadBE32(slot.request.version);
}

std::string Lowered(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Name order without regard to case; names equal but for case in byte order.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const std::string la = Lowered(a);
    const std::string lb = Lowered(b);
    // Ties between names equal but for case are broken by raw bytes, so the order stays strict and
    // fixed. "a.img" sorts before "B.img", and "A.img" before "a.img".
    return la != lb ? la < lb : a < b;
}

} // namespace

// Reads the hello reply once here; ScanUpgradeFolder reads it again before it compares versions.
CFwUpgradeDlg::CFwUpgradeDlg(IShellDialogHost& host, BYTE alpha)
    : CSkinDialog(IDD, host.MainWindow()), m_host(host), m_conn(host.Connection()), m_nAlpha(alpha) {
    m_rcDrag = CRect(0, 0, kWidth, kHeight);
    m_keys = KeyPolicies::kFirmware;
    m_host.GetHello(m_hello);
}

// Sets abort before joining, so a running upload leaves its loop at its next check (within
// kRoomPoll while it waits for room). It must end before m_bAbort and m_nRunning, which it uses,
// are destroyed.
CFwUpgradeDlg::~CFwUpgradeDlg() {
    m_bAbort.store(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

// ---- images

int CFwUpgradeDlg::GetIdxToType(int nIdx) {
    if (nIdx < 0 || nIdx >= kRows) {
        Trace("GetIdxToType...Error... nIdx : %d, nType : %d\n", nIdx, -1);
        return -1;
    }
    return kPartOfRow[nIdx];
}

// A linear search over the five rows. Entries 1 and 2, and any value outside the table, give -1.
int CFwUpgradeDlg::GetTypeToIdx(int nType) {
    for (int row = 0; row < kRows; ++row) {
        if (kPartOfRow[row] == nType) {
            return row;
        }
    }
    Trace("GetTypeToIdx...Error... nIdx : %d, nType : %d\n", -1, nType);
    return -1;
}

int CFwUpgradeDlg::ParseBuildDate(const BYTE* text, std::size_t size, DWORD* time) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text == nullptr || time == nullptr) {
        return -1;
    }
    // Only the first '(' in the buffer is tried. A later one is never considered.
    const void* found = std::memchr(text, '(', size);
    if (found == nullptr) {
        return -1;
    }
    const std::size_t p = std::size_t(static_cast<const BYTE*>(found) - text);
    // The date runs from p to p+22: the month at p+1, the day at p+5, the year at p+8, hh:mm:ss at
    // p+15, p+18 and p+21. A '(' at byte 240 of 256 bytes is rejected.
    if (p + kBuildDateLength > size) {
        return -1; // the date would run past the bytes read
    }
    int month = -1;
    for (int m = 0; m < 12 && month < 0; ++m) {
        if (std::memcmp(text + p + 1, kMonths[m], 3) == 0) {
            month = m;
        }
    }
    if (month < 0) {
        Trace("can't find month!\n");
        return -1;
    }
    const long long day = ReadNumber(text, size, p + 5);
    const long long year = ReadNumber(text, size, p + 8);
    const long long hour = ReadNumber(text, size, p + 15);
    const long long minute = ReadNumber(text, size, p + 18);
    const long long second = ReadNumber(text, size, p + 21);
    // The month is passed 1-based. Traced: "(Jan 02 1970 - 00:00:05" gives (0 + 2 - 1) * 86400 + 5
    // = 86405.
    const long long seconds = (DaysFromCivil(year, month + 1) + day - 1) * 86400 + hour * 3600 + minute * 60 + second;
    // Dates before 1970, and dates past what a DWORD of seconds holds, are rejected rather than
    // wrapped.
    if (seconds < 0 || seconds > 0xFFFFFFFFLL) {
        return -1;
    }
    *time = DWORD(seconds);
    return 0;
}

BOOL CFwUpgradeDlg::ReadImageHeader(const char* path) {
    CFile file;
    if (path == nullptr || !file.Open(path, CFile::modeRead)) {
        return FALSE;
    }
    BYTE head[kHeadSize] = {};
    // Reads up to kHeadSize bytes. A shorter file leaves the rest of head zero, and read tells how
    // much is real.
    const LONGLONG read = file.Read(head, UINT(kHeadSize));
    const LONGLONG size = file.GetLength();
    if (read <= 0 || size <= 0) {
        return FALSE;
    }
    // Boot loaders are told apart by "VBoot" at bytes 3 to 7. Every other file goes the
    // 64-byte-header way below.
    const bool bootLoader = read >= 8 && std::memcmp(head + 3, "VBoot", 5) == 0;
    if (bootLoader) {
        // The request copies 15 head bytes, so a shorter boot loader is refused.
        if (read < LONGLONG(kBootRequestNameLength)) {
            return FALSE;
        }
        char entryName[32] = {};
        std::memcpy(entryName, m_hello.FirmName[0], sizeof entryName);
        if (std::memcmp(head + kBootNameOffset, entryName, kBootNameLength) != 0) {
            return FALSE;
        }
        DWORD built = 0;
        // Searches the whole zero-initialised head buffer, not just the bytes read.
        if (ParseBuildDate(head, kHeadSize, &built) != 0) {
            return FALSE;
        }
        FwImageSlot& slot = m_images[0];
        // Must be strictly newer than both the recorder's entry 0 and any image already in row 0.
        // An equal version loses, so of equal images the earlier file in the scan order stays.
        if (built <= m_hello.FirmVer[0] || built <= SlotVersion(slot)) {
            return FALSE;
        }
        // Resets the slot first, so the request's reserved bytes and the rest of the name are
        // zero.
        slot = FwImageSlot{};
        slot.offered = 1;
        slot.path = path;
        WriteBE32(slot.request.version, built);
        slot.request.part = 0;
        std::memcpy(slot.request.name, head, kBootRequestNameLength);
        return TRUE;
    }

    if (size < LONGLONG(kImageHeaderSize)) {
        return FALSE; // too short to hold a header
    }
    BYTE header[kImageHeaderSize] = {};
    const bool atEnd = std::memcmp(head, kMovedHeaderMark, 4) == 0;
    // With the mark, a 1000-byte file has its header read at offset 936; without it, at offset 0.
    const ULONGLONG at = atEnd ? ULONGLONG(size) - kImageHeaderSize : 0;
    if (file.ReadAt(at, header, UINT(kImageHeaderSize)) != LONGLONG(kImageHeaderSize)) {
        return FALSE;
    }
    // The header holds a big-endian version at bytes 8 to 11 and a 32-byte part name at bytes 32
    // to 63.
    const DWORD version = ReadBE32(header + 8);
    // One byte larger than the field, so the name is always terminated even when all 32 bytes are
    // used.
    char name[33] = {};
    std::memcpy(name, header + 32, 32);
    int entry = -1;
    // The first hello entry whose name matches wins.
    for (int e = 0; e < kFirmwareSlots && entry < 0; ++e) {
        if (std::strncmp(name, m_hello.FirmName[e], 32) == 0) {
            entry = e;
        }
    }
    // Matches on entries without a row (1, 2 or past 6) are refused here.
    const int row = entry >= 0 ? GetTypeToIdx(entry) : -1;
    if (row < 0) {
        return FALSE;
    }
    FwImageSlot& slot = m_images[std::size_t(row)];
    if (version <= m_hello.FirmVer[entry] || version <= SlotVersion(slot)) {
        return FALSE;
    }
    slot = FwImageSlot{};
    slot.offered = 1;
    slot.path = path;
    WriteBE32(slot.request.version, version);
    // The part byte is the firmware table entry, not the row.
    slot.request.part = BYTE(entry);
    std::memcpy(slot.request.name, name, sizeof slot.request.name);
    return TRUE;
}

// Clears all kSlots slots, including those no row shows, so images from an earlier scan never
// survive.
int CFwUpgradeDlg::ScanUpgradeFolder() {
    for (FwImageSlot& slot : m_images) {
        slot = FwImageSlot{};
    }
    m_host.GetHello(m_hello);
    const std::string folder = JoinPath(MapWindowsPath(m_host.Location()), "Upgrade");
    std::vector<std::string> files;
    std::error_code ec;
    // Passing an error_code makes a missing or unreadable folder end the loop without throwing,
    // and the scan then returns 0.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (it->is_regular_file(typeError)) {
            files.push_back(it->path().filename().string());
        }
    }
    // The order does not depend on the file system's: of equal images the first by name wins.
    std::sort(files.begin(), files.end(), LessIgnoringCase);
    int accepted = 0;
    for (const std::string& name : files) {
        // Counts every file that filled a slot. A kernel image replaced by a newer one later in
        // the order still counts, so the result may exceed the number of offered rows.
        if (ReadImageHeader(JoinPath(folder, name).c_str())) {
            ++accepted;
        }
    }
    return accepted;
}

// ---- the upload

int CFwUpgradeDlg::ProgressPercent(ULONGLONG sent, ULONGLONG size) {
    if (size == 0) {
        return 0;
    }
    // The 64-bit product keeps large files from overflowing, and min clamps an overshoot to 100.
    // Sent 4000 of 12000 gives 33.
    return int(std::min<ULONGLONG>(sent, size) * 100 / size);
}

CFwUpgradeDlg::UploadResult CFwUpgradeDlg::SendImage(CTcpConnection& conn, const char* path,
                                                     const std::atomic<bool>& abort,
                                                     const std::function<void(int)>& progress) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        return kUploadFailed;
    }
    const LONGLONG length = file.GetLength();
    if (length <= 0) {
        return kUploadFailed; // nothing to send would leave the recorder waiting
    }
    const ULONGLONG size = ULONGLONG(length);
    ULONGLONG remaining = size;
    // One buffer serves every chunk: the packet header first, then the file bytes right after it.
    std::vector<BYTE> buffer(kPacketHeaderSize + kChunkSize);
    CFwUploadPacer pacer(kPacketHeaderSize + kChunkSize);
    std::uint64_t written = 0;
    while (remaining > 0) {
        // A 20000-byte file goes as 8000, 8000 and a last 4000, with progress 40, 80 and 100. A
        // 16000-byte file's second chunk is the last, still 8000 bytes.
        const bool last = remaining <= kChunkSize;
        const DWORD count = last ? DWORD(remaining) : kChunkSize;
        // Room is waited for before the file is read. A false return is reported as aborted only
        // when abort is set, otherwise as failed.
        if (!WaitForRoom(conn, pacer, written, kPacketHeaderSize + count, abort)) {
            return abort.load() ? kUploadAborted : kUploadFailed;
        }
        if (!file.ReadExact(buffer.data() + kPacketHeaderSize, count)) {
            return kUploadFailed; // the file changed under the upload
        }
        // The header is encoded for each chunk with its real count and last-fragment bit.
        PacketHeader::Request(Msg::FW_DATA, count, last).Encode(buffer.data());
        if (SendAll(&conn, buffer.data(), kPacketHeaderSize + count) == 0) {
            return kUploadFailed;
        }
        // Counts header bytes too, matching the chunk size the pacer was built with.
        written += kPacketHeaderSize + count;
        remaining -= count;
        if (progress) {
            progress(last ? 100 : ProgressPercent(size - remaining, size));
        }
    }
    return kUploadSent;
}

bool CFwUpgradeDlg::WaitForRoom(CTcpConnection& conn, CFwUploadPacer& pacer, std::uint64_t written, std::size_t size,
                                const std::atomic<bool>& abort) {
    // A recorder that takes nothing more for as long as a send may wait fails the upload, as a send
    // that timed out would.
    const auto stallLimit = std::chrono::milliseconds(CTcpConnection::kDefaultSendTimeoutMs);
    auto lastMove = CFwUploadPacer::Clock::now();
    // Starting at SIZE_MAX makes the first look count as a move and start the stall clock. After
    // that, only a shrinking queue resets it, so a queue that stays the same or grows for
    // stallLimit ends the wait.
    std::size_t lastQueued = SIZE_MAX;
    for (;;) {
        if (abort.load() || conn.IsClosed()) {
            return false;
        }
        const auto now = CFwUploadPacer::Clock::now();
        const std::size_t queued = conn.QueuedBytes();
        // The pacer is told what was written and what is still queued before it is asked for room.
        pacer.Note(written, queued, now);
        if (pacer.Admits(queued, size)) {
            return true;
        }
        if (queued < lastQueued) {
            lastQueued = queued;
            lastMove = now;
        } else if (now - lastMove > stallLimit) {
            Trace("Thread_FwUpgrade... the recorder takes nothing more\n");
            return false;
        }
        // Each pass sleeps kRoomPoll, which also bounds how late an abort is noticed.
        std::this_thread::sleep_for(kRoomPoll);
    }
}

void CFwUpgradeDlg::StopUploadThread() {
    // Abort is set first so the join below returns within about one kRoomPoll.
    m_bAbort.store(true);
    ++m_nUploadGeneration; // whatever the ended thread still posts is stale now
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Cleared here as well, for the case where no thread ran or the thread ended before it could
    // clear it.
    m_nRunning.store(0);
}

void CFwUpgradeDlg::OnUpdateAck() {
    Trace("WM_FW_UPDATE_ACK\n");
    // Only the announcement still waiting gets an upload: never a second thread for one image, nor
    // an upload the operator stopped before the answer came.
    if (!m_bAwaitingAck || m_nRunning.load() != 0) {
        return;
    }
    // Cleared before starting the thread, so a repeated ACK finds nothing waiting and starts
    // nothing.
    m_bAwaitingAck = false;
    // A thread that already ended may still be joinable. Assigning to a joinable std::thread calls
    // std::terminate, so it is joined first.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    const int row = m_nCurRow;
    m_btnStop.SetState(kButtonNormal);
    m_btnClose.Enable(FALSE);
    for (CSkinCheckButton& check : m_check) {
        check.EnableWindow(FALSE);
    }
    m_bAbort.store(false);
    // The same generation goes into m_nRunning and every message the thread posts.
    const unsigned generation = ++m_nUploadGeneration;
    m_nRunning.store(generation);
    const HWND hwnd = CWnd::GetSafeHwnd();
    // The connection and path are copied into the thread, so it reads neither m_conn nor m_images
    // while the dialog runs. It still uses m_bAbort and m_nRunning through this.
    m_thread = std::thread([this, hwnd, row, generation, conn = m_conn, path = m_images[std::size_t(row)].path] {
        Thread_FwUpgrade(hwnd, row, generation, conn, path);
    });
    SetStatus(kStatusSending);
}

void CFwUpgradeDlg::OnUpdateUnanswered() {
    if (!m_bAwaitingAck) {
        return;
    }
    // The image was announced and never answered: the upgrade ends there, and the operator (told
    // by the notice) may close or try again later.
    m_bAwaitingAck = false;
    // No upload thread was started for this announcement, because OnUpdateAck clears
    // m_bAwaitingAck before starting one, so there is nothing to stop.
    m_bUpgrading = false;
    m_btnStop.SetState(kButtonDisabled);
    m_btnClose.Enable(TRUE);
    SetRowStatusText(m_nCurRow, IDS_FAILED);
    SetStatus(kStatusIdle);
}

void CFwUpgradeDlg::Thread_FwUpgrade(HWND hwnd, int row, unsigned generation, std::shared_ptr<CTcpConnection> conn,
                                     std::string path) {
    UploadResult result = kUploadFailed;
    // Without a connection the upload is reported as failed.
    if (conn) {
        // The row goes in the low 8 bits of wParam and the generation above them: row 3 of
        // generation 2 posts 0x203.
        result = SendImage(*conn, path.c_str(), m_bAbort, [hwnd, row, generation](int percent) {
            ::PostMessage(hwnd, WM_KELO_FW_UPLOAD_PROGRESS, WPARAM(row) | (WPARAM(generation) << 8), percent);
        });
    }
    // Both flags are set before the end is posted, so when the message arrives OnStart and
    // OnUpdateAck already see no upload running.
    m_bAbort.store(true);
    m_nRunning.store(0);
    ::PostMessage(hwnd, WM_KELO_FW_UPLOAD_ENDED, WPARAM(result), LPARAM(generation));
}

void CFwUpgradeDlg::OnUploadEnded(UploadResult result, unsigned generation) {
    // Ends from a thread that StopUploadThread already passed are ignored.
    if (generation != m_nUploadGeneration) {
        return;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_btnStop.SetState(kButtonDisabled);
    // A sent or aborted image leaves the row as it is. A sent image's outcome comes from the
    // recorder's result messages, which FinishCurrent handles.
    if (result == kUploadFailed) {
        // The image could not be sent whole: say so and let the operator close.
        m_btnClose.Enable(TRUE);
        SetRowStatusText(m_nCurRow, IDS_FAILED);
        SetStatus(kStatusIdle);
    }
}

void CFwUpgradeDlg::FinishCurrent(UINT textId, bool done) {
    if (!m_bUpgrading) {
        // An end nobody started (an answer to an earlier, stopped attempt, or the recorder's own):
        // it finishes no row and announces no further image.
        Trace("FW upgrade end... no upgrade runs, ignored\n");
        return;
    }
    m_bUpgrading = false;
    // The thread is stopped and joined before the next image is announced, so two uploads never
    // overlap.
    StopUploadThread();
    SetStatus(kStatusIdle);
    // A text of 0, from an unrecognised refusal, leaves the row's current text.
    if (textId != 0) {
        SetRowStatusText(m_nCurRow, textId);
    }
    if (done) {
        ++m_nFinished;
    }
    // Moves on from the current row. Its slot was marked not offered when it was announced, so the
    // search skips it.
    SendNextRequest();
}

void CFwUpgradeDlg::SendNextRequest() {
    m_bAwaitingAck = false;
    // Resumes from the current row, so images are announced in row order and rows before it are
    // not revisited within a run.
    for (int row = std::max(m_nCurRow, 0); row < kRows; ++row) {
        FwImageSlot& slot = m_images[std::size_t(row)];
        // Rows that were never offered, are already announced, or are unchecked are passed over.
        if (slot.offered == 0 || m_check[std::size_t(row)].GetCheck() == 0) {
            continue;
        }
        m_nCurRow = row;
        m_btnStart.Show(FALSE);
        m_btnStop.Show(TRUE);
        m_btnStop.Enable(TRUE);
        m_bAwaitingAck = true;
        m_bUpgrading = true;
        // Through the client, so that the recorder's answers count only while this image awaits them.
        m_host.SendRequest(PacketHeader::Request(Msg::FW_UPDATE_REQ, sizeof slot.request), &slot.request,
                           sizeof slot.request);
        slot.offered = 0; // each image is announced once
        return;
    }
    // Nothing left to announce: Start is shown but disabled, and only rows still offered (never
    // announced) get their check boxes back.
    SetStatus(kStatusIdle);
    m_btnStart.Show(TRUE);
    m_btnStart.Enable(FALSE);
    m_btnStop.Show(FALSE);
    m_btnClose.Enable(TRUE);
    for (int row = 0; row < kRows; ++row) {
        if (OfferedRow(row)) {
            m_check[std::size_t(row)].EnableWindow(TRUE);
        }
    }
    // Resetting the row lets the next Start search from the top.
    m_nCurRow = 0;
}

// ---- the dialog

void CFwUpgradeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdStart, m_btnStart);
    DDX_Control(pDX, kIdStop, m_btnStop);
    DDX_Control(pDX, kIdClose, m_btnClose);
    // All six rows are bound, including the sixth, which has controls in the template.
    for (int r = 0; r < 6; ++r) {
        DDX_Control(pDX, int(kIdCheckFirst) + r, m_check[std::size_t(r)]);
        DDX_Control(pDX, int(kIdNameFirst) + r, m_name[std::size_t(r)]);
        DDX_Control(pDX, int(kIdProgressFirst) + r, m_progress[std::size_t(r)]);
        DDX_Control(pDX, int(kIdStatusFirst) + r, m_rowStatus[std::size_t(r)]);
    }
}

BOOL CFwUpgradeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmBackground.LoadBitmap(IDB_FIRMWARE_UPGRADE);
    m_bmStatus.LoadBitmap(IDB_FIRMWARE_UPGRADE_STATUS_STRIP);
    // Size and button rectangles are set again to the same values as the template's.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    SetUpTextButton(m_btnStart, IDB_FIRMWARE_UPGRADE_START_STOP_CLOSE, IDS_START, 0xA6A6A6);
    SetUpTextButton(m_btnStop, IDB_FIRMWARE_UPGRADE_START_STOP_CLOSE, IDS_STOP, 0xA6A6A6);
    SetUpTextButton(m_btnClose, IDB_FIRMWARE_UPGRADE_START_STOP_CLOSE, IDS_CLOSE, 0xA6A6A6);
    m_btnStart.MoveWindow(220, 187, 86, 27);
    m_btnStop.MoveWindow(220, 187, 86, 27);
    m_btnClose.MoveWindow(306, 187, 86, 27);
    m_btnStart.Show(TRUE);
    m_btnStop.Show(FALSE);
    SetUpRows();
    SetOpacity(CWnd::GetSafeHwnd(), m_nAlpha);
    // OnDestroy unregisters the window by passing nullptr for the same slot.
    m_host.RegisterWindow(ClientWindow::FirmwareDialog, CWnd::GetSafeHwnd());
    return TRUE;
}

void CFwUpgradeDlg::SetUpRows() {
    CBitmap groove;
    // The bar is as high as the groove bitmap, or 14 when the bitmap fails to load.
    const int barHeight = groove.LoadBitmap(IDB_FIRMWARE_ROW_PROGRESS_GROOVE) ? groove.GetSize().cy : 14;
    bool anyOffered = false;
    for (int r = 0; r < 6; ++r) {
        const std::size_t i = std::size_t(r);
        const int y = 19 + 23 * r;
        m_check[i].MoveWindow(18, y - 1, 15, 15);
        m_check[i].SetBitmaps(IDB_CHECK_BOX_NOT_CHECKED, IDB_CHECK_BOX_CHECKED, IDB_CHECK_BOX_NOT_CHECKED,
                              IDB_CHECK_BOX_NOT_CHECKED, IDB_CHECK_BOX_NOT_CHECKED, IDB_CHECK_BOX_SHAPE, 0, 0, 0);
        for (CSkinLabel* label : {&m_name[i], &m_rowStatus[i]}) {
            label->LoadBitmap(0, IDB_VALUE_FIELD_BEHIND_LABELS_SELECTORS);
            label->SetTextStyle(kLabelColour, kLabelColour, 0, 0, TRUE, 9, "Arial Bold");
        }
        m_name[i].MoveWindow(38, y, 78, 14);
        m_rowStatus[i].MoveWindow(243, y, 132, 14);
        m_rowStatus[i].SetText("");
        m_progress[i].LoadBackBitmap(IDB_FIRMWARE_ROW_PROGRESS_GROOVE);
        m_progress[i].LoadBarBitmap(IDB_FIRMWARE_ROW_PROGRESS_FILL);
        m_progress[i].MoveWindow(94, y, 140, barHeight);
        m_progress[i].SetRange(0, 100);
        m_progress[i].SetPos(0);
        // The sixth row gets no name and stays unchecked and disabled.
        if (r < kRows) {
            m_name[i].SetText(LoadResString(kRowNameText[r]));
        }
        const bool offered = r < kRows && OfferedRow(r);
        m_check[i].SetCheck(offered ? 1 : 0);
        m_check[i].EnableWindow(offered ? TRUE : FALSE);
        if (offered) {
            m_progress[i].SetShowText(TRUE, kLabelColour);
            anyOffered = true;
        }
    }
    // Start is enabled only when at least one row was offered.
    m_btnStart.Enable(anyOffered ? TRUE : FALSE);
}

bool CFwUpgradeDlg::OfferedRow(int row) const {
    return row >= 0 && row < kRows && m_images[std::size_t(row)].offered != 0;
}

void CFwUpgradeDlg::UpdateStartButton() {
    bool any = false;
    for (CSkinCheckButton& check : m_check) {
        // Only enabled, checked boxes count, so while an upload runs (its check boxes disabled)
        // Start stays disabled.
        any = any || (check.GetCheck() != 0 && check.IsWindowEnabled());
    }
    if (any) {
        m_btnStart.Show(TRUE);
    }
    m_btnStart.Enable(any ? TRUE : FALSE);
}

void CFwUpgradeDlg::SetStatus(int status) {
    m_nStatus = status;
    // Only the status strip is invalidated; OnEraseBkgnd draws its text from m_nStatus.
    InvalidateRect(&m_rcStatus, TRUE);
}

void CFwUpgradeDlg::SetRowStatusText(int row, UINT textId) {
    if (row < 0 || row >= kRows) {
        return;
    }
    m_rowStatus[std::size_t(row)].SetText(LoadResString(textId));
}

void CFwUpgradeDlg::OnStart() {
    // Ignored while an upload thread runs.
    if (m_nRunning.load() != 0) {
        return;
    }
    SendNextRequest();
}

void CFwUpgradeDlg::OnStop() {
    // Clearing both flags first makes any late ACK or result for the stopped image a no-op in
    // OnUpdateAck and FinishCurrent.
    m_bAwaitingAck = false;
    m_bUpgrading = false;
    StopUploadThread();
    // What the recorder still says of the stopped image ends nothing of a later one.
    m_host.WithdrawRequest(Msg::FW_UPDATE_REQ);
    m_btnStop.SetState(kButtonDisabled);
    m_btnClose.Enable(TRUE);
    SetRowStatusText(m_nCurRow, IDS_STOPPED);
    SetStatus(kStatusIdle);
}

void CFwUpgradeDlg::OnCloseButton() {
    // The restart notice is posted only when at least one image was reported done.
    if (m_nFinished > 0) {
        m_host.PostNotice(kNoticeFirmwareAskRestart);
    }
    PostMessage(WM_CLOSE);
}

BOOL CFwUpgradeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kIdStart:
            OnStart();
            return TRUE;
        case kIdStop:
            OnStop();
            return TRUE;
        case kIdClose:
            OnCloseButton();
            return TRUE;
        default:
            // A click on any of the six check boxes only recomputes the Start button.
            if (id >= kIdCheckFirst && id < kIdCheckFirst + 6) {
                UpdateStartButton();
                return TRUE;
            }
            break;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

LRESULT CFwUpgradeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KELO_FW_UPDATE_ACK:
        OnUpdateAck();
        break;
    case WM_KELO_FW_UPDATE_NACK: {
        const DWORD reason = DWORD(wParam);
        // Maps known refusal reasons to a row text. Any other reason gives 0, which FinishCurrent
        // leaves off the row.
        const UINT text = reason == 1    ? IDS_REQUEST_REFUSED
                          : reason == 17 ? IDS_WRONG_IMAGE
                          : reason == 18 ? IDS_RECORDER_BUSY
                                         : 0;
        FinishCurrent(text, false);
        break;
    }
    case WM_KELO_FW_DATA_RX_DONE:
        // Shown only while an image is in progress, so a late message after Stop draws nothing.
        if (m_bUpgrading) {
            SetStatus(kStatusReceived);
        }
        break;
    case WM_KELO_FW_UPDATE_UNANSWERED:
        OnUpdateUnanswered();
        break;
    case WM_KELO_FW_DATA_RX_FAIL:
    case WM_KELO_FW_UPDATE_FAIL:
        FinishCurrent(IDS_FAILED, false);
        break;
    case WM_KELO_FW_UPDATE_DONE:
        FinishCurrent(IDS_DONE, true);
        break;
    case WM_KELO_FW_UPLOAD_PROGRESS: {
        const int row = int(wParam & 0xFF);
        // Progress from an older generation, or with a row out of range, is dropped.
        if (unsigned(wParam >> 8) == m_nUploadGeneration && row >= 0 && row < kRows) {
            m_progress[std::size_t(row)].SetPos(int(lParam));
        }
        // The dialog's own upload messages are fully handled and not passed to the base class.
        return 0;
    }
    case WM_KELO_FW_UPLOAD_ENDED:
        OnUploadEnded(UploadResult(wParam), unsigned(lParam));
        return 0;
    default:
        break;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}

BOOL CFwUpgradeDlg::DestroyWindow() {
    // The thread is stopped and joined before the window goes, so it never posts to a destroyed
    // window while the dialog waits.
    StopUploadThread();
    return CSkinDialog::DestroyWindow();
}

void CFwUpgradeDlg::OnDestroy() {
    m_host.RegisterWindow(ClientWindow::FirmwareDialog, nullptr);
    CSkinDialog::OnDestroy();
}

BOOL CFwUpgradeDlg::OnEraseBkgnd(CDC* pDC) {
    DrawBitmap(pDC, m_bmBackground, 0, 0, kWidth, kHeight, FALSE, 0);
    DrawBitmap(pDC, m_bmStatus, m_rcStatus.left, m_rcStatus.top, m_rcStatus.right, m_rcStatus.bottom, FALSE, 0);
    UINT text = 0;
    COLORREF colour = 0xFFFFFF;
    // In kStatusIdle the strip is drawn with no text.
    if (m_nStatus == kStatusSending) {
        text = IDS_SENDING_THE_IMAGE;
    } else if (m_nStatus == kStatusReceived) {
        text = IDS_RECORDER_IS_UPDATING;
        colour = 0x00FFFF;
    }
    if (text != 0) {
        CFont font;
        MakeSkinFont(font, 9);
        CFont* old = pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(colour);
        CRect rect(m_rcStatus);
        pDC->DrawText(LoadResString(text), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The previous font is selected back before the local CFont is destroyed.
        if (old != nullptr) {
            pDC->SelectObject(old);
        }
    }
    return TRUE;
}
