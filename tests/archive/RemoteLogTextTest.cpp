// The recorder's log: entries read from a reply, their column texts on the lists, and the detail
// rows of settings changes, backups and camera name changes.

#include "archive/RemoteLogText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Texts as "T<id>", so a test sees which text a column took.
CString Text(UINT id) {
    // Text(5110) gives "T5110"; the formatter adds the leading space that the expected columns
    // show, as in " T5110".
    CString t;
    t.Format("T%u", id);
    return t;
}

// Writes the value most significant byte first: 0x8001 at offset 20 becomes 00 00 80 01. The
// vector must hold at least at + 4 bytes.
void PutBe32(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + std::size_t(i)] = BYTE(value >> (24 - 8 * i));
    }
}

// One record as the recorder sends it.
std::vector<BYTE> Record(DWORD number, DWORD main, DWORD sub, DWORD time, DWORD value, const char* shortText = "",
                         const char* longText = "", DWORD size = 200) {
    // Layout: six big-endian words at bytes 0 to 23 (number, size, main, sub, time, value), the
    // long text from byte 24 and the short text from byte 152. The size word always equals the
    // vector's length.
    std::vector<BYTE> r(size, 0);
    const DWORD fields[6] = {number, size, main, sub, time, value};
    // Writes only the words that fit whole, so a 24-byte record still gets all six.
    for (int i = 0; i < 6 && std::size_t(4 * i + 4) <= r.size(); ++i) {
        PutBe32(r, std::size_t(4 * i), fields[i]);
    }
    // The texts go in only when the record reaches 184 bytes, the end of the short text. They are
    // copied without a terminator, so the zero fill ends any shorter text.
    if (r.size() >= 184) {
        std::memcpy(r.data() + 24, longText, std::min<std::size_t>(std::strlen(longText), 128));
        std::memcpy(r.data() + 152, shortText, std::min<std::size_t>(std::strlen(shortText), 32));
    }
    return r;
}

RemoteLogEntry Entry(DWORD main, DWORD sub, DWORD value = 0, const char* shortText = "S", const char* longText = "L",
                     DWORD time = 1204372800) {
    // Number 7 gives the "00007" column in the expected rows, and the default time gives their
    // date column.
    const std::vector<BYTE> bytes = Record(7, main, sub, time, value, shortText, longText);
    const std::vector<RemoteLogEntry> entries = LoadRemoteLogReply(bytes);
    EXPECT_EQ(entries.size(), 1u);
    // Falls back to an empty entry so the test goes on after the size check fails.
    return entries.empty() ? RemoteLogEntry{} : entries[0];
}

// Turns a row into std::string values so EXPECT_EQ can compare it with a vector of literals and
// print both on failure.
std::vector<std::string> Strings(const LogRow& row) {
    std::vector<std::string> out;
    for (const CString& c : row) {
        out.emplace_back(c.GetString());
    }
    return out;
}

} // namespace

// Three 200-byte records sit back to back; the last one's big-endian fields must come out as plain
// numbers.
TEST(RemoteLogReply, ReadsEveryRecordInHostOrder) {
    std::vector<BYTE> reply;
    for (DWORD n = 1; n <= 3; ++n) {
        const std::vector<BYTE> r = Record(n, 16, 1, 1000 + n, 0x8001, "short", "long");
        reply.insert(reply.end(), r.begin(), r.end());
    }
    const std::vector<RemoteLogEntry> entries = LoadRemoteLogReply(reply);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].number, 3u);
    EXPECT_EQ(entries[2].record_size, 200u);
    EXPECT_EQ(entries[2].index_main, 16u);
    EXPECT_EQ(entries[2].time, 1003u);
    EXPECT_EQ(entries[2].value, 0x8001u);
    EXPECT_STREQ(entries[2].short_text, "short");
}

