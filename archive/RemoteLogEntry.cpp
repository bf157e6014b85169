/*
 * Turns a recorder log reply into fixed 200-byte entries, and finds the lowest set bit of a kind
 * mask. Each kept record is copied into a zeroed buffer and then into an entry, and its first six
 * integers are rewritten from big-endian.
 */
#include "archive/RemoteLogEntry.h"

#include <algorithm>
#include <cstring>

namespace {

DWORD BigEndian32(const BYTE* p) {
    return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | DWORD(p[3]);
}

} // namespace

std::vector<RemoteLogEntry> LoadRemoteLogReply(std::span<const BYTE> reply) {
    std::vector<RemoteLogEntry> entries;
    if (reply.size() < 8) {
        return entries;
    }
    // The record size is the first record's record_size field, the big-endian word at offset 4.
    const DWORD recordSize = BigEndian32(reply.data() + 4);
    if (recordSize == 0 || recordSize > sizeof(RemoteLogEntry)) {
        return entries;
    }
    // The recorder lists its log oldest first: a longer log gives up its oldest entries, so that the
    // most recent ones are always there.
    const std::size_t records = reply.size() / recordSize;
    const std::size_t count = std::min<std::size_t>(records, kMaxRemoteLogEntries);
    // Example: a 520000-byte reply of 200-byte records gives 2600 records, count 2500 and first
    // 100, so records 100 to 2599 are kept.
    const std::size_t first = records - count;
    entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Zeroed so that a record shorter than an entry leaves the entry's remaining bytes at
        // zero.
        BYTE raw[sizeof(RemoteLogEntry)] = {};
        std::memcpy(raw, reply.data() + (first + i) * recordSize, recordSize);
        RemoteLogEntry& entry = entries[i];
        std::memcpy(&entry, raw, sizeof raw);
        DWORD* fields[6] = {&entry.number,    &entry.record_size, &entry.index_main,
                            &entry.index_sub, &entry.time,        &entry.value};
        for (int f = 0; f < 6; ++f) {
            *fields[f] = BigEndian32(raw + 4 * f);
        }
    }
    return entries;
}

// Example: value 0x14 with lastBit 4 gives 2; with lastBit 1 it gives -1.
int LowestBit(DWORD value, int lastBit) {
    for (int bit = 0; bit <= lastBit; ++bit) {
        if ((value & (1u << bit)) != 0) {
            return bit;
        }
    }
    return -1;
}
