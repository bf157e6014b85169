// The setup record's transfer and the recorder's information blocks against a scripted recorder.
#include "protocol/ByteOrder.h"
#include "protocol/ReasonCodes.h"
#include "tests/protocol/ClientRig.h"

#include <random>
#include <zlib.h>

using namespace rig;

namespace {

// Builds a 6632-byte record from a seeded mt19937, so one seed always gives the same bytes and
// different seeds give different records. The tests copy this record into a SetupDatabase and
// compare it with one over its full length.
Bytes Record(std::uint32_t seed) {
    Bytes record(6632);
    std::mt19937 random(seed);
    for (auto& b : record) {
        b = std::uint8_t(random());
    }
    return record;
}

// Puts the zlib CRC-32 of the body, in BE32 form, in front of the body. A nonzero crcDelta is
// added to the CRC, wrapping in 32 bits, so the prefix no longer matches the body. Example: a
// 6632-byte body gives a 6636-byte payload.
Bytes WithCrc(const Bytes& body, std::uint32_t crcDelta = 0) {
    Bytes payload = BE32(std::uint32_t(::crc32(0, body.data(), uInt(body.size()))) + crcDelta);
    payload.insert(payload.end(), body.begin(), body.end());
    return payload;
}

// Sends the payload as consecutive messages of at most `fragment` bytes, and only the last one is
// marked final. Example: 6636 bytes at 2500 go out as 2500, 2500 and 1636. An empty payload sends
// nothing at all.
void SendFragments(ClientRig& r, unsigned id, const Bytes& payload, std::size_t fragment) {
    for (std::size_t at = 0; at < payload.size(); at += fragment) {
        const std::size_t n = std::min(fragment, payload.size() - at);
        ASSERT_TRUE(
            r.recorder.Send(id, Bytes(payload.begin() + at, payload.begin() + at + n), at + n == payload.size()));
    }
}

// The setup record asked for, as Setup asks: each reply below answers one request.
void AskRecord(ClientRig& r) {
    // Sends DB_INFO_REQ straight through SendPacket. r.Next() takes the request on the recorder's
    // side, so any reply scripted after this call answers it.
    ASSERT_GT(r.client->SendPacket(PacketHeader::Request(Msg::DB_INFO_REQ, 0), nullptr, 0), 0);
    ASSERT_EQ(r.Next().id, unsigned(Msg::DB_INFO_REQ));
}

// Counts only the Report calls that carry the given report kind.
std::size_t CountReports(const FakeClientHost& host, ClientReport report) {
    std::size_t n = 0;
    for (const HostCall& c : host.CallsOf(HostCall::Report)) {
        n += c.report == report ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(ClientSetup, AGoodRecordArrivesWholeFromItsFragments) {
    ClientRig r;
    const Bytes record = Record(1);
    // Goes through the same SendDbInfoReq path that Setup uses. The 6636-byte reply below arrives
    // as three fragments that the client must join.
    r.client->Setup().SendDbInfoReq();
    EXPECT_EQ(r.Next().id, unsigned(Msg::DB_INFO_REQ));
    SendFragments(r, Msg::DB_INFO_ACK, WithCrc(record), 2500);
    r.Sync();
    EXPECT_EQ(CountReports(r.host, ClientReport::SetupRecordAnswered), 1u);
    SetupDatabase db;
    ASSERT_TRUE(r.client->Setup().TakeReceivedSetupDatabase(db));
    EXPECT_EQ(std::memcmp(&db, record.data(), record.size()), 0);
    EXPECT_FALSE(r.client->Setup().TakeReceivedSetupDatabase(db)); // handed over once
    // A record that arrives whole raises no notice.
    EXPECT_TRUE(r.host.Notices().empty());
}

TEST(ClientSetup, DamagedShortOrOversizedRecordsAreRefused) {
    const Bytes record = Record(2);
    Bytes longer = record;
    // Pads with eight zero bytes to 6640, eight more than a record holds, under a CRC that
    // matches. The "short" case, at 6000 bytes, also carries a matching CRC, so only the length
    // refuses these two.
    longer.resize(6640, 0);
    struct Case {
        const char* name;
        Bytes payload;
    };
    const Case cases[] = {
        {"bad CRC", WithCrc(record, 1)},
        {"short", WithCrc(Bytes(record.begin(), record.begin() + 6000))},
        {"oversized", WithCrc(longer)},
        {"no CRC", Bytes{1, 2, 3}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        ClientRig r;
        // Two requests are outstanding: the faulty reply answers the first and the good record
        // answers the second. That is why two SetupRecordAnswered reports are expected below.
        AskRecord(r);
        AskRecord(r);
        // Example: the 6636-byte "bad CRC" payload goes out as 4000 and 2636 bytes, while the
        // 3-byte "no CRC" payload goes out whole.
        SendFragments(r, Msg::DB_INFO_ACK, c.payload, 4000);
        // SendFragments sends nothing for an empty payload, so the empty case sends one final
        // message with no bytes of its own.
        if (c.payload.empty()) {
            r.recorder.Send(Msg::DB_INFO_ACK, {}, true);
        }
        // The refusal leaves nothing behind: a good record right after it is taken.
        SendFragments(r, Msg::DB_INFO_ACK, WithCrc(record), 65535);
        r.Sync();
        // Exactly one damaged-record notice: the faulty reply raises it and the good record raises
        // none.
        EXPECT_EQ(r.host.Notices(), std::vector<LPARAM>{kNoticeSetupDamaged}) << c.name;
        // The refusal ends the main window's wait as the good record does, so Setup can ask again.
        EXPECT_EQ(CountReports(r.host, ClientReport::SetupRecordAnswered), 2u) << c.name;
        SetupDatabase db;
        ASSERT_TRUE(r.client->Setup().TakeReceivedSetupDatabase(db)) << c.name;
        EXPECT_EQ(std::memcmp(&db, record.data(), record.size()), 0) << c.name;
    }
}

TEST(ClientSetup, ARecordThatOutgrowsTheAreaIsRefused) {
    ClientRig r;
    AskRecord(r);
    // Twenty continuation chunks and one final chunk of 65535 bytes each make 21 × 65535 =
    // 1,376,235 bytes, far beyond the 6636 a record takes.
    const Bytes chunk(65535, 7);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(r.recorder.Send(Msg::DB_INFO_ACK, chunk, false));
    }
    ASSERT_TRUE(r.recorder.Send(Msg::DB_INFO_ACK, chunk, true));
    r.Sync();
    EXPECT_EQ(r.host.Notices(), std::vector<LPARAM>{kNoticeSetupDamaged});
    // The wait ends, with no record to open the frame with.
    EXPECT_EQ(CountReports(r.host, ClientReport::SetupRecordAnswered), 1u);
    SetupDatabase db;
    // The oversized transfer leaves nothing for the client to hand over.
    EXPECT_FALSE(r.client->Setup().TakeReceivedSetupDatabase(db));
}

TEST(ClientSetup, UpdateSendsTheRecordAsItStandsWithItsCrc) {
    ClientRig r;
    const Bytes record = Record(3);
    SetupDatabase db;
    std::memcpy(&db, record.data(), record.size());
    r.client->Setup().SendDbUpdate(db);
    const ScriptedRecorder::Received update = r.Next();
    ASSERT_EQ(update.id, unsigned(Msg::DB_UPDATE_REQ));
    // 6636 is the 4-byte CRC plus the 6632-byte record.
    ASSERT_EQ(update.payload.size(), 6636u);
    // The record goes out byte for byte as the caller gave it, behind the CRC of those same bytes.
    EXPECT_EQ(update.payload, WithCrc(record));
    r.client->Setup().SendDbUpdate(db); // saved again: the second answer is this one's
    ASSERT_EQ(r.Next().id, unsigned(Msg::DB_UPDATE_REQ));
    // The ACK answers the first update and the NACK, with reason 97 in BE32 form, answers the
    // second. The notices must come in the same order.
    r.Send(Msg::DB_UPDATE_ACK);
    r.Send(Msg::DB_UPDATE_NACK, BE32(97));
    r.Sync();
    EXPECT_EQ(r.host.Notices(), (std::vector<LPARAM>{kNoticeSetupSaved, kNoticeSetupRefusedChanging}));

    r.client->Setup().SendDbInitReq();
    EXPECT_EQ(r.Next().id, unsigned(Msg::DB_INIT_REQ));
    // WaitFor polls for the report instead of checking once after a Sync.
    EXPECT_TRUE(r.host.WaitFor(
        [](const HostCall& c) { return c.kind == HostCall::Report && c.report == ClientReport::SetupReset; }));
}

TEST(ClientSetup, RightsDecideWhatTheAccountKeeps) {
    struct Case {
        const char* name;
        std::uint8_t rights;
        WPARAM reported; // the rights the account holds, as reported
    };
    constexpr WPARAM kSetup = kReportRightSetup;
    constexpr WPARAM kPlayback = kReportRightPlayback;
    constexpr WPARAM kBackup = kReportRightBackup;
    // Each row clears bits of the rights byte: 0xF7 clears bit 3, 0xFB clears bit 2, 0xF3 clears
    // both, and 0xFD clears bit 1. The reported mask keeps only the setup, playback and backup
    // rights that remain.
    const Case cases[] = {
        {"all", 0xFF, kSetup | kPlayback | kBackup}, {"no backup", 0xF7, kSetup | kPlayback},
        {"no playback", 0xFB, kSetup | kBackup},     {"neither", 0xF3, kSetup},
        {"no setup", 0xFD, kPlayback | kBackup},
    };
    for (const Case& c : cases) {
        ClientRig r;
        // Drops the host calls made before the table, so only the report this table causes is
        // collected.
        r.host.Clear();
        r.Send(Msg::RIGHT_CHANGE, RightsTable(c.rights));
        r.Sync();
        std::vector<WPARAM> reported;
        for (const HostCall& report : r.host.CallsOf(HostCall::Report)) {
            if (report.report == ClientReport::RightsChanged) {
                reported.push_back(report.wParam);
            }
        }
        EXPECT_EQ(reported, std::vector<WPARAM>{c.reported}) << c.name;
        // The default table holds the logged-in account at index 0.
        EXPECT_EQ(r.client->Setup().GetAccountIndex(), 0) << c.name;
        // Bit k of the rights byte, counted from bit 0, is right k.
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(r.client->Setup().HasAccountRight(k), ((c.rights >> k) & 1) != 0) << c.name << " right " << k;
        }
    }
}

TEST(ClientSetup, PasswordAndMalformedOrForeignTables) {
    ClientRig r;
    r.Send(Msg::RIGHT_CHANGE, RightsTable(0xFF, "Admin", "12345678XY"));
    r.Sync();
    // The table holds ten characters, yet the first eight alone pass the check, while a
    // four-character prefix fails.
    EXPECT_TRUE(r.client->Setup().CheckLoginPassword("12345678"));
    EXPECT_FALSE(r.client->Setup().CheckLoginPassword("1234"));
    // A table of the wrong size changes nothing.
    Bytes shortTable = RightsTable(0x00);
    // Removes one byte, so the table is one byte short of its size.
    shortTable.pop_back();
    r.Send(Msg::RIGHT_CHANGE, shortTable);
    r.Sync();
    // The rights from the earlier 0xFF table still hold.
    EXPECT_TRUE(r.client->Setup().HasAccountRight(kRightPlayback));
    // A table without the logged-in user leaves it no right at all.
    r.Send(Msg::RIGHT_CHANGE, RightsTable(0xFF, "someone"));
    r.Sync();
    EXPECT_EQ(r.client->Setup().GetAccountIndex(), -1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_FALSE(r.client->Setup().HasAccountRight(k)) << k;
    }
    // With no matching account, the password check fails as well.
    EXPECT_FALSE(r.client->Setup().CheckLoginPassword("12345678"));
}

TEST(ClientSetup, LosingTheConnectRightEndsTheSession) {
    // 0xBF clears only bit 6 and keeps level 1. The other case keeps every bit but sets level 0.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0xBF, 1}, {0xFF, 0}}; // right 6 gone / level 0
    for (const auto& [rights, level] : cases) {
        ClientRig r;
        r.Send(Msg::RIGHT_CHANGE, RightsTable(rights, "admin", "1234", level));
        EXPECT_TRUE(r.host.WaitForNotice(kNoticeNotAllowed));
        EXPECT_TRUE(r.host.WaitForNotice(kNoticeConnectionClosed)); // the socket thread ended
    }
}

TEST(ClientSetup, InformationBlocks) {
    ClientRig r;
    // The listen switch is on from the start, but the listening channel follows the block only
    // later, once live view and audio output run.
    r.client->Commands().SetListenSwitch(true);
    Bytes change(596, 0);
    change[4 + 1] = 1;
    // Camera names sit in 32-byte fields from offset 20, so channel 6's field begins at 20 + 32 ×
    // 6 = 212.
    std::memcpy(change.data() + 20 + 32 * 6, "Back door", 9);
    change[540] = 200; // no such channel
    r.Send(Msg::DB_CHANGE, change);
    Bytes etc(320, 0);
    // The first byte of this block is read back below as language_code[0].
    etc[0] = 9;
    r.Send(Msg::SYS_ETC_INFO, etc);
    Bytes dst(1204, 0);
    // Byte 3 gives the rule count of 3 read below, and byte 4 gives the first rule's start month
    // of 2.
    dst[3] = 3;
    dst[4] = 2;
    r.Send(Msg::DST_INFO, dst);
    r.Send(Msg::DST_INFO, Bytes(1203, 0xEE)); // wrong size: the table stays
    Bytes status(16, 0);
    // With this byte set, the client reports recording: IsRecording is true and a RecordingState
    // event carries value 1.
    status[7] = 2;
    r.Send(Msg::REC_STATUS, status);
    r.Sync();
    EXPECT_EQ(r.client->Setup().GetCameraName(6), "Back door");
    EXPECT_FALSE(r.video.Hidden(1)); // an account with right 5 sees hidden channels
    EXPECT_EQ(r.client->Setup().GetSysEtcInfo().language_code[0], 9);
    EXPECT_EQ(r.client->Setup().GetDstInfo().count, 3u);
    EXPECT_EQ(r.client->Setup().GetDstInfo().rules[0].start_month, 2);
    EXPECT_TRUE(r.client->Commands().IsRecording());
    EXPECT_TRUE(r.host.WaitFor([](const HostCall& c) {
        return c.kind == HostCall::Event && c.event == ClientEvent::RecordingState && c.value == 1;
    }));

    // With audio output running, the listening channel follows the block, within the channels.
    r.StartLive();
    r.audioOn = true;
    // Channel 200 lies outside the channels, so no listening channel is set (-1).
    r.Send(Msg::DB_CHANGE, change);
    r.Sync();
    EXPECT_EQ(r.client->Media().GetListeningChannel(), -1);
    // Channel 3 lies within the channels, so it is taken.
    change[540] = 3;
    r.Send(Msg::DB_CHANGE, change);
    r.Sync();
    EXPECT_EQ(r.client->Media().GetListeningChannel(), 3);
}
