// The channel decoder's stream state machine, its bounded queue and its on-screen texts, with a
// scripted decoder library and a recording host.
#include "media/ChannelDecoder.h"
#include "platform/base/ThreadSlice.h"
#include "tests/media/DecoderFakes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Picture-type bytes passed to MakeFrame; the tests rely on the key value being the only type that
// begins a stream or a new generation.
constexpr BYTE kKey = 1;
constexpr BYTE kPredicted = 0;
// Decoded after a key picture just like kPredicted, as frames 2 and 5 of the first test show; only
// type 3 is never decoded.
constexpr BYTE kOther = 2; // also a predicted picture

// Each test gets a fresh recording host and scripted library, so counters, scripts and published
// tags never carry over from one test to the next.
class ChannelDecoderTest : public ::testing::Test {
protected:
    // Always builds channel 3, the index the stats and thread-name checks look for; source 1
    // yields live texts and source 2 playback texts. Calling it again destroys the previous
    // decoder.
    CChannelDecoder& Start(int source = 1, ChannelDecoderOptions options = {}) {
        decoder = std::make_unique<CChannelDecoder>(host, library, 3, source, options);
        return *decoder;
    }
    // ASSERT_TRUE inside a helper returns only from the helper, so a refused frame fails the test,
    // but the calling test body keeps running.
    void Queue(std::unique_ptr<FrameItem> item) { ASSERT_TRUE(decoder->QueueFrame(std::move(item))); }
    // Ends a script with a key picture of the generation and size, and waits for it.
    void Finish(DWORD generation = 1, int width = 704, int height = 576, int tag = kEndTag) {
        // Later checks assume every earlier frame has been handled once this key picture is
        // published, so it must be the last frame queued.
        Queue(MakeFrame(tag, kKey, generation, width, height));
        ASSERT_TRUE(host.WaitPublished(tag));
    }
    // Stops the decoder thread while host and library still exist; the decoder is declared after
    // them and so is destroyed first as well.
    void TearDown() override {
        if (decoder) {
            decoder->Stop();
        }
    }

    // Shared with the decoder thread; reads of its string and vector fields elsewhere take
    // host.m_lock.
    RecordingHost host;
    // Its gateTag holds the decoder inside the library call for that tag until OpenGate, which
    // lets a test fill the queue on purpose.
    ScriptedDecoder library;
    std::unique_ptr<CChannelDecoder> decoder;
};

using Tags = std::vector<int>;

// Tags 1 and 2 arrive before any key picture and never reach the library; from tag 3 on, types 0
// and 2 are decoded, and type 3 is neither decoded nor published. One resync at 704x576 and one
// view clear come from the single take-up at tag 3.
TEST_F(ChannelDecoderTest, PicturesBeforeTheFirstKeyPictureAreSkipped) {
    Start();
    Queue(MakeFrame(1, kPredicted, 1));
    Queue(MakeFrame(2, kOther, 1));
    Queue(MakeFrame(3, kKey, 1));
    Queue(MakeFrame(4, kPredicted, 1));
    Queue(MakeFrame(5, kOther, 1));
    Queue(MakeFrame(6, 3, 1)); // neither key nor predicted: never decoded
    Finish();
    EXPECT_EQ(host.PublishedTags(), (Tags{3, 4, 5, kEndTag}));
    EXPECT_EQ(library.CallsFor(1) + library.CallsFor(2) + library.CallsFor(6), 0);
    EXPECT_EQ(host.resyncs, (std::vector<std::string>{"704x576"}));
    EXPECT_EQ(host.viewClears.load(), 1);
}

// Generation 2 at tag 3 drops the stream back to waiting: tags 3 and 4 are skipped, and tag 5, the
// generation's key picture, resyncs a second time.
TEST_F(ChannelDecoderTest, ANewGenerationWaitsForItsKeyPicture) {
    Start();
    Queue(MakeFrame(1, kKey, 1));
    Queue(MakeFrame(2, kPredicted, 1));
    Queue(MakeFrame(3, kPredicted, 2)); // the stream started again
    Queue(MakeFrame(4, kPredicted, 2));
    Queue(MakeFrame(5, kKey, 2));
    Queue(MakeFrame(6, kPredicted, 2));
    Finish(2);
    EXPECT_EQ(host.PublishedTags(), (Tags{1, 2, 5, 6, kEndTag}));
    EXPECT_EQ(host.resyncs.size(), 2u);
}

