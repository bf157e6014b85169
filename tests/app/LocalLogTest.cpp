/*
 * Each test drives CLocalLog::WriteAt against the fresh location of its own AppTestEnv, then reads
 * the log file back as raw bytes. Ring views those bytes as an 8-byte header (wrapped flag, then
 * next slot, each a little-endian 32-bit word) followed by 184-byte slots. Between writes, some
 * tests damage the file, either with WriteHeaderAndSlots or by editing the bytes in place. The
 * next write must then repair the ring, and the assertions check where that write landed and what
 * it left untouched. No file carries over from one case to the next.
 */
#include "app/LocalLog.h"
#include "tests/app/AppTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace {

// Slot layout as the tests assert it: 0 slot index, 4 size, 8 and 12 the two numbers WriteAt takes
// after the removable flag, 16 the time, 24 a 128-byte text block for the address, 152 a 32-byte
// block for the user (24 + 128 = 152, 152 + 32 = 184).
struct Ring {
    std::vector<unsigned char> bytes;
    unsigned wrapped() const { return ReadLe32(bytes, 0); }
    unsigned next() const { return ReadLe32(bytes, 4); }
    // Counts whole slots only, so a partial tail is ignored: 8 + 5 * 184 + 100 bytes gives 5. A
    // file under 8 bytes gives 0 instead of underflowing the unsigned subtraction.
    std::size_t slots() const { return bytes.size() < 8 ? 0 : (bytes.size() - 8) / 184; }
    // Slot 2499, the last in a full ring, starts at 8 + 2499 * 184 = 459824.
    unsigned field(unsigned slot, unsigned offset) const { return ReadLe32(bytes, 8 + slot * 184 + offset); }
    std::string text(unsigned slot, unsigned offset, unsigned size) const {
        const char* p = reinterpret_cast<const char*>(bytes.data() + 8 + slot * 184 + offset);
        // strnlen stops at the terminator or after size bytes, so a block without a terminator
        // still yields at most size characters.
        return std::string(p, strnlen(p, size));
    }
};

Ring ReadRing(const AppTestEnv& env) {
    return Ring{AppTestEnv::ReadBytes(CLocalLog::PathOf(env.Location().c_str()))};
}

// Writes a valid-looking file with a chosen header and all-zero slots, so every slot word reads 0.
// The words go low byte first: next = 2500 (0x09C4) becomes C4 09 00 00.
void WriteHeaderAndSlots(const AppTestEnv& env, unsigned wrapped, unsigned next, unsigned slots) {
    std::string bytes(8 + std::size_t(slots) * 184, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char((wrapped >> (8 * i)) & 0xFF);
        bytes[4 + i] = char((next >> (8 * i)) & 0xFF);
    }
    AppTestEnv::WriteBytes(CLocalLog::PathOf(env.Location().c_str()), bytes);
}

TEST(LocalLogTest, FirstRecordFillsSlotZeroWithItsFields) {
    AppTestEnv env;
    const std::string longUser(40, 'u');
    const std::string longAddress(200, 'a');
    // A 40-character user and a 200-character address are both longer than their blocks.
    CLocalLog::WriteAt(env.Location().c_str(), false, 2, 1, longUser.c_str(), longAddress.c_str(), 1234567);
    const Ring r = ReadRing(env);
    ASSERT_EQ(r.bytes.size(), 8u + 184u);
    EXPECT_EQ(r.wrapped(), 0u);
    EXPECT_EQ(r.next(), 1u);
    EXPECT_EQ(r.field(0, 0), 0u);   // slot
    EXPECT_EQ(r.field(0, 4), 184u); // size
    EXPECT_EQ(r.field(0, 8), 2u);
    EXPECT_EQ(r.field(0, 12), 1u);
    EXPECT_EQ(r.field(0, 16), 1234567u);
    EXPECT_EQ(r.field(0, 20), 0u);
    // Texts are cut to fit their blocks with a terminator.
    EXPECT_EQ(r.text(0, 24, 128), std::string(127, 'a'));
    // 40 characters cut to 31 plus a terminator in the 32-byte block; the address above is cut to
    // 127 in the 128-byte block.
    EXPECT_EQ(r.text(0, 152, 32), std::string(31, 'u'));
}

