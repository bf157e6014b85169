/*
 * Checks the setup record against its wire layout: values written big-endian at fixed offsets must
 * read back correctly after DbToHostOrder, and an edit made in host order must go out big-endian
 * after DbToNetworkOrder. A second test fills the record with random bytes and checks that
 * conversion changes exactly the listed integer bytes on a little-endian host, none on a
 * big-endian one, and that the two conversions round-trip. A third pins the account block's
 * offsets and the lookup FindAccount makes by name.
 */
#include "protocol/SetupDatabase.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

// Writes the low `width` bytes of x, most significant first: 0xBEEF with width 2 at 4218 puts 0xBE
// at 4218 and 0xEF at 4219.
void PutBe(std::vector<BYTE>& v, std::size_t at, DWORD x, int width) {
    for (int i = 0; i < width; ++i) {
        v[at + i] = BYTE(x >> (8 * (width - 1 - i)));
    }
}

// The bytes of the record's integer fields, which the recorder sends most significant byte first,
// listed here from the record's layout independently of the client's conversion.
std::set<std::size_t> ConvertedBytes() {
    std::set<std::size_t> bytes;
    auto add = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            bytes.insert(from + i);
        }
    };
    // The four bytes of recorder_clock.
    add(4, 4);
    // Two 2-byte values, read back as rec_value0 and rec_value1.
    add(648, 4);
    // Eight bytes; the test below reads the 4-byte value at 3508 as unedited_3508.
    add(3504, 8);
    add(4216, 4);
    // Four arrays of 16 two-byte values, 32 bytes each: pan low at 4320, and tilt high at 4320 + 3
    // × 32 = 4416.
    add(4320, 128);
    // Includes event_time_a at 4460 and event_time_b at 4464.
    add(4448, 20);
    // 16 × 32 two-byte values, indexed [channel][slot].
    add(4600, 1024);
    // 16 × 4 two-byte preset numbers.
    add(6400, 128);
    return bytes;
}

} // namespace

TEST(SetupDatabase, HostOrderShowsTheRecordersValues) {
    std::vector<BYTE> wire(kSetupDatabaseSize, 0);
    PutBe(wire, 4, 0x5F5E1000, 4);
    PutBe(wire, 648, 15, 2);
    PutBe(wire, 650, 240, 2);
    PutBe(wire, 3508, 0x01020304, 4);
    PutBe(wire, 4218, 0xBEEF, 2);
    PutBe(wire, 4320 + 2 * 3, 1234, 2); // pan low, channel 4
    PutBe(wire, 4416 + 2 * 15, 999, 2); // tilt high, channel 16
    PutBe(wire, 4464, 240, 4);          // event time B
    PutBe(wire, 4600 + 2 * (15 * 32 + 31), 0xA1B2, 2);
    PutBe(wire, 6400 + 2 * (15 * 4 + 3), 999, 2); // preset number, channel 16 slot 4
    // Text is not converted: camera_name slots are 32 bytes each, so slot 2 starts at 88 + 64.
    std::memcpy(wire.data() + 88 + 32 * 2, "Lobby", 5);
    // The rights rows are 8 bytes each, and this byte sits at index 2 of the kRightConnect row.
    wire[5624 + 8 * 6 + 2] = 1; // account 2 may connect
    // A single byte, which needs no byte swap, so it reads back unchanged.
    wire[6538] = 1;

    SetupDatabase db;
    std::memcpy(&db, wire.data(), sizeof(db));
    DbToHostOrder(db);
    EXPECT_EQ(db.recorder_clock, 0x5F5E1000u);
    EXPECT_EQ(db.rec_value0, 15);
    EXPECT_EQ(db.rec_value1, 240);
    EXPECT_EQ(db.unedited_3508, 0x01020304u);
    EXPECT_EQ(db.unedited_4218, 0xBEEF);
    EXPECT_EQ(db.ptz_pan_low[3], 1234);
    EXPECT_EQ(db.ptz_tilt_high[15], 999);
    EXPECT_EQ(db.event_time_b, 240u);
    EXPECT_EQ(db.unedited_4600[15][31], 0xA1B2);
    EXPECT_EQ(db.preset_number[15][3], 999);
    EXPECT_STREQ(db.camera_name[2], "Lobby");
    EXPECT_EQ(db.accounts.rights[kRightConnect][2], 1);
    EXPECT_EQ(db.osd_list4, 1);

    db.event_time_a = 5; // an edit in host order goes out big-endian
    DbToNetworkOrder(db);
    // event_time_a fills 4460 to 4463, so 5 goes out as 00 00 00 05.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&db);
    EXPECT_EQ(bytes[4460], 0);
    EXPECT_EQ(bytes[4463], 5);
}

TEST(SetupDatabase, ConversionTouchesOnlyTheIntegerFieldsAndRoundTrips) {
    // A fixed seed keeps the bytes the same on every run.
    std::mt19937 random(1234);
    std::vector<BYTE> wire(kSetupDatabaseSize);
    for (BYTE& b : wire) {
        b = BYTE(random());
    }
    // Make every integer's bytes differ, so that a field left unswapped shows.
    const std::set<std::size_t> converted = ConvertedBytes();
    for (std::size_t i : converted) {
        // Because 37 is odd, i × 37 + 11 gives different byte values for any indices fewer than
        // 256 apart, so within each field the bytes differ and a swapped field changes every one
        // of them.
        wire[i] = BYTE(i * 37 + 11);
    }

    SetupDatabase db;
    std::memcpy(&db, wire.data(), sizeof(db));
    DbToHostOrder(db);
    const BYTE* host = reinterpret_cast<const BYTE*>(&db);
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < kSetupDatabaseSize; ++i) {
        if (host[i] != wire[i]) {
            changed.insert(i);
        }
    }
    // Big-endian hosts already hold the wire order, so there conversion must change nothing.
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_EQ(changed, converted);
    } else {
        EXPECT_TRUE(changed.empty());
    }
    DbToNetworkOrder(db);
    EXPECT_EQ(std::memcmp(&db, wire.data(), kSetupDatabaseSize), 0);
}

TEST(SetupDatabase, AccountBlockIsTheRightChangeTable) {
    // Zeroed, so only the bytes set below are nonzero.
    SetupDatabase db{};
    std::strcpy(db.accounts.user_name[3], "Guard");
    db.accounts.level[3] = 1;
    db.accounts.rights[kRightPtz][3] = 1;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&db);
    EXPECT_EQ(std::memcmp(bytes + 5696 + 3 * 32, "Guard", 5), 0);
    EXPECT_EQ(bytes[5688 + 3], 1);
    EXPECT_EQ(bytes[5624 + 8 * 4 + 3], 1);
    // The name was stored as "Guard", so the lookup by "GUARD" ignores case.
    EXPECT_EQ(FindAccount(db.accounts, "GUARD"), 3);
}