// Tag 3 changes the size on a predicted picture, so 3 and 4 wait for key 5 (resync 352x288). Key 7
// carries its new size and is shown with a resync, yet 8 is still skipped until key 9 resyncs
// again, which gives four resyncs.
TEST_F(ChannelDecoderTest, ASizeChangeWithinAGenerationResynchronisesAtTheNextKeyPicture) {
    Start();
    Queue(MakeFrame(1, kKey, 1));
    Queue(MakeFrame(2, kPredicted, 1));
    Queue(MakeFrame(3, kPredicted, 1, 352, 288)); // the size changed without a key picture
    Queue(MakeFrame(4, kPredicted, 1, 352, 288));
    Queue(MakeFrame(5, kKey, 1, 352, 288));
    Queue(MakeFrame(6, kPredicted, 1, 352, 288));
    // A size change on a key picture: it is shown, and the stream is taken up once more at the
    // following key picture.
    Queue(MakeFrame(7, kKey, 1, 704, 288));
    Queue(MakeFrame(8, kPredicted, 1, 704, 288));
    Queue(MakeFrame(9, kKey, 1, 704, 288));
    Queue(MakeFrame(10, kPredicted, 1, 704, 288));
    Finish(1, 704, 288);
    EXPECT_EQ(host.PublishedTags(), (Tags{1, 2, 5, 6, 7, 9, 10, kEndTag}));
    EXPECT_EQ(host.resyncs, (std::vector<std::string>{"704x576", "352x288", "704x288", "704x288"}));
}

// With tag 1 held, 35 predicted frames plus tags 50 and 51 make 37 queued items; once released,
// all 35 predicted pictures are counted as backlog and skipped, and decoding resumes at key 50.
TEST_F(ChannelDecoderTest, ABacklogSkipsPredictedPicturesUpToTheNextKeyPicture) {
    library.gateTag = 1;
    Start();
    Queue(MakeFrame(1, kKey, 1));
    ASSERT_TRUE(library.WaitCalled(1)); // held in the decoder while the queue fills
    for (int tag = 10; tag < 45; ++tag) {
        Queue(MakeFrame(tag, kPredicted, 1));
    }
    Queue(MakeFrame(50, kKey, 1));
    Queue(MakeFrame(51, kPredicted, 1));
    library.OpenGate();
    Finish();
    EXPECT_EQ(host.PublishedTags(), (Tags{1, 50, 51, kEndTag}));
    EXPECT_EQ(host.stats.Of(3).backlogSkipped.load(), 35u);
}

// Queued counts the items behind the held tag 1: queued-1 predicted frames plus the final key. At
// 28 all are decoded, which with tag 1 gives 29 published. At 29 the 28 predicted ones are
// skipped, so only tag 1 and the end tag remain.
TEST_F(ChannelDecoderTest, MoreThanTwentyEightQueuedFramesAreABacklog) {
    for (const int queued : {28, 29}) {
        RecordingHost h;
        ScriptedDecoder lib;
        lib.gateTag = 1;
        // Default options, so the backlog limit tested here is the decoder's own default and not
        // one set by the test.
        CChannelDecoder d(h, lib, 3, 1);
        ASSERT_TRUE(d.QueueFrame(MakeFrame(1, kKey, 1)));
        ASSERT_TRUE(lib.WaitCalled(1));
        for (int tag = 10; tag < 10 + queued - 1; ++tag) {
            ASSERT_TRUE(d.QueueFrame(MakeFrame(tag, kPredicted, 1)));
        }
        ASSERT_TRUE(d.QueueFrame(MakeFrame(kEndTag, kKey, 1)));
        lib.OpenGate();
        ASSERT_TRUE(h.WaitPublished(kEndTag));
        d.Stop();
        const bool backlog = queued > 28;
        EXPECT_EQ(h.PublishedTags().size(), backlog ? 2u : std::size_t(queued) + 1) << queued;
        EXPECT_EQ(h.stats.Of(3).backlogSkipped.load(), backlog ? std::size_t(queued - 1) : 0u) << queued;
    }
}

