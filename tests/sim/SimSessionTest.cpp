// Login, the pushes after it, list replies and refusals, seen from a raw socket.
#include "tests/sim/SimTestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace simtest;

namespace {

// The message ids used by these tests, spelled out as numbers.
constexpr uint16_t kHello48Ack = 5, kBye48 = 4, kRightChange = 270, kDbChange = 258, kSysEtcInfo = 259,
                   kSysEtcInfoEx = 24, kDstInfo = 125, kRecStatus = 256, kMessage257 = 257, kLiveReq = 16,
                   kLiveData = 18, kLiveStop = 20, kLiveChannelInfo = 17;

TEST(SimLogin, HelloReplyAndPushesComeInOrderAndTheSimulatorKeepsTheHelloBytes) {
    ksim::CSimConfig config = SmallConfig();
    config.channels = 8;
    config.productMajor = 1;
    config.productMinor = 1;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Hello("admin", "1234"));

    auto hello = c.Recv();
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Id(), kHello48Ack);
    // The indexes below are byte offsets into the 768-byte hello reply.
    ASSERT_EQ(hello->payload.size(), 768u);
    const Bytes& h = hello->payload;
    EXPECT_EQ(h[2], 4); // product number
    EXPECT_EQ(h[3], 1); // product version 1.1
    EXPECT_EQ(h[4], 1);
    EXPECT_EQ(h[6], 8); // channel count
    EXPECT_EQ(h[7], 0); // administrator
    EXPECT_EQ(h[8], 0x00);
    EXPECT_EQ(h[9], 0x1C);
    // Firmware parts in the order the client rebuilds into its rows: part 0 the loader, 2 the
    // kernel, 5 the program, 3 the files, 4 the web pages.
    const char* const parts[6] = {"BOOT", "FRONT", "KERNEL", "FILESYSTEM", "WEB", "APPLICATION"};
    // Each part name sits in its own 32-byte slot from offset 48, so part i starts at 48 + 32·i,
    // from 48 up to 208.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(reinterpret_cast<const char*>(&h[48 + 32 * i]), parts[i]) << "part " << i;
    EXPECT_EQ(GetBe32(&h[688]), 1199145600u); // firmware part 0 build time, big-endian
    // Bit 30 of w1 is the last-fragment flag. HELLO48_ACK is not sent in fragments, so the bit is
    // clear.
    EXPECT_EQ(hello->w1 & (1u << 30), 0u) << "bit 30 only on fragmenting kinds";

    // The seven pushes after HELLO48_ACK, with their payload sizes, in the order they must arrive.
    const std::vector<std::pair<uint16_t, size_t>> pushes = {
        {kRightChange, 584}, {kDbChange, 596}, {kSysEtcInfo, 320}, {kSysEtcInfoEx, 3200},
        {kDstInfo, 1204},    {kRecStatus, 16}, {kMessage257, 12}};
    Bytes rights;
    Bytes dbChange;
    for (const auto& [id, size] : pushes) {
        auto m = c.Recv();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Id(), id);
        EXPECT_EQ(m->payload.size(), size) << "id " << id;
        if (id == kRightChange)
            rights = m->payload;
        if (id == kDbChange)
            dbChange = m->payload;
    }
    // Account 0: every right, level 1, named admin.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(rights[size_t(8 * k)], 1) << "right " << k;
    // The rights record holds eight one-byte flags 8 bytes apart at offsets 0 to 56, then the
    // level at 64, the name at 72 and the password 256 bytes later at 328.
    EXPECT_EQ(rights[64], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&rights[72]), "admin");
    EXPECT_STREQ(reinterpret_cast<const char*>(&rights[328]), "1234");
    // Camera names take 32 bytes each from offset 20. The sixteenth, at 20 + 15·32 = 500, is
    // present although only 8 channels are configured.
    EXPECT_STREQ(reinterpret_cast<const char*>(&dbChange[20]), "CAMERA01");
    EXPECT_STREQ(reinterpret_cast<const char*>(&dbChange[20 + 15 * 32]), "CAMERA16");

    // LIVE_REQ is answered only now, with the channels that have a camera.
    ASSERT_TRUE(c.Send(kLiveReq, Be32Payload(0x0000FFFF)));
    auto info = c.Recv();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Id(), kLiveChannelInfo);
    // Reason reads the first payload word.
    EXPECT_EQ(info->Reason(), 0x00FF00FFu);

    // The journal keeps the HELLO payload as it was received: 32 bytes, with the user zero-padded
    // into the first 16 and the password into the second 16.
    auto hellos = sim.recorder->Journal().Received(msg::HELLO);
    ASSERT_EQ(hellos.size(), 1u);
    Bytes expected(32, 0);
    std::memcpy(expected.data(), "admin", 5);
    std::memcpy(expected.data() + 16, "1234", 4);
    EXPECT_EQ(hellos[0].payload, expected);
}