TEST(RemoteLogReply, RecordSizesAndCountsAreBounded) {
    struct Case {
        const char* what;
        std::vector<BYTE> reply;
        std::size_t entries;
    };
    std::vector<BYTE> many;
    // 2600 records of 24 bytes each, each giving its size as 24, make 62400 bytes in all.
    for (int i = 0; i < 2600; ++i) {
        const std::vector<BYTE> r = Record(DWORD(i), 1, 1, 0, 0, "", "", 24);
        many.insert(many.end(), r.begin(), r.end());
    }
    // A 200-byte record followed by 100 zero bytes, which must not add an entry.
    std::vector<BYTE> withTail = Record(1, 1, 1, 0, 0);
    withTail.resize(300);
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"one record", Record(1, 1, 1, 0, 0, "", "", 200), 1},
        {"a trailing part of a record", withTail, 1},
        {"more than the table holds", many, 2500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadRemoteLogReply(c.reply).size(), c.entries) << c.what;
    }
    // A record size of zero, of 201 with only 200 bytes present, or of the largest DWORD gives no
    // entries at all.
    for (DWORD size : {0u, 201u, 0xFFFFFFFFu}) {
        std::vector<BYTE> r = Record(1, 1, 1, 0, 0);
        PutBe32(r, 4, size);
        EXPECT_TRUE(LoadRemoteLogReply(r).empty()) << "record size " << size;
    }
    // A shorter record size reads that much of each record; the rest of an entry stays zero.
    // Of a longer log the most recent entries (the reply's last) are kept, oldest first as sent.
    const std::vector<RemoteLogEntry> shortRecords = LoadRemoteLogReply(many);
    // 2600 records against a limit of 2500 drop the first 100, so numbers 100 to 2599 remain.
    EXPECT_EQ(shortRecords.front().number, 100u);
    EXPECT_EQ(shortRecords[2499].number, 2599u);
    // The 24-byte records stop before the short text at byte 152, so it stays zero.
    EXPECT_EQ(shortRecords[2499].short_text[0], 0);
}