// With maxQueueItems 8, tags 2 to 9 fill the queue behind held tag 1, tag 10 is refused, and after
// the drain tag 11 is refused as well because the stream now has a hole, so two drops are counted.
TEST_F(ChannelDecoderTest, AFullQueueDropsFramesUpToTheNextKeyPicture) {
    library.gateTag = 1;
    ChannelDecoderOptions options;
    options.maxQueueItems = 8;
    Start(1, options);
    Queue(MakeFrame(1, kKey, 1));
    ASSERT_TRUE(library.WaitCalled(1));
    for (int tag = 2; tag < 10; ++tag) {
        Queue(MakeFrame(tag, kPredicted, 1));
    }
    EXPECT_EQ(decoder->QueueLength(), 8u);
    EXPECT_FALSE(decoder->QueueFrame(MakeFrame(10, kPredicted, 1)));
    library.OpenGate();
    ASSERT_TRUE(host.WaitPublished(9));
    // Room again, but the stream has a hole: predicted pictures wait for a key picture.
    EXPECT_FALSE(decoder->QueueFrame(MakeFrame(11, kPredicted, 1)));
    Queue(MakeFrame(12, kKey, 1));
    Queue(MakeFrame(13, kPredicted, 1));
    Finish();
    EXPECT_EQ(host.PublishedTags(), (Tags{1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, kEndTag}));
    EXPECT_EQ(decoder->GetDroppedCount(), 2u);
    EXPECT_EQ(host.stats.Of(3).queueDropped.load(), 2u);
}

// Each script lists per-call return codes for a tag, with its last entry repeated. Tags 3 and 4
// stop at 8 calls, and tag 4 re-initialises after 7 of them. Tags 5 and 6 give up after a single
// call, while code 5 on tag 7 still yields a picture.
TEST_F(ChannelDecoderTest, CallAgainAndReinitialiseAreRetriedABoundedNumberOfTimes) {
    library.script[1] = {1, 1, 0}; // a picture on the third call
    library.script[2] = {-5, 0};   // re-initialised once, then a picture
    library.script[3] = {1};       // "call again" for ever
    library.script[4] = {-5};      // "re-initialise" for ever
    library.script[5] = {2};       // no picture
    library.script[6] = {-2};      // an error: no picture
    library.script[7] = {5};       // also a picture
    Start();
    for (int tag = 1; tag <= 7; ++tag) {
        Queue(MakeFrame(tag, tag == 1 ? kKey : kPredicted, 1));
    }
    Finish();
    EXPECT_EQ(host.PublishedTags(), (Tags{1, 2, 7, kEndTag}));
    EXPECT_EQ(library.CallsFor(1), 3);
    EXPECT_EQ(library.CallsFor(2), 2);
    EXPECT_EQ(library.CallsFor(3), 8);
    EXPECT_EQ(library.CallsFor(4), 8);
    EXPECT_EQ(library.CallsFor(5), 1);
    EXPECT_EQ(library.CallsFor(6), 1);
    // Start, one re-initialisation for tag 2, seven for tag 4.
    EXPECT_EQ(library.inits, 1 + 1 + 7);
    EXPECT_EQ(host.initErrors.load(), 0);
}

// Both the first initialisation and tag 2's re-initialisation return -1, yet only one error is
// reported, and both pictures are still published.
TEST_F(ChannelDecoderTest, AnInitErrorIsReportedOnceAndDecodingGoesOn) {
    library.initResult = -1;
    library.script[2] = {-5, 0};
    Start();
    Queue(MakeFrame(1, kKey, 1));
    Queue(MakeFrame(2, kPredicted, 1));
    Finish();
    EXPECT_EQ(host.initErrors.load(), 1);
    EXPECT_EQ(library.inits, 2);
    EXPECT_EQ(host.PublishedTags(), (Tags{1, 2, kEndTag}));
}

// Two rounds of sixteen decoders share one failing library; the count rises by exactly one per
// round, to 1 and then 2.
TEST_F(ChannelDecoderTest, SixteenChannelsStartedTogetherReportAFailingLibraryOnce) {
    library.initResult = -1;
    for (int start = 1; start <= 2; ++start) {
        std::vector<std::unique_ptr<CChannelDecoder>> channels;
        for (int channel = 0; channel < 16; ++channel) {
            channels.push_back(std::make_unique<CChannelDecoder>(host, library, channel, 1));
        }
        // Stopping joins each thread, which tries the library as its first step.
        for (auto& channel : channels) {
            channel->Stop();
        }
        EXPECT_EQ(host.initErrors.load(), start) << "start " << start;
    }
}