TEST(LocalLogTest, RingWrapsAfterTwoThousandFiveHundredRecords) {
    AppTestEnv env;
    const std::string location = env.Location();
    // 2499 records fill slots 0 to 2498 and leave the ring one slot short of full.
    for (unsigned i = 0; i < 2499; ++i) {
        CLocalLog::WriteAt(location.c_str(), false, 1, 1, nullptr, nullptr, i);
    }
    Ring r = ReadRing(env);
    EXPECT_EQ(r.wrapped(), 0u);
    EXPECT_EQ(r.next(), 2499u);

    // The 2500th record takes slot 2499, the last one; next wraps to 0 and the wrapped flag
    // becomes 1.
    CLocalLog::WriteAt(location.c_str(), false, 1, 2, nullptr, nullptr, 9999);
    r = ReadRing(env);
    // 460008 = 8 + 2500 * 184, a full ring; later writes must not grow it.
    EXPECT_EQ(r.bytes.size(), 460008u);
    EXPECT_EQ(r.wrapped(), 1u);
    EXPECT_EQ(r.next(), 0u);
    EXPECT_EQ(r.field(2499, 0), 2499u);

    // After the wrap, the next write overwrites slot 0, the record with time 0.
    CLocalLog::WriteAt(location.c_str(), false, 8, 2, nullptr, nullptr, 10000);
    r = ReadRing(env);
    EXPECT_EQ(r.bytes.size(), 460008u);
    EXPECT_EQ(r.wrapped(), 1u);
    EXPECT_EQ(r.next(), 1u);
    EXPECT_EQ(r.field(0, 8), 8u);
    EXPECT_EQ(r.field(0, 16), 10000u);
    EXPECT_EQ(r.field(1, 16), 1u); // slot 1 still holds the second record ever written
}

