// The misbehaviour options: what the client's tests rely on seeing on the wire.
#include "tests/sim/SimTestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace simtest;

namespace {

// Builds on SmallConfig and parses one --fault option as the command line would. EXPECT_TRUE is
// used rather than ASSERT_TRUE because gtest's fatal assertions only work in functions returning
// void. A parse failure is therefore reported and the config is still returned.
ksim::CSimConfig WithFault(const char* fault) {
    ksim::CSimConfig config = SmallConfig();
    const char* argv[] = {"sim", "--fault", fault};
    std::string error;
    bool help = false;
    EXPECT_TRUE(config.Parse(3, argv, error, help)) << error;
    return config;
}

TEST(SimFault, CloseMidPayloadSendsHalfTheMessageThenCloses) {
    SimInstance sim(WithFault("close-mid:DB_CHANGE"));
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Hello());
    // The fault leaves HELLO48_ACK and RIGHT_CHANGE whole; only DB_CHANGE, the third message, is
    // cut short.
    ASSERT_EQ(c.Recv()->Id(), msg::HELLO48_ACK);
    ASSERT_EQ(c.Recv()->Id(), msg::RIGHT_CHANGE);
    uint8_t head[16];
    // The 16-byte header is read raw, since Recv would wait for a payload that never fully
    // arrives.
    ASSERT_TRUE(c.ReadExact(head, 16, 5000));
    // The id is taken from the first big-endian header word: its low 16 bits shifted right by 7
    // must give 258, the DB_CHANGE id.
    EXPECT_EQ((GetBe32(head) & 0xFFFF) >> 7, 258u);
    EXPECT_EQ(GetBe32(head + 4) & 0xFFFF, 596u) << "the header promises the whole payload";
    // 298 is half of the 596 bytes the header promises; after them the simulator closes instead of
    // sending the rest.
    Bytes half(298);
    ASSERT_TRUE(c.ReadExact(half.data(), half.size(), 5000));
    EXPECT_TRUE(c.WaitClosed(5000));
}

TEST(SimFault, StallMidPayloadKeepsTheConnectionOpenAndQuiet) {
    SimInstance sim(WithFault("stall-mid:SYS_ETC_INFO"));
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Hello());
    // Ids 5, 270 and 258 are HELLO48_ACK, RIGHT_CHANGE and DB_CHANGE; SYS_ETC_INFO comes fourth
    // and is the message stalled.
    for (uint16_t id : {5, 270, 258})
        ASSERT_EQ(c.Recv()->Id(), id);
    uint8_t head[16];
    ASSERT_TRUE(c.ReadExact(head, 16, 5000));
    // Half of SYS_ETC_INFO's 320-byte payload.
    Bytes half(160);
    ASSERT_TRUE(c.ReadExact(half.data(), half.size(), 5000));
    uint8_t more = 0;
    // 700 ms of silence, then 300 ms without a close, show that the stall neither sends nor hangs
    // up.
    EXPECT_FALSE(c.ReadExact(&more, 1, 700)) << "nothing follows the half payload";
    EXPECT_FALSE(c.WaitClosed(300));
    // It still reads requests: a LIVE_REQ is journaled though never answered.
    ASSERT_TRUE(c.Send(msg::LIVE_REQ, Be32Payload(0xF)));
    EXPECT_TRUE(sim.recorder->Journal().WaitReceived(msg::LIVE_REQ, 1, 30000));
}

TEST(SimFault, NoLastFragmentBitOnARunOfFragments) {
    ksim::CSimConfig config = WithFault("no-last:LOG_INFO_ACK");
    // 4000-byte fragments split the 60000 bytes of log into exactly 15 messages.
    config.fragment = 4000;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    ASSERT_TRUE(c.Send(msg::LOG_INFO_REQ));
    size_t total = 0;
    for (int i = 0; i < 15; ++i) { // 300 records of 200 bytes in 4000-byte fragments
        auto m = c.RecvId(msg::LOG_INFO_ACK);
        ASSERT_TRUE(m);
        // With no-last, none of the 15 fragments carries the last-fragment bit, so a client
        // waiting for it would never see the list end.
        EXPECT_FALSE(m->Last());
        total += m->payload.size();
    }
    EXPECT_EQ(total, 60000u);
    ASSERT_TRUE(c.Send(msg::STATUS_INFO_REQ)); // the stream goes on normally
    EXPECT_TRUE(c.RecvId(msg::STATUS_INFO_ACK));
}

// One row of the shape table: the fault text, the request to send (0 when the reply is a push that
// comes after the login anyway), the reply id to measure and its expected payload length.
struct ShapeCase {
    const char* fault;
    uint16_t request;
    uint16_t reply;
    size_t expected;
};

// Lets gtest print the fault text instead of the struct's raw bytes when it reports a failing
// parameter.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.fault;
}

class SimShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SimShape, SizeAndBytesFaultsChangeThePayloadAndItsLength) {
    const ShapeCase& t = GetParam();
    ksim::CSimConfig config = WithFault(t.fault);
    // The largest fragment size keeps list replies in few fragments; the length is checked after
    // joining, so how they are split does not matter.
    config.fragment = 65535;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Hello());
    if (t.request) {
        ASSERT_TRUE(c.Send(t.request));
    }
    // Ids 270, 256 and 5 are login pushes and the hello reply, read as single messages; any other
    // reply is a list, gathered over its fragments and joined.
    if (t.reply == 270 || t.reply == 256 || t.reply == 5) {
        auto m = c.RecvId(t.reply);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->payload.size(), t.expected);
        return;
    }
    auto parts = c.RecvFragments(t.reply);
    ASSERT_TRUE(parts);
    EXPECT_EQ(Joined(*parts).size(), t.expected);
}

// Worked lengths: RIGHT_CHANGE's usual 584 plus 16 gives 600, and REC_STATUS's 16 minus 8 gives 8.
// A bytes: fault sets the length outright, for example 700 in place of HELLO48_ACK's 768.
INSTANTIATE_TEST_SUITE_P(Shapes, SimShape,
                         ::testing::Values(ShapeCase{"size:RIGHT_CHANGE:16", 0, 270, 600},
                                           ShapeCase{"size:REC_STATUS:-8", 0, 256, 8},
                                           ShapeCase{"bytes:HELLO48_ACK:700", 0, 5, 700},
                                           ShapeCase{"bytes:PLAY_INFO_MONTH_ACK:375", 260, 261, 375},
                                           ShapeCase{"bytes:LOG_INFO_ACK:2200000", 320, 321, 2200000}),
                         [](const auto& info) { return CaseName(info.param.fault); });

TEST(SimFault, DupSendsTheFirstMessageTwice) {
    SimInstance sim(WithFault("dup:HELLO48_ACK"));
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_TRUE(c.Hello());
    // The duplicate comes straight after the first copy, before the RIGHT_CHANGE push.
    EXPECT_EQ(c.Recv()->Id(), msg::HELLO48_ACK);
    EXPECT_EQ(c.Recv()->Id(), msg::HELLO48_ACK);
    EXPECT_EQ(c.Recv()->Id(), msg::RIGHT_CHANGE);
}

TEST(SimFault, GarbageFollowsThePushesAndIsTheSameForTheSameSeed) {
    Bytes first;
    // Two separate simulators are built from the same SmallConfig and so use the same seed. The 64
    // junk bytes of the second run must equal those of the first.
    for (int round = 0; round < 2; ++round) {
        SimInstance sim(WithFault("garbage:64"));
        ASSERT_TRUE(sim.listening);
        TestClient c(sim.Port());
        ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
        Bytes junk(64);
        // The junk is read raw because it does not frame as a message.
        ASSERT_TRUE(c.ReadExact(junk.data(), junk.size(), 5000));
        if (round == 0)
            first = junk;
        else
            EXPECT_EQ(junk, first);
    }
}

TEST(SimFault, ByeWithAReasonAfterThePushesThenCloseOrNot) {
    {
        // bye:3 sends BYE48 with reason 3 after the login pushes and then closes.
        SimInstance sim(WithFault("bye:3"));
        ASSERT_TRUE(sim.listening);
        TestClient c(sim.Port());
        ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
        auto m = c.Recv();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Id(), msg::BYE48);
        EXPECT_EQ(m->Reason(), 3u);
        EXPECT_TRUE(c.WaitClosed(5000));
    }
    {
        // The third field "never" keeps the connection open after the BYE48; the parse test shows
        // it stored as value2 -1.
        SimInstance sim(WithFault("bye:37:never"));
        ASSERT_TRUE(sim.listening);
        TestClient c(sim.Port());
        ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
        EXPECT_EQ(c.Recv()->Reason(), 37u);
        EXPECT_FALSE(c.WaitClosed(500));
    }
}

TEST(SimFault, CorruptCrcDropAndDelay) {
    // The second Parse adds the drop and delay faults to the crc fault already in the config, and
    // the test relies on all three working together.
    ksim::CSimConfig config = WithFault("crc");
    const char* argv[] = {"sim", "--fault", "drop:DVR_TIME_REQ", "--fault", "delay:STATUS_INFO_REQ:300"};
    std::string error;
    bool help = false;
    ASSERT_TRUE(config.Parse(5, argv, error, help)) << error;
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    ASSERT_TRUE(c.Send(msg::DB_INFO_REQ));
    auto parts = c.RecvFragments(msg::DB_INFO_ACK);
    ASSERT_TRUE(parts);
    const Bytes all = Joined(*parts);
    // The setup record is 6636 bytes: a big-endian CRC-32 in the first 4 bytes covers the 6632
    // that follow, and the crc fault makes it wrong.
    ASSERT_EQ(all.size(), 6636u);
    EXPECT_NE(GetBe32(all.data()), uint32_t(crc32(0, all.data() + 4, 6632)));

    ASSERT_TRUE(c.Send(msg::DVR_TIME_REQ)); // dropped
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.Send(msg::STATUS_INFO_REQ));
    auto m = c.Recv();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Id(), msg::STATUS_INFO_ACK) << "no DVR_TIME_ACK";
    // The delay is 300 ms; checking for 250 leaves room for timer and scheduling slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

} // namespace