// No frames can be published, so Stop follows right after queueing without waiting.
TEST_F(ChannelDecoderTest, WithoutALibraryNothingIsDecodedOrReported) {
    library.present = false;
    Start();
    Queue(MakeFrame(1, kKey, 1));
    Queue(MakeFrame(2, kPredicted, 1));
    decoder->Stop();
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(library.inits, 0);
    EXPECT_EQ(host.initErrors.load(), 0);
    EXPECT_TRUE(host.PublishedTags().empty());
}

// The library is asked for YUV420 when the host draws YUV and for RGB24 otherwise, and the RGB24
// output is published as Bgr24.
TEST_F(ChannelDecoderTest, OutputFormatFollowsTheDrawingPath) {
    for (const bool yuv : {true, false}) {
        RecordingHost h;
        h.yuv = yuv;
        ScriptedDecoder lib;
        CChannelDecoder d(h, lib, 0, 1);
        ASSERT_TRUE(d.QueueFrame(MakeFrame(kEndTag, kKey, 1)));
        ASSERT_TRUE(h.WaitPublished(kEndTag));
        d.Stop();
        EXPECT_EQ(lib.formats.at(0), yuv ? uint32_t(PT_H264DEC_FORMAT_YUV420) : uint32_t(PT_H264DEC_FORMAT_RGB24));
        EXPECT_EQ(h.published.at(0).format, yuv ? PictureFormat::Yuv420 : PictureFormat::Bgr24);
    }
}

// The first loss reading has bit 3 set, matching the channel number 3; the second reading is 0.
TEST_F(ChannelDecoderTest, LivePicturesOfALostOrHiddenChannelAreNotShown) {
    host.lossSequence = {1u << 3, 0};
    Start();
    Queue(MakeFrame(1, kKey, 1));       // video loss on the channel: skipped
    Queue(MakeFrame(2, kPredicted, 1)); // the camera is back, but the stream must start at a key
    Queue(MakeFrame(3, kKey, 1));
    Finish();
    EXPECT_EQ(host.PublishedTags(), (Tags{3, kEndTag}));
}

// For an account that cannot see hidden channels, tag 1 is dropped and predicted tag 2 must then
// wait for a key picture, so only the end tag is shown.
TEST_F(ChannelDecoderTest, HiddenChannelsShowOnlyToAccountsThatSeeThem) {
    for (const bool sees : {false, true}) {
        RecordingHost h;
        h.restrictedSequence = {true, false}; // hidden for the first frame only
        h.seesHidden = sees;
        ScriptedDecoder lib;
        CChannelDecoder d(h, lib, 3, 1);
        ASSERT_TRUE(d.QueueFrame(MakeFrame(1, kKey, 1)));
        ASSERT_TRUE(d.QueueFrame(MakeFrame(2, kPredicted, 1)));
        ASSERT_TRUE(d.QueueFrame(MakeFrame(kEndTag, kKey, 1)));
        ASSERT_TRUE(h.WaitPublished(kEndTag));
        d.Stop();
        EXPECT_EQ(h.PublishedTags(), sees ? (Tags{1, 2, kEndTag}) : (Tags{kEndTag})) << sees;
    }
}

// The last two size arguments are what the decoded bitstream reports. The shown size comes from it
// (352x288, not 704x576), the three later pictures count as oversized, and only tag 1 and the end
// tag count as decoded.
TEST_F(ChannelDecoderTest, TheDecodedSizeIsShownAndOversizedPicturesAreDropped) {
    Start();
    Queue(MakeFrame(1, kKey, 1, 704, 576, 352, 288)); // the bitstream says otherwise than the framing
    Queue(MakeFrame(2, kPredicted, 1, 704, 576, 1920, 1080));
    Queue(MakeFrame(3, kPredicted, 1, 704, 576, 722, 576));
    Queue(MakeFrame(4, kPredicted, 1, 704, 576, 351, 288));
    Finish();
    ASSERT_EQ(host.PublishedTags(), (Tags{1, kEndTag}));
    EXPECT_EQ(host.published[0].width, 352);
    EXPECT_EQ(host.published[0].height, 288);
    EXPECT_EQ(host.stats.Of(3).oversized.load(), 3u);
    EXPECT_EQ(host.stats.Of(3).decoded.load(), 2u);
}