TEST(LocalLogTest, AHeaderOutOfRangeIsRebuiltFromTheFileLength) {
    struct Case {
        const char* name;
        unsigned wrapped, next, slots;
        unsigned expectSlot, expectWrapped, expectNext;
    };
    // Traces: next 99999 over 3 slots is rebuilt from the length to slot 3, next 4; wrapped 7 over
    // 5 slots gives slot 5, next 6; next 2500 over a full 2500-slot ring starts over at slot 0
    // with wrapped 1; wrapped 1 with next 10 is in range, so the record lands in slot 10.
    const Case cases[] = {
        {"next far beyond the ring", 0, 99999, 3, 3, 0, 4},
        {"wrapped flag not 0 or 1", 7, 0, 5, 5, 0, 6},
        {"a full ring with a bad header starts over at slot 0", 0, 2500, 2500, 0, 1, 1},
        {"a header in range is kept", 1, 10, 2500, 10, 1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTestEnv env;
        WriteHeaderAndSlots(env, c.wrapped, c.next, c.slots);
        CLocalLog::WriteAt(env.Location().c_str(), false, 2, 4, "op", "10.0.0.1", 5);
        const Ring r = ReadRing(env);
        EXPECT_EQ(r.field(c.expectSlot, 0), c.expectSlot);
        EXPECT_EQ(r.field(c.expectSlot, 8), 2u);
        EXPECT_EQ(r.wrapped(), c.expectWrapped);
        EXPECT_EQ(r.next(), c.expectNext);
        // Whatever the damage, the file never grows past one full ring.
        EXPECT_LE(r.bytes.size(), 460008u);
    }
}

// The damaged logs met in use, made by the writer itself and then damaged: the next record must go
// behind the newest one, overwrite nothing older and leave no empty slot between records.
TEST(LocalLogTest, AHeaderInRangeButWrongIsRepairedFromTheRecords) {
    const DWORD today = 1796904000; // 2026-12-10 12:00 on the local wall clock
    enum class Damage { ZeroedHeader, CutInsideARecord, ZeroedHeaderOfAFullRing, ClockSetBack };
    struct Case {
        const char* name;
        Damage damage;
        unsigned records;    // written before the damage
        unsigned expectSlot; // where the next record goes
        unsigned expectWrapped;
        unsigned expectSlots; // whole slots in the file afterwards
    };
    const Case cases[] = {
        {"header zeroed behind nine records", Damage::ZeroedHeader, 9, 9, 0, 10},
        {"file cut inside the sixth record", Damage::CutInsideARecord, 9, 5, 0, 6},
        {"header zeroed on a full ring whose newest record is in slot 700", Damage::ZeroedHeaderOfAFullRing, 2500 + 701,
         701, 1, 2500},
        {"a clock set back one hour is no damage", Damage::ClockSetBack, 9, 9, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTestEnv env;
        const std::string location = env.Location();
        const std::string path = CLocalLog::PathOf(location.c_str());
        for (unsigned i = 0; i < c.records; ++i) {
            // Only the last record of the clock case is stamped an hour before the one ahead of
            // it, so the newest slot is not the latest time. The expected slot is still 9.
            const bool setBack = c.damage == Damage::ClockSetBack && i == c.records - 1;
            const DWORD time = setBack ? today - 3600 : today + i;
            CLocalLog::WriteAt(location.c_str(), false, 2, 1, "operator", "192.168.100.200", time);
        }
        const Ring before = ReadRing(env);
        std::string bytes(before.bytes.begin(), before.bytes.end());
        switch (c.damage) {
        case Damage::ZeroedHeader:
        case Damage::ZeroedHeaderOfAFullRing:
            std::fill(bytes.begin(), bytes.begin() + 8, '\0');
            break;
        case Damage::CutInsideARecord:
            // 8 + 5 * 184 + 100 = 1028 bytes: five whole slots and 100 bytes of the sixth. The
            // next record must rewrite slot 5, which leaves 6 whole slots.
            bytes.resize(8 + 5 * 184 + 100);
            break;
        case Damage::ClockSetBack:
            break;
        }
        AppTestEnv::WriteBytes(path, bytes);

        // Numbers 8 and 2 and a much later time mark the new record apart from the earlier ones,
        // all written with 2 and 1.
        CLocalLog::WriteAt(location.c_str(), false, 8, 2, "", "", today + 100000);
        const Ring r = ReadRing(env);
        EXPECT_EQ(r.field(c.expectSlot, 8), 8u) << "the new record is elsewhere";
        EXPECT_EQ(r.field(c.expectSlot, 0), c.expectSlot);
        // next wraps modulo the 2500-slot ring, so slot 2499 would give 0.
        EXPECT_EQ(r.next(), (c.expectSlot + 1) % 2500);
        EXPECT_EQ(r.wrapped(), c.expectWrapped);
        EXPECT_EQ(r.bytes.size(), 8u + c.expectSlots * 184u);
        // Every other whole slot must still hold a record with number 2 and its own slot word.
        for (unsigned slot = 0; slot < r.slots(); ++slot) {
            if (slot == c.expectSlot) {
                continue;
            }
            EXPECT_EQ(r.field(slot, 8), 2u) << "slot " << slot << " lost its record";
            EXPECT_EQ(r.field(slot, 0), slot);
        }
    }
}

// Readers stride through the ring by the size word of slot 0. A slot 0 that still says slot 0 but
// holds nothing (a hole the file system left) or another size would hide every record behind it: the
// next write leaves it an empty record of the right size and every other record where it was.
TEST(LocalLogTest, ASlotZeroOfTheWrongSizeIsMadeAnEmptyRecordOfTheRightSize) {
    const DWORD today = 1796904000; // 2026-12-10 12:00 on the local wall clock
    struct Case {
        const char* name;
        unsigned size; // the size word left in slot 0; its slot word stays 0
        bool zeroed;   // the whole record zeroed
    };
    const Case cases[] = {
        {"a zeroed record (a hole)", 0, true},
        {"a shorter size", 100, false},
        {"a size beyond the record", 185, false},
        {"a size far beyond the ring", 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTestEnv env;
        const std::string location = env.Location();
        for (unsigned i = 0; i < 9; ++i) {
            CLocalLog::WriteAt(location.c_str(), false, 2, 1, "operator", "192.168.100.200", today + i);
        }
        std::string bytes;
        {
            const Ring before = ReadRing(env);
            bytes.assign(before.bytes.begin(), before.bytes.end());
        }
        if (c.zeroed) {
            // Zeroes all 184 bytes of slot 0, the hole case, before its size word is set.
            std::fill(bytes.begin() + 8, bytes.begin() + 8 + 184, '\0');
        }
        for (int i = 0; i < 4; ++i) {
            // Byte 12 is the size word of slot 0: header 8 plus offset 4.
            bytes[std::size_t(12 + i)] = char((c.size >> (8 * i)) & 0xFF);
        }
        AppTestEnv::WriteBytes(CLocalLog::PathOf(location.c_str()), bytes);

        CLocalLog::WriteAt(location.c_str(), false, 8, 2, "", "", today + 100);
        const Ring r = ReadRing(env);
        EXPECT_EQ(r.field(0, 0), 0u);
        EXPECT_EQ(r.field(0, 4), 184u) << "readers would stride by another size";
        EXPECT_EQ(r.field(0, 8), 0u) << "slot 0 shows as a row";
        // Nine records filled slots 0 to 8 and the header is intact, so the new record goes to
        // slot 9.
        EXPECT_EQ(r.field(9, 8), 8u) << "the new record is elsewhere";
        for (unsigned slot = 1; slot < 9; ++slot) {
            EXPECT_EQ(r.field(slot, 8), 2u) << "slot " << slot << " lost its record";
            EXPECT_EQ(r.field(slot, 4), 184u);
        }
    }
}

TEST(LocalLogTest, AShortHeaderCountsAsAnEmptyRing) {
    AppTestEnv env;
    // Three bytes, shorter than the 8-byte header.
    AppTestEnv::WriteBytes(CLocalLog::PathOf(env.Location().c_str()), std::string("\x05\x00\x00", 3));
    CLocalLog::WriteAt(env.Location().c_str(), false, 1, 1, nullptr, nullptr, 1);
    const Ring r = ReadRing(env);
    // 192 = 8 + 184: one slot, written as if the ring were empty.
    EXPECT_EQ(r.bytes.size(), 192u);
    EXPECT_EQ(r.wrapped(), 0u);
    EXPECT_EQ(r.next(), 1u);
}

TEST(LocalLogTest, RemovableMediaWritesNothing) {
    AppTestEnv env;
    // Write, not WriteAt; with the removable flag set, not even the log folder may appear.
    CLocalLog::Write(env.Location().c_str(), true, 1, 1, nullptr, nullptr);
    EXPECT_FALSE(std::filesystem::exists(CLocalLog::FolderOf(env.Location().c_str())));
}

TEST(LocalLogTest, TwoThreadsLoseNoRecord) {
    AppTestEnv env;
    const std::string location = env.Location();
    constexpr unsigned kEach = 150;
    // The fourth argument is the loop index, so each thread's records differ, and the two threads
    // use different numbers (2 and 4) at offset 8.
    auto writer = [&](unsigned kind) {
        for (unsigned i = 0; i < kEach; ++i) {
            CLocalLog::WriteAt(location.c_str(), false, kind, i, nullptr, nullptr, i);
        }
    };
    std::thread a(writer, 2);
    std::thread b(writer, 4);
    a.join();
    b.join();
    const Ring r = ReadRing(env);
    EXPECT_EQ(r.next(), 2 * kEach);
    std::set<std::pair<unsigned, unsigned>> seen;
    for (unsigned slot = 0; slot < 2 * kEach; ++slot) {
        EXPECT_EQ(r.field(slot, 0), slot);
        seen.insert({r.field(slot, 8), r.field(slot, 12)});
    }
    // 300 distinct pairs means no record overwrote another.
    EXPECT_EQ(seen.size(), 2 * kEach);
}

TEST(LocalLogTest, RecordTimeIsTheWallClockWithDaylightSaving) {
    ScopedEnv tz("TZ", "Asia/Seoul");
    // The difference from std::time is the zone's offset from UTC; the 2-second tolerance covers
    // the time between the two calls.
    const long now = long(std::time(nullptr));
    const long local = long(CLocalLog::LocalWallClockNow());
    EXPECT_NEAR(local - now, 9 * 3600, 2);

    // The second override is set while the first is still in scope.
    ScopedEnv summer("TZ", "XST-1XDT,M1.1.0/0,M12.5.0/24"); // daylight saving all year: two hours ahead
    EXPECT_NEAR(long(CLocalLog::LocalWallClockNow()) - long(std::time(nullptr)), 2 * 3600, 2);
}

} // namespace
