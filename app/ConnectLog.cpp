/*
 * Keeps the connection history as a file of fixed-size records in the location's log folder: a
 * head at offset 0 holds a wrapped flag and the next slot to write, and records start at byte 8.
 * Add refreshes a known address and port in place, fills slots in order while the history is not
 * wrapped, and replaces the oldest record once it is. Load reads the records back, drops
 * unacceptable ones and sorts them newest first. Save rewrites a whole edited table up to its
 * first empty record and recomputes the head.
 */
#include "app/ConnectLog.h"

#include "app/LocalLog.h"
#include "platform/base/File.h"
#include "platform/base/FileSystem.h"
#include "platform/base/FixedText.h"
#include "platform/base/WindowsPath.h"

#include <cstring>
#include <utility>

namespace {

// Forces each string to end inside its field, whatever bytes the file held.
void Terminate(ConnectLogRecord& r) {
    r.address[sizeof r.address - 1] = '\0';
    r.description[sizeof r.description - 1] = '\0';
}

// A short read, at end of file or on error, ends the caller's scan of slots.
bool ReadRecord(CFile& file, int index, ConnectLogRecord& out) {
    const LONGLONG n = file.ReadAt(8 + ULONGLONG(index) * sizeof(ConnectLogRecord), &out, sizeof out);
    if (n != LONGLONG(sizeof out)) {
        return false;
    }
    Terminate(out);
    return true;
}

bool WriteRecord(CFile& file, int index, const ConnectLogRecord& r) {
    return file.WriteAt(8 + ULONGLONG(index) * sizeof(ConnectLogRecord), &r, sizeof r);
}

// Text an edit field gives back: no control characters, and UTF-8 sequences that are whole and
// shortest.
bool IsTypedText(const BYTE* text, std::size_t length) {
    for (std::size_t i = 0; i < length;) {
        const BYTE lead = text[i];
        // Control bytes and DEL are refused outright.
        if (lead < 0x20 || lead == 0x7F) {
            return false;
        }
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        DWORD code = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence needs more + 1 bytes from i: a two-byte lead as the last byte leaves length -
        // i = 1, which is too short.
        if (length - i <= more) {
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            if ((text[i + k] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (text[i + k] & 0x3F);
        }
        // Indexed by the number of continuation bytes: an overlong C0 80 decodes to 0, below 0x80,
        // and is refused, while C3 A9 decodes to 0xE9 and passes.
        static constexpr DWORD kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        // Besides overlong forms, this refuses values past U+10FFFF, surrogates, and C1 controls
        // below 0xA0, e.g. C2 85 giving 0x85.
        if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0xA0) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

bool SameConnection(const ConnectLogRecord& a, const ConnectLogRecord& b) {
    return std::strcmp(a.address, b.address) == 0 && a.port == b.port;
}

} // namespace

std::string CConnectLog::PathOf(const char* location) {
    return JoinPath(CLocalLog::FolderOf(location), kFileName);
}

ConnectLogRecord CConnectLog::MakeRecord(const char* address, DWORD port, const char* description) {
    ConnectLogRecord r{};
    CopyTextToField(r.address, address);
    r.port = port;
    CopyTextToField(r.description, description);
    return r;
}

// Swaps whenever a later slot is newer, leaving times in falling order; zeroed slots have time 0
// and sink behind every record with a later time.
void CConnectLog::SortNewestFirst(ConnectLogTable& table) {
    for (int i = 0; i < kConnectLogSlots - 1; ++i) {
        for (int j = i + 1; j < kConnectLogSlots; ++j) {
            if (DWORD(table[i].time) < DWORD(table[j].time)) {
                std::swap(table[i], table[j]);
            }
        }
    }
}

int CConnectLog::Load(const char* location, ConnectLogTable& table) {
    // The table is emptied first, so a missing file yields an empty table and a result of 0.
    table = ConnectLogTable{};
    CFile file;
    if (!file.Open(PathOf(location).c_str(), CFile::modeRead)) {
        return 0;
    }
    int count = 0;
    int kept = 0;
    ConnectLogRecord record{};
    // Accepted records are packed from slot 0; the count returned is of records read, rejected
    // ones included.
    for (; count < kConnectLogSlots && ReadRecord(file, count, record); ++count) {
        if (IsAcceptable(record)) {
            table[kept++] = record;
        }
    }
    SortNewestFirst(table);
    return count;
}

bool CConnectLog::IsAcceptable(const ConnectLogRecord& record) {
    const DWORD port = record.port;
    // Only ports 1 to 65535 are kept, so a zeroed slot with port 0 is dropped.
    if (port < 1 || port > 65535) {
        return false;
    }
    const std::size_t length = strnlen(record.address, sizeof record.address);
    if (length == 0 || length > kMaxAddressLength) {
        return false;
    }
    return IsTypedText(reinterpret_cast<const BYTE*>(record.address), length);
}

// A head is trusted only when it was read, has wrapped 0 or 1, and has next inside the slots.
// Otherwise it is rebuilt from the records present: 3 present gives wrapped 0 and next 3, and a
// full file gives wrapped 1 and next 0.
ConnectLogHead CConnectLog::RepairHead(bool headRead, DWORD wrapped, DWORD next, int recordsPresent) {
    ConnectLogHead h{};
    if (headRead && wrapped <= 1 && next < DWORD(kConnectLogSlots)) {
        h.wrapped = wrapped;
        h.next = next;
        return h;
    }
    if (recordsPresent >= kConnectLogSlots) {
        h.wrapped = 1;
        h.next = 0;
    } else {
        h.wrapped = 0;
        h.next = DWORD(recordsPresent < 0 ? 0 : recordsPresent);
    }
    return h;
}

void CConnectLog::Add(const char* location, const char* address, DWORD port, const char* description, DWORD now) {
    if (!address || !*address) {
        return; // an empty address would end the list's saved table and lose the history
    }
    // The file is opened exclusively and without truncation, and the folder and file are created
    // when missing.
    CreateDirectories(CLocalLog::FolderOf(location).c_str());
    CFile file;
    if (!file.Open(PathOf(location).c_str(),
                   CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive)) {
        return;
    }
    ConnectLogRecord record = MakeRecord(address, port, description);
    record.time = now;

    // A known (address, port) is refreshed where it lies; the head stays as it is.
    ConnectLogRecord stored{};
    int present = 0;
    // The scan stops at the first slot that cannot be read, so present counts the leading readable
    // records.
    for (; present < kConnectLogSlots && ReadRecord(file, present, stored); ++present) {
        if (SameConnection(stored, record)) {
            record.slot = DWORD(present);
            WriteRecord(file, present, record);
            return;
        }
    }

    const LONGLONG length = file.GetLength();
    ConnectLogHead head{};
    bool headRead = true;
    // A new empty file has no head; the zeroed head then passes RepairHead as wrapped 0, next 0.
    if (length > 0) {
        headRead = file.ReadAt(0, &head, sizeof head) == LONGLONG(sizeof head);
    }
    head = RepairHead(headRead, head.wrapped, head.next, present);

    // While not wrapped, the record goes to head.next and the head moves on, turning wrapped after
    // the last slot; the head is not written if the record write fails.
    if (head.wrapped == 0) {
        const DWORD slot = head.next;
        record.slot = slot;
        if (!WriteRecord(file, int(slot), record)) {
            return;
        }
        if (slot < DWORD(kConnectLogSlots - 1)) {
            head.next = slot + 1;
        } else {
            head.wrapped = 1;
            head.next = 0;
        }
        file.WriteAt(0, &head, sizeof head);
        return;
    }

    // Full: the first record of the smallest time replaces it, when that time lies in the past.
    int oldest = -1;
    DWORD oldestTime = 0;
    for (int i = 0; i < kConnectLogSlots; ++i) {
        if (!ReadRecord(file, i, stored)) {
            break;
        }
        // Strict less-than picks the first of several equal oldest times.
        if (oldest < 0 || DWORD(stored.time) < oldestTime) {
            oldest = i;
            oldestTime = stored.time;
        }
    }
    // When no stored time is earlier than now, as after the clock moved back, slot 0 is replaced.
    const int slot = (oldest >= 0 && oldestTime < now) ? oldest : 0;
    record.slot = DWORD(slot);
    WriteRecord(file, slot, record);
}

bool CConnectLog::Save(const char* location, const ConnectLogTable& table) {
    CreateDirectories(CLocalLog::FolderOf(location).c_str());
    CFile file;
    if (!file.Open(PathOf(location).c_str(),
                   CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive)) {
        return false;
    }
    int withAddress = 0;
    // Slots are written in order up to and including the first empty record, which is written as
    // the end mark: 3 records write slots 0 to 3 and a head of wrapped 0, next 3.
    for (int i = 0; i < kConnectLogSlots; ++i) {
        ConnectLogRecord r = table[i];
        Terminate(r);
        if (!WriteRecord(file, i, r)) {
            return false;
        }
        if (r.IsEmpty()) {
            break;
        }
        ++withAddress;
    }
    ConnectLogHead head{};
    // A table with no empty slot gives wrapped 1 and next 0, so the next Add replaces the oldest
    // record.
    head.wrapped = withAddress < kConnectLogSlots ? 0 : 1;
    head.next = withAddress < kConnectLogSlots ? DWORD(withAddress) : 0;
    return file.WriteAt(0, &head, sizeof head);
}