// The number before the colon in each fit is the tile width (200 here, 402 after tileSize
// changes), and a 704-wide picture is shown as 720.
TEST_F(ChannelDecoderTest, OnScreenTextsOfLivePictures) {
    Start();
    Queue(MakeFrame(1, kKey, 1));
    Queue(MakeFrame(2, kPredicted, 1));
    Finish();
    {
        // The decoder thread writes these host fields, so reading them takes the same lock.
        std::lock_guard lock(host.m_lock);
        // The name is fitted once for the tile, not for every picture.
        EXPECT_EQ(host.fits, (std::vector<std::string>{"200:Front door"}));
        EXPECT_EQ(host.top, "Front 720x576");
        EXPECT_EQ(host.bottom, "Live  12");
        EXPECT_EQ(host.topColour, RGB(0, 255, 0));
        EXPECT_EQ(host.bottomColour, RGB(0, 255, 255));
    }
    // Three pictures counted: tags 1, 2 and the end tag.
    EXPECT_EQ(host.counted.load(), 3);
    // Eight characters of 11 pixels (13 points x 0.85).
    EXPECT_EQ(host.indicatorX.load(), 8 * 11 + 5);
    EXPECT_EQ(host.iconX.load(), 8 * 11 + 40);

    // A new name from the recorder, or another tile width, fits the name again; 352 wide shows 360.
    {
        std::lock_guard lock(host.m_lock);
        host.cameraName = "Back yard";
    }
    // A new generation with a new size, queued after the recorder's name changed; the name is
    // fitted again at the same width of 200.
    Queue(MakeFrame(3, kKey, 2, 352, 240));
    ASSERT_TRUE(host.WaitPublished(3));
    {
        std::lock_guard lock(host.m_lock);
        host.tileSize = SIZE{402, 270};
    }
    // Tag 254 differs from the end tag already published, so the wait cannot be satisfied by the
    // earlier picture.
    Finish(2, 352, 240, 254);
    std::lock_guard lock(host.m_lock);
    EXPECT_EQ(host.fits, (std::vector<std::string>{"200:Front door", "200:Back yard", "402:Back yard"}));
    EXPECT_EQ(host.top, "Back  360x240");
}

// Source 2 takes the name from the frame's own label rather than from the host's camera name, and
// its bottom text reads Playback.
TEST_F(ChannelDecoderTest, PlaybackPicturesCarryTheirOwnNameAndLabel) {
    Start(2);
    auto item = MakeFrame(kEndTag, kKey, 1);
    SetFrameLabel(item->descriptor, "Garage");
    Queue(std::move(item));
    ASSERT_TRUE(host.WaitPublished(kEndTag));
    std::lock_guard lock(host.m_lock);
    EXPECT_EQ(host.fits, (std::vector<std::string>{"200:Garage"}));
    EXPECT_EQ(host.bottom, "Playback  12");
}

// The request is raised only after tag 1 is shown; tags 2 and 3 both follow, yet exactly one still
// is stored, with the channel, the frame's width and clock text, and a 16-byte picture.
TEST_F(ChannelDecoderTest, OneStillImagePerRequestFromTheNextPicture) {
    Start();
    Queue(MakeFrame(1, kKey, 1));
    ASSERT_TRUE(host.WaitPublished(1));
    host.snapshotRequest = true;
    Queue(MakeFrame(2, kPredicted, 1));
    Queue(MakeFrame(3, kPredicted, 1));
    Finish();
    ASSERT_TRUE(host.WaitUntil([&] { return !host.stills.empty(); }));
    std::lock_guard lock(host.m_lock);
    ASSERT_EQ(host.stills.size(), 1u);
    EXPECT_EQ(host.stills[0].channel, 3);
    EXPECT_EQ(host.stills[0].width, 704);
    EXPECT_EQ(host.stills[0].timeText, "2011-03-13  07:06:40"); // the recorder's clock of the frame
    EXPECT_EQ(host.stills[0].saveFormat, 2);
    EXPECT_EQ(host.stills[0].picture.size(), 16u);
}