// The columns are number, date, kind text, short text and long text. As the cases show, kind -1 is
// the All page and kind 2 is the Operation page.
TEST(RemoteLogText, ColumnTextsByKindAndSubKind) {
    struct Case {
        const char* what;
        int kind; // -1: the All page
        RemoteLogEntry entry;
        std::vector<std::string> columns;
    };
    const std::vector<Case> cases = {
        {"power on shows no long text", -1, Entry(1, 1), {"00007", "2008-03-01 12:00:00", " T5110", "S", ""}},
        {"power sub-kind 1 shows it", -1, Entry(1, 2), {"00007", "2008-03-01 12:00:00", " T5111", "S", "L"}},
        {"record", -1, Entry(2, 16), {"00007", "2008-03-01 12:00:00", " T5117", "S", "L"}},
        {"operation bits 3 and 4 are sub-kind 3",
         -1,
         Entry(4, 0x18),
         {"00007", "2008-03-01 12:00:00", " T5121", "S", "L"}},
        {"operation sub-kind 2 hides the long text",
         -1,
         Entry(4, 4),
         {"00007", "2008-03-01 12:00:00", " T5120", "S", ""}},
        {"operation sub-kind 8 hides it too", -1, Entry(4, 0x100), {"00007", "2008-03-01 12:00:00", " T5891", "S", ""}},
        {"operation without sub-kind", -1, Entry(4, 0), {"00007", "2008-03-01 12:00:00", "", "S", "L"}},
        {"camera name change", -1, Entry(4, 1u << 13, 7), {"00007", "2008-03-01 12:00:00", " Cam07 Name", "S", "L"}},
        {"client", -1, Entry(8, 0x80), {"00007", "2008-03-01 12:00:00", " T5129", "S", "L"}},
        {"event lists its channels",
         -1,
         Entry(16, 1, 0x0005),
         {"00007", "2008-03-01 12:00:00", " T5130", "S", "01 03 "}},
        {"event without channels", -1, Entry(16, 0x10, 0), {"00007", "2008-03-01 12:00:00", " T5134", "S", ""}},
        {"no kind: number and date only", -1, Entry(32, 1), {"00007", "2008-03-01 12:00:00", "", "", ""}},
        {"power and operation on the All page is power",
         -1,
         Entry(5, 2),
         {"00007", "2008-03-01 12:00:00", " T5111", "S", "L"}},
        {"power and operation on the Operation page",
         2,
         Entry(5, 2),
         {"00007", "2008-03-01 12:00:00", " T5119", "S", "L"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Strings(FormatRemoteLogRow(c.entry, c.kind, 0, Text)), c.columns) << c.what;
    }
    // Value 0xFFFF sets all sixteen channel bits, each printed as two digits and a space. In the
    // case above, 0x0005 sets bits 0 and 2 and gives "01 03 ".
    const std::string all = FormatRemoteLogRow(Entry(16, 1, 0xFFFF), -1, 0, Text)[4].GetString();
    EXPECT_EQ(all, "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 ");
}

TEST(RemoteLogText, DatesInEveryFormatWithNegativeTimesAsTheEpoch) {
    struct Case {
        DWORD time;
        int format;
        const char* text;
    };
    // 3723 s is 1 h 2 min 3 s past the base time, so the clock reads 13:02:03. Format 7 prints
    // like format 2, and 0x80000000, negative as a signed time, prints like 0.
    const Case cases[] = {
        {1204372800 + 3723, 0, "2008-03-01 13:02:03"},
        {1204372800 + 3723, 1, "03-01-2008 13:02:03"},
        {1204372800 + 3723, 2, "01-03-2008 13:02:03"},
        {1204372800 + 3723, 7, "01-03-2008 13:02:03"},
        {0, 0, "1970-01-01 00:00:00"},
        {0x80000000u, 0, "1970-01-01 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FormatLogDateTime(c.time, c.format).GetString(), c.text) << c.time << " " << c.format;
    }
}

TEST(RemoteLogText, TextsFillingTheirFieldsAreCutToTheColumn) {
    RemoteLogEntry entry = Entry(2, 1);
    // Both fields are filled to their end with no terminator. The long text column comes out at
    // 127 characters and the short one at 32.
    std::memset(entry.long_text, 'x', sizeof entry.long_text);
    std::memset(entry.short_text, 'y', sizeof entry.short_text);
    const LogRow row = FormatRemoteLogRow(entry, -1, 0, Text);
    EXPECT_EQ(row[4].GetLength(), 127);
    EXPECT_EQ(row[3].GetLength(), 32);
}

TEST(RemoteLogText, WhichEntriesOfferDetailsOrPlay) {
    struct Case {
        DWORD main;
        DWORD sub;
        int detail;
        bool playable;
    };
    // For main 4, the detail kind is the bit index of sub for bits 4, 9 and 13; bit 3, 0x18 and
    // main 5 all give -1. Main 16 is playable except with sub 8.
    const Case cases[] = {
        {4, 1u << 4, 4, false}, {4, 1u << 9, 9, false},      {4, 1u << 13, 13, false}, {4, 1u << 3, -1, false},
        {4, 0x18, -1, false},   {1 | 4, 1u << 4, -1, false}, {16, 1, -1, true},        {16, 4, -1, true},
        {16, 8, -1, false},     {16, 0, -1, true},           {16, 1u << 5, -1, true},  {0, 1, -1, false},
    };
    for (const Case& c : cases) {
        const RemoteLogEntry e = Entry(c.main, c.sub);
        EXPECT_EQ(DetailKindOf(e), c.detail) << c.main << "/" << c.sub;
        EXPECT_EQ(IsPlayableEvent(e), c.playable) << c.main << "/" << c.sub;
    }
}

TEST(RemoteLogDetail, SettingsChangeListsEachChangedSettingOfItsGroup) {
    RemoteLogEntry e = Entry(4, 1u << 4);
    // With no detail bit set, the list still has the entry row and an empty row.
    EXPECT_EQ(FormatRemoteLogDetail(e, 4, 0, Text).size(), 2u) << "no change: the entry and an empty row";

    e.detail[0] = 0xC1; // bit 0, and bits 6 and 7 beyond the group's six
    e.detail[2] = 0x09; // bit 0, and bit 3 which has no row
    // Bit 4 of byte 4 adds a third setting row to those from bit 0 of bytes 0 and 2. With the
    // entry row and the empty row, that makes five rows.
    e.detail[4] = 0x10;
    const std::vector<LogRow> rows = FormatRemoteLogDetail(e, 4, 0, Text);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_STREQ(rows[0][2].GetString(), " T5121");
    EXPECT_TRUE(rows[1][0].IsEmpty() && rows[1][1].IsEmpty());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {" T5893", " T5660"}, {" T5894", " T5700"}, {" T5451", " T5733"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Setting rows leave column 0 empty, put the group's label in column 1 and put the
        // setting's label in column 2.
        EXPECT_TRUE(rows[2 + i][0].IsEmpty());
        EXPECT_EQ(rows[2 + i][1].GetString(), expected[i].first);
        EXPECT_EQ(rows[2 + i][2].GetString(), expected[i].second);
    }
}

// Detail byte 0 is the medium and byte 1 the format. Bytes 2 and 3 hold the channel bits for
// channels 1 to 8 and 9 to 16, and bytes 8 to 11 hold the big-endian start time.
TEST(RemoteLogDetail, BackupRowsNameTheMediumFormatSpanAndChannels) {
    struct Case {
        BYTE media;
        BYTE format;
        BYTE low;
        BYTE high;
        DWORD start;
        std::vector<std::string> values;
    };
    // 0x81 sets bits 0 and 7 of the low byte, giving channels 01 and 08; 0x03 in the high byte
    // gives 09 and 10. Media 8 and 200 read as Unknown and formats 0 and 2 as Exclusive. With no
    // channel bit set, the channel row is left out.
    const Case cases[] = {
        {8,
         0,
         0x81,
         0,
         1204372800,
         {" Unknown", " Exclusive", " 2008-03-01 12:00:00", " 1970-01-01 00:00:00", " 01 08"}},
        {200,
         2,
         0,
         0x03,
         0x80000000u,
         {" Unknown", " Exclusive", " 1970-01-01 00:00:00", " 1970-01-01 00:00:00", " 09 10"}},
        {6, 1, 0, 0, 0, {" DVD+RW DL", " AVI", " 1970-01-01 00:00:00", " 1970-01-01 00:00:00"}},
    };
    for (const Case& c : cases) {
        RemoteLogEntry e = Entry(4, 1u << 9);
        e.detail[0] = c.media;
        e.detail[1] = c.format;
        e.detail[2] = c.low;
        e.detail[3] = c.high;
        for (int i = 0; i < 4; ++i) {
            e.detail[8 + i] = BYTE(c.start >> (24 - 8 * i));
        }
        const std::vector<LogRow> rows = FormatRemoteLogDetail(e, 9, 0, Text);
        ASSERT_EQ(rows.size(), 2 + c.values.size()) << int(c.media);
        // The row labels in order: medium, format, start, end, channels.
        const char* labels[] = {" T5899", " T5492", " T5420", " T5421", " T5152"};
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_STREQ(rows[2 + i][1].GetString(), labels[i]) << int(c.media) << " row " << i;
            EXPECT_EQ(rows[2 + i][2].GetString(), c.values[i]) << int(c.media) << " row " << i;
        }
    }
}

TEST(RemoteLogDetail, CameraNameChangeShowsBothNames) {
    RemoteLogEntry e = Entry(4, 1u << 13, 3, "S", "");
    // Bytes 64 to 95 of the long text hold the previous name, and bytes 96 to 127 hold the new
    // one.
    std::memcpy(e.long_text + 64, "Gate", 4);
    std::memset(e.long_text + 96, 'N', 32); // the new name fills its slot without a terminator
    const std::vector<LogRow> rows = FormatRemoteLogDetail(e, 13, 0, Text);
    // The rows are the entry row, an empty row, the previous name and the new name.
    ASSERT_EQ(rows.size(), 4u);
    // Value 3 is printed as the two-digit camera number.
    EXPECT_STREQ(rows[0][2].GetString(), " Cam03 Name");
    EXPECT_STREQ(rows[2][1].GetString(), " Previous");
    EXPECT_STREQ(rows[2][2].GetString(), " Gate");
    EXPECT_STREQ(rows[3][1].GetString(), " New");
    // A name that fills all 32 bytes is shown whole, neither cut short nor run on.
    EXPECT_EQ(std::string(rows[3][2].GetString()), " " + std::string(32, 'N'));
}