// ---- the test controls: a message sent when the test says so, and a slow line

namespace {

// A control file of this test's own, removed with the test.
class ControlFile {
public:
    // The pid and a per-process counter make the name unique across test processes running at once
    // and across ControlFile objects in one process.
    ControlFile()
        : m_path(std::filesystem::temp_directory_path() /
                 ("kelo-sim-control-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count))) {}
    ~ControlFile() { std::filesystem::remove(m_path); }
    std::string Path() const { return m_path.string(); }
    // Each call opens the file, appends one line and closes it when the temporary stream is
    // destroyed. The line is thus flushed before the call returns, and the simulator can read it.
    void Append(const std::string& line) const { std::ofstream(m_path, std::ios::app) << line << "\n"; }

private:
    // An inline static member can be initialised in the class body without a separate definition.
    static inline int s_count = 0;
    std::filesystem::path m_path;
};

} // namespace

TEST(SimControl, ALineAppendedIsSentAtOnceWithItsWords) {
    ControlFile control;
    control.Append("DB_UPDATE_ACK"); // written before the login: not for this client
    ksim::CSimConfig config = SmallConfig();
    config.controlPath = control.Path();
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    // After the login three lines are written: a message name with a number, an unknown name that
    // produces no message, and a numeric id followed by words in decimal or hex.
    control.Append("FW_UPDATE_FAIL 3");
    control.Append("NO_SUCH_MESSAGE 1");
    control.Append("264 0x01020304 7");
    auto fail = c.Recv();
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->Id(), msg::FW_UPDATE_FAIL);
    // The number 3 becomes the payload as one big-endian 32-bit word.
    EXPECT_EQ(fail->payload, Be32Payload(3));
    auto day = c.Recv();
    ASSERT_TRUE(day);
    // 264 is the PLAY_INFO_DAY_ACK id. Each of its two words becomes a big-endian 32-bit value,
    // giving 8 bytes.
    EXPECT_EQ(day->Id(), msg::PLAY_INFO_DAY_ACK);
    ASSERT_EQ(day->payload.size(), 8u);
    EXPECT_EQ(GetBe32(day->payload.data()), 0x01020304u);
    EXPECT_EQ(GetBe32(day->payload.data() + 4), 7u);
    uint8_t more = 0;
    // Nothing is sent for NO_SUCH_MESSAGE either: after the two messages the line stays quiet for
    // 300 ms.
    EXPECT_FALSE(c.ReadExact(&more, 1, 300)) << "the line written before the login is not sent";
}

TEST(SimControl, APacedLineHoldsAnAnswerBehindTheVideoAheadOfIt) {
    ksim::CSimConfig config = SmallConfig();
    // "8000:16000" gives the pace in bytes per second and then the line's buffer in bytes, as the
    // next two checks show.
    const char* argv[] = {"sim", "--link-rate", "8000:16000"};
    std::string error;
    bool help = false;
    ASSERT_TRUE(config.Parse(3, argv, error, help)) << error;
    EXPECT_EQ(config.linkRate, 8000);
    EXPECT_EQ(config.linkBuffer, 16000u);
    SimInstance sim(config);
    ASSERT_TRUE(sim.listening);
    TestClient c(sim.Port());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(LoginAndPushes(c).size(), kLoginMessages);
    // Mask 0xFFFF asks for every channel, so video fills the paced line.
    ASSERT_TRUE(c.Send(msg::LIVE_REQ, Be32Payload(0xFFFF)));
    ASSERT_TRUE(c.RecvId(msg::LIVE_DATA, 30000));
    // Only the 16-byte headers of the login messages are counted. The total is therefore an
    // undercount, and the upper bound below stays valid.
    size_t bytes = 16 * kLoginMessages; // a low count of what came so far
    ASSERT_TRUE(c.Send(msg::STATUS_INFO_REQ));
    size_t afterRequest = 0;
    bool answered = false;
    while (!answered) {
        auto m = c.Recv(30000);
        ASSERT_TRUE(m);
        // Every message counts with its 16-byte header; video messages already queued arrive ahead
        // of the answer and are counted too.
        afterRequest += 16 + m->payload.size();
        answered = m->Id() == msg::STATUS_INFO_ACK;
    }
    bytes += afterRequest;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The line never goes faster than its pace, whatever the machine; how much slower is not asserted.
    EXPECT_LE(double(bytes), 8000 * seconds + 8000);
    // More than one second's worth of bytes came between the request and its answer, so the answer
    // waited behind queued video.
    EXPECT_GT(afterRequest, 8000u) << "the answer came without the video queued on the line before it";
}