// With an interval of 0 each live picture is handed to the web snapshot, which gives three shots.
TEST_F(ChannelDecoderTest, WebSnapshotsOfLivePicturesAfterTheInterval) {
    host.web.active = true;
    host.web.location = "/tmp/web";
    host.web.interval = 0;
    Start();
    Queue(MakeFrame(1, kKey, 1));
    Queue(MakeFrame(2, kPredicted, 1));
    Finish();
    // Every picture is handed over after it is shown.
    EXPECT_TRUE(host.WaitUntil([&] { return host.webShots.size() == 3; }));
    decoder->Stop();
    // An interval of 5 is 5 seconds: a picture 30 ms after the start is not saved. Playback pictures
    // are never saved.
    for (const int source : {1, 2}) {
        RecordingHost h;
        h.web.active = true;
        h.web.location = "/tmp/web";
        h.web.interval = source == 1 ? 5 : 0;
        ScriptedDecoder lib;
        // Holding the only frame in the library lets 30 ms pass between the decoder's start and
        // the picture being shown.
        lib.gateTag = kEndTag;
        CChannelDecoder d(h, lib, 0, source);
        ASSERT_TRUE(d.QueueFrame(MakeFrame(kEndTag, kKey, 1)));
        ASSERT_TRUE(lib.WaitCalled(kEndTag));
        std::this_thread::sleep_for(30ms); // time passing, not a synchronisation
        lib.OpenGate();
        ASSERT_TRUE(h.WaitPublished(kEndTag));
        d.Stop();
        std::lock_guard lock(h.m_lock);
        EXPECT_TRUE(h.webShots.empty()) << source;
    }
}

// SetDiscard is set while tag 1 is held, so tags 2 and 3, queued afterwards, never reach the
// library, not even key picture 2.
TEST_F(ChannelDecoderTest, DiscardedFramesAreNeverDecoded) {
    library.gateTag = 1;
    Start();
    Queue(MakeFrame(1, kKey, 1));
    ASSERT_TRUE(library.WaitCalled(1));
    decoder->SetDiscard(true);
    Queue(MakeFrame(2, kKey, 1));
    Queue(MakeFrame(3, kPredicted, 1));
    library.OpenGate();
    ASSERT_TRUE(host.WaitPublished(1));
    decoder->Stop();
    EXPECT_EQ(host.PublishedTags(), (Tags{1}));
    EXPECT_EQ(library.CallsFor(2) + library.CallsFor(3), 0);
}

// Tags 2 to 11 are still queued when Stop runs; Stop leaves the queue empty, sets the icon state
// to -1 last, and uninitialises the library exactly once.
TEST_F(ChannelDecoderTest, StopFreesQueuedFramesAndRefusesNewOnes) {
    library.gateTag = 1;
    Start();
    Queue(MakeFrame(1, kKey, 1));
    ASSERT_TRUE(library.WaitCalled(1));
    for (int tag = 2; tag < 12; ++tag) {
        Queue(MakeFrame(tag, kPredicted, 1));
    }
    decoder->SetRefuse(true);
    // SetRefuse makes QueueFrame return false even though the queue has room.
    EXPECT_FALSE(decoder->QueueFrame(MakeFrame(20, kPredicted, 1)));
    library.OpenGate();
    decoder->Stop();
    EXPECT_EQ(decoder->QueueLength(), 0u);
    // The audio icon of the channel is taken away at the end.
    std::lock_guard lock(host.m_lock);
    EXPECT_EQ(host.iconStates.back(), -1);
    EXPECT_EQ(library.uninits, 1);
}

// The kernel id of this process's thread of that name; 0 when there is none.
int ThreadNamed(const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string found;
        std::getline(comm, found);
        if (found == name) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return 0;
}

TEST_F(ChannelDecoderTest, TheDecoderThreadTakesALongTurnAtTheProgramsPriority) {
    bool customSlices = false;
    // Probed on a throwaway thread so the test thread's own slice stays unchanged; if the kernel
    // refuses a custom slice, the test is skipped.
    std::thread([&customSlices] { customSlices = SetThreadSlice(kShortestThreadSlice); }).join();
    if (!customSlices) {
        GTEST_SKIP() << "the kernel has no custom slices";
    }
    Start();
    Finish();
    // Channel 3 is the fourth: its thread is kelo-dec-04.
    const int thread = ThreadNamed("kelo-dec-04");
    ASSERT_NE(thread, 0);
    EXPECT_EQ(GetThreadSlice(thread), std::chrono::milliseconds(20));
    // getpriority can legitimately return -1, so errno is cleared first and checked afterwards to
    // tell an error from a nice value.
    errno = 0;
    // The decoder thread keeps the process's nice value; only its slice is raised to 20 ms.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(thread)), ::getpriority(PRIO_PROCESS, 0));
    EXPECT_EQ(errno, 0);
}

} // namespace