// failReason is the configured reason for a bad user or password; expectedBye 0 means the login
// must be accepted.
struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    std::vector<ksim::SimAccount> accounts;
    uint32_t failReason;
    uint32_t expectedBye; // 0: accepted
};

void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.name;
}

class SimLoginRefusal : public ::testing::TestWithParam<LoginCase> {};

TEST_P(SimLoginRefusal, WrongLoginsGetBye48WithTheirReasonAndAreClosed) {
    const LoginCase& t = GetParam();
    ksim::CSimConfig config = SmallConfig();
    // An empty account list keeps SmallConfig's accounts.
    if (!t.accounts.empty())
        config.accounts = t.accounts;
    config.loginFailReason = t.failReason;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Hello(t.user, t.password));
    auto m = c.Recv();
    ASSERT_TRUE(m);
    if (t.expectedBye == 0) {
        EXPECT_EQ(m->Id(), kHello48Ack);
        return;
    }
    EXPECT_EQ(m->Id(), kBye48);
    EXPECT_EQ(m->payload.size(), 4u);
    EXPECT_EQ(m->Reason(), t.expectedBye);
    EXPECT_TRUE(c.WaitClosed(5000));
}

// WrongPassword and UnknownUser get the configured reason, and 0xFFFFFFFE passes through
// unchanged. A missing right 6 (0xBF) or level 0 gives 37 rather than the configured 1. A
// 16-character user and password fill their fields with no terminator and are still accepted.
INSTANTIATE_TEST_SUITE_P(Cases, SimLoginRefusal,
                         ::testing::Values(LoginCase{"WrongPassword", "admin", "4321", {}, 1, 1},
                                           LoginCase{"UnknownUser", "guest", "1234", {}, 2, 2},
                                           LoginCase{"MinusTwo", "nobody", "x", {}, 0xFFFFFFFE, 0xFFFFFFFE},
                                           LoginCase{
                                               "NoConnectRight", "viewer", "pw", {{"viewer", "pw", 0xBF, 1}}, 1, 37},
                                           LoginCase{"LevelZero", "viewer", "pw", {{"viewer", "pw", 0xFF, 0}}, 1, 37},
                                           LoginCase{"SixteenCharacters",
                                                     "abcdefghijklmnop",
                                                     "abcdefghijklmnop",
                                                     {{"abcdefghijklmnop", "abcdefghijklmnop", 0xFF, 1}},
                                                     1,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the three rounds has a client that sends LIVE_REQ before logging in and a client that
// logs in properly: six sessions in all.
TEST(SimLogin, ARequestBeforeTheLoginEndsTheConnectionAndClientsAreServedOneAfterAnother) {
    SimInstance sim(SmallConfig());
    ASSERT_TRUE(sim.listening);
    for (int round = 0; round < 3; ++round) {
        TestClient early(sim.Port());
        ASSERT_TRUE(early.Send(kLiveReq, Be32Payload(0xFFFF)));
        EXPECT_TRUE(early.WaitClosed(5000)) << "a recorder serves nothing before the login";
        // Violations grows by one for each early client, so after round r it is r + 1.
        EXPECT_EQ(sim.recorder->Violations(), size_t(round + 1));

        TestClient c(sim.Port());
        ASSERT_TRUE(c.Hello());
        auto first = c.Recv();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Id(), kHello48Ack);
        // BYE48 ends this session so the next round's clients can be served; clients are served
        // one after another.
        ASSERT_TRUE(c.Send(kBye48));
    }
    EXPECT_TRUE(sim.recorder->Journal().WaitSessions(6, 30000));
    EXPECT_EQ(sim.recorder->Violations(), 3u);
}

// A client that says BYE48 while live video streams: the recorder stops the stream and closes the
// connection itself, so the client need not wait for a recorder that has already gone.
TEST(SimLogin, TheRecorderClosesTheConnectionAfterTheClientsBye) {
    SimInstance sim(SmallConfig());
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    ASSERT_TRUE(c.Send(kLiveReq, Be32Payload(0xF)));
    ASSERT_TRUE(c.RecvId(kLiveData));
    // BYE48 is sent while LIVE_DATA still flows.
    ASSERT_TRUE(c.Send(kBye48));
    EXPECT_TRUE(c.WaitClosed(30000)) << "the connection stays open after BYE48";
    // The journal shows the BYE48 was read, not merely that the connection ended.
    EXPECT_TRUE(sim.recorder->Journal().WaitReceived(kBye48, 1, 30000));
}

// After the client's BYE48 the recorder still reads for --bye-linger milliseconds (150 unless set), so
// that a late message is seen (and refused); with 0 it closes at once and reads nothing more. A value
// outside 0-10000 is refused.
TEST(SimLogin, TheRecorderReadsAfterTheClientsByeForItsLingerOnly) {
    struct Case {
        const char* linger; // null: the default
        bool lateMessageRead;
    };
    // The default linger reads the late LIVE_STOP; 0 closes without reading it.
    for (const Case& t : {Case{nullptr, true}, Case{"0", false}}) {
        ksim::CSimConfig config = SmallConfig();
        if (t.linger != nullptr) {
            const char* argv[] = {"sim", "--bye-linger", t.linger};
            std::string error;
            bool help = false;
            ASSERT_TRUE(config.Parse(3, argv, error, help)) << error;
        }
        SimInstance sim(config);
        ASSERT_TRUE(sim.listening);
        TestClient c(sim.Port());
        ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
        ASSERT_TRUE(c.Send(kBye48));
        // LIVE_STOP after BYE48 is the late message. If it is read within the linger, it is
        // refused and counted as a violation.
        ASSERT_TRUE(c.Send(kLiveStop));
        EXPECT_TRUE(c.WaitClosed(30000)) << (t.linger ? t.linger : "default");
        EXPECT_EQ(sim.recorder->Journal().Received(kLiveStop).size(), t.lateMessageRead ? 1u : 0u)
            << (t.linger ? t.linger : "default");
        EXPECT_EQ(sim.recorder->Violations(), t.lateMessageRead ? 1u : 0u) << (t.linger ? t.linger : "default");
    }
    // Parse refuses values below 0, values above 10000 and non-numeric values.
    for (const char* refused : {"-1", "10001", "soon"}) {
        ksim::CSimConfig config = SmallConfig();
        const char* argv[] = {"sim", "--bye-linger", refused};
        std::string error;
        bool help = false;
        EXPECT_FALSE(config.Parse(3, argv, error, help)) << refused;
    }
}

// A client that says BYE48 and closes at once, with live video still unread, resets the connection:
// the simulator's sender fails on its next picture while its reader may still be busy with an
// earlier request. The requests sent before the close are still read, the BYE48 among them.
TEST(SimLogin, AByeSentJustBeforeAResetIsStillRead) {
    ksim::CSimConfig config = SmallConfig();
    // Delaying LIVE_STOP by 1500 ms keeps the reader busy while the reset happens. The BYE48
    // behind it is therefore read only after the sender has failed.
    const char* argv[] = {"sim", "--fault", "delay:LIVE_STOP:1500"};
    std::string error;
    bool help = false;
    ASSERT_TRUE(config.Parse(3, argv, error, help)) << error;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    {
        TestClient c(sim.Port());
        ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
        ASSERT_TRUE(c.Send(kLiveReq, Be32Payload(0xF)));
        ASSERT_TRUE(c.RecvId(kLiveData));
        ASSERT_TRUE(c.Send(kLiveStop));
        ASSERT_TRUE(c.Send(kBye48));
        // Like the client, wait a moment so that the BYE48 leaves before the close resets the connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    } // closed with the stream unread
    EXPECT_TRUE(sim.recorder->Journal().WaitReceived(kBye48, 1, 30000));
}

// ---- list replies ----

struct ListCase {
    // Each row gives the request id, its payload, the expected ack id and the record size.
    const char* name;
    uint16_t request;
    Bytes payload;
    uint16_t ack;
    size_t recordSize; // 0: not a record list
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class SimListReply : public ::testing::TestWithParam<ListCase> {};

TEST_P(SimListReply, FragmentsShareTheIdAndOnlyTheLastCarriesBit30) {
    const ListCase& t = GetParam();
    ksim::CSimConfig config = SmallConfig();
    config.fragment = 1000; // several fragments even for short lists
    // Four days of recordings, counted back from the clock's date.
    config.days = 4;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    ASSERT_TRUE(c.Send(t.request, t.payload));
    auto parts = c.RecvFragments(t.ack);
    ASSERT_TRUE(parts);
    for (size_t i = 0; i < parts->size(); ++i) {
        EXPECT_LE((*parts)[i].payload.size(), 1000u);
        // i + 1 == size holds only for the final index, so only the last fragment may carry bit
        // 30.
        EXPECT_EQ((*parts)[i].Last(), i + 1 == parts->size()) << "fragment " << i;
    }
    const Bytes all = Joined(*parts);
    ASSERT_FALSE(all.empty());
    if (t.recordSize) {
        // The joined list must hold a whole number of records.
        EXPECT_EQ(all.size() % t.recordSize, 0u);
    }
    if (t.ack == 321) { // log: record_size 200 in every record, numbers ascending
        ASSERT_EQ(all.size(), 300u * 200u);
        EXPECT_GT(parts->size(), 1u);
        for (size_t i = 0; i < 300; ++i) {
            // The record number at offset 0 counts up from 1, and offset 4 holds the record size.
            EXPECT_EQ(GetBe32(&all[i * 200 + 4]), 200u);
            EXPECT_EQ(GetBe32(&all[i * 200]), i + 1);
        }
    }
    // A 376-byte record is a 4-byte year plus 12 months of 31 day bytes. July starts at 4 + 6·31 =
    // 190, so +1 is 2 July and +2 is 3 July.
    if (t.recordSize == 376) { // the clock's year with days of recordings before 2 July 2008
        EXPECT_EQ(GetBe32(all.data()), 2008u);
        EXPECT_NE(all[4 + 6 * 31 + 1], 0) << "2 July";
        EXPECT_EQ(all[4 + 6 * 31 + 2], 0) << "3 July is in the future";
    }
    if (t.recordSize == 24) {
        for (size_t off = 0; off < all.size(); off += 24) {
            // In each 24-byte record the first word holds the channel mask, and the words at 16
            // and 20 hold the start and end times. Event records (ack 330) also carry a code byte
            // at offset 4.
            EXPECT_LT(GetBe32(&all[off + 16]), GetBe32(&all[off + 20])) << "start before end";
            EXPECT_NE(GetBe32(&all[off]) & 0xF, 0u) << "channels of a 4-channel recorder";
            if (t.ack == 330) {
                const uint8_t code = all[off + 4];
                EXPECT_TRUE(code == 1 || code == 2 || code == 4);
            }
        }
    }
}

// Day requests carry the year big-endian in bytes 2 and 3 (0x07D8 is 2008), then the month and
// day: 1 July for playback, 2 July for transfer. TransMonth is sent with a 5-byte payload.
INSTANTIATE_TEST_SUITE_P(Lists, SimListReply,
                         ::testing::Values(ListCase{"PlayMonth", 260, {}, 261, 376},
                                           ListCase{"TransMonthWithFiveBytes", 288, Bytes(5, 0), 289, 376},
                                           ListCase{"PlayDay", 263, {0, 0, 0x07, 0xD8, 7, 1, 0, 0}, 264, 24},
                                           ListCase{"TransDay", 291, {0, 0, 0x07, 0xD8, 7, 2, 0, 0}, 292, 24},
                                           ListCase{"Events", 329, {}, 330, 24}, ListCase{"Log", 320, {}, 321, 200},
                                           ListCase{"Status", 326, {}, 327, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimListReply, ADayWithoutRecordingsIsRefusedWithNothingFound) {
    SimInstance sim(SmallConfig());
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    // 0x07D0 is the year 2000, a day with no recordings, so the reply must be PLAY_INFO_DAY_NACK
    // with reason 83.
    ASSERT_TRUE(c.Send(msg::PLAY_INFO_DAY_REQ, {0, 0, 0x07, 0xD0, 1, 1, 0, 0})); // 2000-01-01
    auto m = c.RecvId(msg::PLAY_INFO_DAY_NACK);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Reason(), 83u);
}

// ---- refusals ----

struct RefusalCase {
    // The option is "NAME:reason", with extra fields for some kinds; NAME may also be a numeric
    // id.
    const char* option; // --refuse value
    uint16_t request;
    Bytes payload;
    uint16_t refusal;
    // The refusal's payload size: 4 for the reason alone, 12 when two more values follow it.
    size_t length;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.option;
}

class SimRefuse : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SimRefuse, TheConfiguredRefusalAnswersItsRequest) {
    const RefusalCase& t = GetParam();
    ksim::CSimConfig config = SmallConfig();
    const char* argv[] = {"sim", "--refuse", t.option};
    std::string error;
    bool help = false;
    ASSERT_TRUE(config.Parse(3, argv, error, help)) << error;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    ASSERT_TRUE(c.Send(t.request, t.payload));
    auto m = c.RecvId(t.refusal);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->payload.size(), t.length);
    const std::string option = t.option;
    // stoll reads from after the first colon and stops at the next non-digit.
    // "TRANS_ON_NACK:87:700:500" therefore gives 87, and "114:86" gives 86.
    const uint32_t reason = uint32_t(std::stoll(option.substr(option.find(':') + 1)));
    EXPECT_EQ(m->Reason(), reason);
}

// A 24-byte range payload for the PLAY_ON, TRANS_ON and TRANS_ON_FAIL requests.
const Bytes kRange = {0, 0, 0, 0xF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// A setup record of zeros behind its right CRC-32: well formed, so only the configured refusal
// answers it.
const Bytes kZeroRecordUpdate = [] {
    // 6636 bytes in all: a big-endian CRC-32 in front, covering the 6632 bytes that follow.
    Bytes b(6636, 0);
    PutBe32(b.data(), uint32_t(crc32(0L, b.data() + 4, 6632)));
    return b;
}();

// Most cases refuse with a named NACK and a 4-byte reason. TRANS_ON_NACK carries two extra values,
// giving 12 bytes, and "114:86" names the refusal by its number.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SimRefuse,
    ::testing::Values(
        RefusalCase{"LIVE_NACK:1", 16, Be32Payload(0xFFFF), 19, 4}, RefusalCase{"LIVE_STOP_NACK:1", 20, {}, 22, 4},
        RefusalCase{"REC_ON_NACK:65", 32, {}, 34, 4}, RefusalCase{"REC_OFF_NACK:66", 35, {}, 37, 4},
        RefusalCase{"PLAY_ON_NACK:98", 51, kRange, 54, 4}, RefusalCase{"PLAY_OFF_NACK:2", 55, {}, 57, 4},
        RefusalCase{"TRANS_ON_NACK:87:700:500", 99, kRange, 102, 12}, RefusalCase{"TRANS_OFF_NACK:2", 102, {}, 105, 4},
        RefusalCase{"114:86", 112, {}, 114, 4}, RefusalCase{"DB_UPDATE_NACK:97", 115, kZeroRecordUpdate, 117, 4},
        RefusalCase{"PLAY_INFO_MONTH_NACK:53", 260, {}, 262, 4},
        RefusalCase{"PLAY_INFO_DAY_NACK:52", 263, {0, 0, 7, 0xD8, 7, 1, 0, 0}, 265, 4},
        RefusalCase{"TRANS_INFO_MONTH_NACK:83", 288, {}, 290, 4},
        RefusalCase{"TRANS_INFO_DAY_NACK:86", 291, {0, 0, 7, 0xD8, 7, 1, 0, 0}, 293, 4},
        RefusalCase{"TRANS_ON_FAIL:53", 294, kRange, 298, 4}, RefusalCase{"A_LISTEN_NACK:54", 272, {}, 274, 4},
        RefusalCase{"FW_UPDATE_NACK:17", 144, Bytes(56, 0), 304, 4}, RefusalCase{"LOG_INFO_NACK:86", 320, {}, 322, 4},
        RefusalCase{"STATUS_INFO_NACK:1", 326, {}, 328, 4}, RefusalCase{"EVENT_INFO_NACK:82", 329, {}, 331, 4},
        RefusalCase{"DB_INIT_NACK:97", 336, {}, 338, 4},
        RefusalCase{"SEND_TEST_MAIL_NACK:1", 339, Bytes(516, 0), 341, 4}, RefusalCase{"REBOOT_NACK:2", 342, {}, 344, 4},
        RefusalCase{"POWEROFF_NACK:1", 345, {}, 347, 4}),
    [](const auto& info) { return CaseName(info.param.option); });

TEST(SimRefuse, Bye48RefusesTheLoginWithTheGivenReason) {
    ksim::CSimConfig config = SmallConfig();
    // Id 4 is BYE48, so the login itself is refused, with reason 36.
    config.refusals.push_back(ksim::SimRefusal{4, 36, false, 0, 0});
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Hello());
    auto m = c.Recv();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Id(), kBye48);
    EXPECT_EQ(m->Reason(), 36u);
    EXPECT_TRUE(c.WaitClosed(5000));
}

TEST(SimConfigParse, RejectsBadOptionsAndAcceptsTheDocumentedForms) {
    // Each bad case must fail and leave an error text. They cover an out-of-range port, a refusal
    // given for a request id or an unknown name, faults lacking or misnaming a message, an unknown
    // resolution, a malformed account and MAC, an unknown option, an option without its value and
    // a read pace of 999.
    const std::vector<std::vector<const char*>> bad = {
        {"sim", "--port", "70000"},      {"sim", "--refuse", "LIVE_REQ:1"}, {"sim", "--refuse", "NOPE:1"},
        {"sim", "--fault", "stall-mid"}, {"sim", "--fault", "size:18"},     {"sim", "--resolution", "hd"},
        {"sim", "--account", "x"},       {"sim", "--mac", "1:2:3"},         {"sim", "--bogus", "1"},
        {"sim", "--channels"},           {"sim", "--read-pace", "999"}};
    for (const auto& args : bad) {
        ksim::CSimConfig c;
        std::string error;
        bool help = false;
        EXPECT_FALSE(c.Parse(int(args.size()), args.data(), error, help))
            << args[1] << " " << (args.size() > 2 ? args[2] : "");
        EXPECT_FALSE(error.empty());
    }
    ksim::CSimConfig c;
    // "--port=0" checks the name=value form.
    const char* good[] = {"sim",         "--port=0",
                          "--account",   "op:Secret:11111101:1",
                          "--fault",     "bye:37:never",
                          "--fault",     "size:RIGHT_CHANGE:-4",
                          "--refuse",    "TRANS_ON_NACK:87:10:20",
                          "--standard",  "ntsc",
                          "--read-pace", "65536"};
    std::string error;
    bool help = false;
    ASSERT_TRUE(c.Parse(int(std::size(good)), good, error, help)) << error;
    EXPECT_EQ(c.port, 0);
    ASSERT_EQ(c.accounts.size(), 1u);
    // The rights string sets bit k from character k. "11111101" has its 0 at index 6, so bit 6 is
    // clear and the value is 0xBF.
    EXPECT_EQ(c.accounts[0].rights, 0xBF); // right 6 missing
    ASSERT_EQ(c.faults.size(), 2u);
    // The "never" of the first fault is stored as value2 -1.
    EXPECT_EQ(c.faults[0].value2, -1);
    EXPECT_EQ(c.faults[1].id, msg::RIGHT_CHANGE);
    EXPECT_EQ(c.faults[1].value, -4);
    // ntsc gives 480 lines at 30 frames per second.
    EXPECT_EQ(c.Video().height, 480);
    EXPECT_EQ(c.Video().fps, 30);
    EXPECT_EQ(c.readPace, 65536);
}

} // namespace
