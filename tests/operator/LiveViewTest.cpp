// Live view as the operator uses it, against a simulated sixteen-channel recorder: the split buttons
// and their pages, the double click into a single channel and back, a dragged tile put back by
// Reset Tile Order, the frame rate of a stalled stream, full screen, still images, audio, talk, PTZ
// and connecting again. Each case presses the main window's own buttons and checks
// what the window shows and what the recorder was asked for.
#include "app/ConnectDlg.h"
#include "app/PtzControlDlg.h"
#include "app/PtzDialogSet.h"
#include "media/OsdText.h"
#include "media/VideoViewAdapter.h"
#include "res/ButtonStates.h"
#include "res/ControlIds.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "tests/operator/LiveFixture.h"

#include <QFile>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>

#include <functional>
#include <set>
#include <thread>

using namespace livetest;

namespace {

class LiveViewTest : public LiveFixture {
protected:
    // When each talk message reached the recorder, in its milliseconds, in order.
    std::vector<long long> TalkArrivals() const {
        std::vector<long long> at;
        const std::string log = sim.Log();
        const std::string mark = "sim: talk at ";
        for (std::size_t p = log.find(mark); p != std::string::npos; p = log.find(mark, p + 1)) {
            at.push_back(std::atoll(log.c_str() + p + mark.size()));
        }
        return at;
    }
};

TEST_F(LiveViewTest, EverySplitButtonAndPageShowsItsChannelsAndAsksForThemWhileLive) {
    ConnectSixteen();
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 120000));
    // Each press: the split button (0 single .. 8 sixteen tiles) and the channels then shown. A
    // second press of the lit button turns to its next page; the last page wraps to the first.
    const struct {
        int button;
        WORD visible;
    } presses[] = {
        {1, 0x000F}, {1, 0x00F0}, {1, 0x0F00}, {1, 0xF000}, {1, 0x000F}, // four tiles, four pages
        {0, 0x0001}, {0, 0x0002},                                        // one tile
        {2, 0x003F}, {2, 0x0FC0}, {2, 0xF000},                           // six
        {3, 0x007F}, {3, 0x3F80}, {3, 0xC000},                           // seven
        {4, 0x00FF}, {4, 0xFF00},                                        // eight
        {5, 0x01FF}, {5, 0xFF80},                                        // nine: its second page ends at 16
        {6, 0x03FF}, {6, 0xFC00},                                        // ten
        {7, 0x1FFF}, {7, 0xE000},                                        // thirteen
        {8, 0xFFFF}, {8, 0xFFFF},                                        // sixteen: one page
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(::testing::Message()
                     << "split button " << press.button << ", channels 0x" << std::hex << press.visible);
        const DWORD generation = LiveGeneration();
        const int requests = CountInLog("sim: recv LIVE_REQ");
        Click(IDC_SPLIT_FIRST + UINT(press.button));
        EXPECT_EQ(LitSplitButtons(), std::vector<int>{press.button});
        EXPECT_EQ(Video().GetLayout(), CClientDlg::kSplitLayouts[press.button]);
        EXPECT_EQ(Video().GetVisibleChannelMask(), press.visible);
        // One LIVE_REQ with exactly the shown channels: the recorder streams those.
        EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv LIVE_REQ") == requests + 1; }, 30000));
        EXPECT_TRUE(RecorderStreams(generation, press.visible));
        EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == press.visible; }, 60000))
            << "shown 0x" << std::hex << ChannelsShown();
        EXPECT_TRUE(main->GetClient() != nullptr && main->GetClient()->IsLive());
    }
}

// A recorder of fewer channels pages each layout by its own count: every page shows channels the
// recorder has, and the last one wraps to the first (the nine-tile layout has a single page for
// eight channels, not a second one with the eighth channel alone among empty tiles).
namespace {

struct ChannelPaging {
    int channels;
    std::vector<std::pair<int, WORD>> presses; // split button (0 single .. 8 sixteen), channels shown
};

void PrintTo(const ChannelPaging& paging, std::ostream* os) {
    *os << paging.channels << " channels";
}

class LivePagingTest : public LiveViewTest, public ::testing::WithParamInterface<ChannelPaging> {};

const ChannelPaging kPagings[] = {
    {8, {{1, 0x0F}, {1, 0xF0}, {1, 0x0F}, // four tiles
         {0, 0x01}, {0, 0x02}, {0, 0x04}, {0, 0x08}, {0, 0x10}, {0, 0x20}, {0, 0x40}, {0, 0x80}, {0, 0x01}, // one
         {2, 0x3F}, {2, 0xC0}, {2, 0x3F},                                                                   // six
         {3, 0x7F}, {3, 0x80}, {3, 0x7F},                                                                   // seven
         {4, 0xFF}, {4, 0xFF},                                               // eight: one page
         {5, 0xFF}, {5, 0xFF},                                               // nine: one page
         {6, 0xFF}, {6, 0xFF}, {7, 0xFF}, {7, 0xFF}, {8, 0xFF}, {8, 0xFF}}}, // ten, 13, 16
    {4, {{1, 0x0F}, {1, 0x0F},                                               // four tiles: one page
         {0, 0x01}, {0, 0x02}, {0, 0x04}, {0, 0x08}, {0, 0x01},              // one tile: four pages
         {2, 0x0F}, {2, 0x0F}, {3, 0x0F}, {3, 0x0F}, {4, 0x0F}, {4, 0x0F}, {5, 0x0F},
         {5, 0x0F}, {6, 0x0F}, {6, 0x0F}, {7, 0x0F}, {7, 0x0F}, {8, 0x0F}, {8, 0x0F}}},
};

} // namespace

TEST_P(LivePagingTest, EveryLayoutPagesThroughTheChannelsTheRecorderHas) {
    const ChannelPaging& paging = GetParam();
    const WORD all = WORD((1u << paging.channels) - 1);
    ConnectWith({"--resolution", "cif", "--loop-seconds", "1", "--channels", std::to_string(paging.channels), "--days",
                 "1", "--clock", std::to_string(kToday)});
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == all; }, 120000)) << "shown 0x" << std::hex << ChannelsShown();
    for (const auto& press : paging.presses) {
        const int button = press.first;
        const WORD shown = press.second;
        SCOPED_TRACE(::testing::Message() << "split button " << button << ", channels 0x" << std::hex << shown);
        const int requests = CountInLog("sim: recv LIVE_REQ");
        Click(IDC_SPLIT_FIRST + UINT(button));
        EXPECT_EQ(LitSplitButtons(), std::vector<int>{button});
        EXPECT_EQ(Video().GetVisibleChannelMask() & all, shown);
        EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv LIVE_REQ") == requests + 1; }, 30000));
        EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == shown; }, 60000))
            << "shown 0x" << std::hex << ChannelsShown();
    }
}

INSTANTIATE_TEST_SUITE_P(Recorder, LivePagingTest, ::testing::ValuesIn(kPagings),
                         [](const ::testing::TestParamInfo<ChannelPaging>& info) {
                             return std::to_string(info.param.channels) + "Channels";
                         });

TEST_F(LiveViewTest, ADoubleClickShowsOneChannelAndAnotherGoesBack) {
    ConnectSixteen();
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 120000));
    auto doubleClick = [this](int slot) {
        const RECT r = Video().GetSlotRect(slot);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Video().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Video().SendMessage(WM_LBUTTONUP, 0, at);
        Video().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        Video().SendMessage(WM_LBUTTONUP, 0, at);
    };
    DWORD generation = LiveGeneration();
    doubleClick(5);
    EXPECT_EQ(Video().GetLayout(), 0);
    EXPECT_EQ(Video().GetVisibleChannelMask(), 0x0020u);
    EXPECT_EQ(LitSplitButtons(), std::vector<int>{0});
    EXPECT_TRUE(RecorderStreams(generation, 0x0020));
    // The one tile fills the window with channel 6's picture.
    EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x0020; }, 60000));
    const QImage single = GrabVideo();
    EXPECT_TRUE(Near(single.pixel(single.width() * 8 / 10, single.height() * 3 / 4), ChannelColour(5)));

    generation = LiveGeneration();
    doubleClick(0);
    EXPECT_EQ(Video().GetLayout(), 14);
    EXPECT_EQ(LitSplitButtons(), std::vector<int>{8});
    EXPECT_TRUE(RecorderStreams(generation, 0xFFFF));
    EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 60000));
}

// A channel dragged onto another's tile is streamed where it now stands; Reset Tile Order on a page
// of four puts it back and asks the recorder for the channels the page then shows.
TEST_F(LiveViewTest, ResetTileOrderOnAPageAsksForTheChannelsItNowShows) {
    ConnectSixteen();
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 120000));
    // CH01 (slot 0) dragged onto CH06 (slot 5), grabbed and dropped at the tiles' centres.
    auto centre = [this](int slot) {
        const RECT r = Video().GetSlotRect(slot);
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    Video().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, centre(0));
    Video().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, centre(5));
    Video().SendMessage(WM_LBUTTONUP, 0, centre(5));
    ASSERT_EQ(Video().GetTileChannel(5), 0);
    ASSERT_EQ(Video().GetTileChannel(0), 5);

    // Four tiles, second page: slots 4-7 show CH05, CH01, CH07, CH08.
    Click(IDC_SPLIT_FIRST + 1);
    DWORD generation = LiveGeneration();
    Click(IDC_SPLIT_FIRST + 1);
    ASSERT_EQ(Video().GetVisibleChannelMask(), 0x00D1u);
    ASSERT_TRUE(RecorderStreams(generation, 0x00D1));
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x00D1; }, 60000));
    const RECT second = Video().GetSlotRect(5);
    const auto secondTile = [&] {
        const QImage image = GrabVideo();
        return image.pixel(second.left + (second.right - second.left) * 8 / 10,
                           second.top + (second.bottom - second.top) * 3 / 4);
    };
    ASSERT_TRUE(Near(secondTile(), ChannelColour(0)));

    generation = LiveGeneration();
    const int requests = CountInLog("sim: recv LIVE_REQ");
    Click(IDC_ARRANGE);
    EXPECT_EQ(Video().GetTileChannel(5), 5);
    EXPECT_EQ(Video().GetVisibleChannelMask(), 0x00F0u);
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv LIVE_REQ") == requests + 1; }, 30000))
        << "the recorder is not asked for the channels now shown";
    EXPECT_TRUE(RecorderStreams(generation, 0x00F0, 60000));
    // The tile that showed CH01 shows CH06 live, not CH01's last picture.
    EXPECT_TRUE(WaitUntil([&] { return Near(secondTile(), ChannelColour(5)); }, 60000));
    EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x00F0; }, 60000));
}

namespace {

// Relative luminance (sRGB) and the contrast ratio of two colours, 1 (none) to 21.
double Luminance(QRgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well a line of on-screen text reads where it is drawn: `on` and `off` are the same still
// picture with the text shown and without, `picture` the picture's flat colour. Where the drawing
// changed the picture is the text's area; in it, where the picture is flat (away from the pattern's
// own figures), the pixels of the text's colour next to other pixels are its glyphs' edges. The
// share of those edges that stand out from a pixel beside them (contrast 3 or more); 0 when the
// text changed nothing or showed no edge (it vanished into the picture).
double ReadableShare(const QImage& on, const QImage& off, const QRect& area, QRgb colour, QRgb picture) {
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!Near(on.pixel(x, y), off.pixel(x, y))) {
                drawn = drawn.united(QRect(x, y, 1, 1));
            }
        }
    }
    const int kReach = 2 * int(on.devicePixelRatio());
    drawn =
        drawn.adjusted(-kReach, -kReach, kReach, kReach).intersected(area.adjusted(kReach, kReach, -kReach, -kReach));
    auto glyph = [&](int x, int y) { return Near(on.pixel(x, y), colour, 40); };
    auto flatAround = [&](int x, int y) {
        for (int dy = -kReach; dy <= kReach; ++dy) {
            for (int dx = -kReach; dx <= kReach; ++dx) {
                if (!Near(off.pixel(x + dx, y + dy), picture)) {
                    return false;
                }
            }
        }
        return true;
    };
    int edges = 0;
    int readable = 0;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            if (!glyph(x, y) || !flatAround(x, y)) {
                continue;
            }
            double best = 0.0;
            bool edge = false;
            for (int dy = -kReach; dy <= kReach; ++dy) {
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    if (!glyph(x + dx, y + dy)) {
                        edge = true;
                        best = std::max(best, Contrast(on.pixel(x, y), on.pixel(x + dx, y + dy)));
                    }
                }
            }
            edges += edge ? 1 : 0;
            readable += edge && best >= 3.0 ? 1 : 0;
        }
    }
    return edges >= 20 ? double(readable) / edges : 0.0;
}

} // namespace

// The tiles' green and cyan lines read on every picture: on the red, the green, the blue (dark) and
// the cyan test pictures of the first four channels, held still, each line's glyphs stand out from
// what borders them. (The test runs again on a screen of twice the pixel density.)
TEST_F(LiveViewTest, TheTilesTextReadsOnABrightAndADarkPicture) {
    clientTiming.recvDeadline = std::chrono::minutes(5);
    ConnectSixteen();
    Click(IDC_SPLIT_FIRST + 1); // four tiles: channels 1-4
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x000F; }, 120000));
    // The pictures held still: only the text changes what the tiles show.
    const std::string stalled = FormatBottomLine(LoadResString(IDS_LIVE).GetString(), 0);
    ASSERT_EQ(::kill(sim.Pid(), SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{sim.Pid()};
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (int ch = 0; ch < 4; ++ch) {
                if (Video().GetOsdBottomText(ch) != stalled || Video().GetOsdTopText(ch).empty()) {
                    return false;
                }
            }
            return true;
        },
        60000));
    ASSERT_TRUE(Drain(*main));
    // The text shown, taken away and shown again: the grabs count once the picture beneath stayed
    // the same throughout (a picture still on its way may yet be drawn).
    QImage on;
    QImage off;
    bool still = false;
    for (int attempt = 0; attempt < 10 && !still; ++attempt) {
        on = GrabVideo();
        Click(IDC_OSD);
        ASSERT_FALSE(Video().GetOsdFlag());
        ASSERT_TRUE(WaitUntil([&] { return (off = GrabVideo()) != on; }, 30000)) << "the text did not go";
        Click(IDC_OSD);
        ASSERT_TRUE(Video().GetOsdFlag());
        still = GrabVideo() == on;
    }
    ASSERT_TRUE(still) << "the pictures did not hold still";
    const struct {
        const char* line;
        bool top;
        QRgb colour;
    } lines[] = {{"top", true, qRgb(0, 255, 0)}, {"bottom", false, qRgb(0, 255, 255)}};
    // The grabs have the screen's pixels, twice the window's on a screen of twice the density.
    const int density = int(on.devicePixelRatio());
    for (int ch = 0; ch < 4; ++ch) {
        const RECT r = Video().GetSlotRect(Video().FindTile(ch));
        const int half = (r.bottom - r.top) / 2;
        for (const auto& line : lines) {
            SCOPED_TRACE(::testing::Message()
                         << "channel " << ch + 1 << ", " << line.line << " line, density " << density);
            const QRect area(r.left * density, (line.top ? r.top : r.top + half) * density,
                             (r.right - r.left) * density, half * density);
            EXPECT_GE(ReadableShare(on, off, area, line.colour, ChannelColour(ch)), 0.9);
        }
    }
}

// A recorder whose pictures stop coming (its link stalls): each frozen tile says it gets no frames,
// and the rate comes back with the pictures.
TEST_F(LiveViewTest, AStalledStreamShowsTheRateZeroUntilPicturesComeAgain) {
    // The stall may cut a message in two; the client would end the connection after 20 s of that,
    // and a busy machine may take that long to show the stall.
    clientTiming.recvDeadline = std::chrono::minutes(5);
    ConnectSixteen();
    Click(IDC_SPLIT_FIRST + 1); // four tiles
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x000F; }, 120000));
    const std::string stalled = FormatBottomLine(LoadResString(IDS_LIVE).GetString(), 0);
    auto allTiles = [&](const std::function<bool(const std::string&)>& shows) {
        for (int ch = 0; ch < 4; ++ch) {
            if (!shows(Video().GetOsdBottomText(ch))) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return allTiles([&](const std::string& t) { return t != stalled; }); }, 60000));

    ASSERT_EQ(::kill(sim.Pid(), SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{sim.Pid()};
    EXPECT_TRUE(WaitUntil([&] { return allTiles([&](const std::string& t) { return t == stalled; }); }, 60000))
        << Video().GetOsdBottomText(0);
    EXPECT_EQ(Video().GetFrameRate(0), 0u);
    EXPECT_TRUE(main->IsConnected());

    ::kill(sim.Pid(), SIGCONT);
    EXPECT_TRUE(WaitUntil([&] { return allTiles([&](const std::string& t) { return t != stalled; }); }, 60000));
}

TEST_F(LiveViewTest, FullScreenShowsTheSameChannelsAndEscapeComesBack) {
    ConnectSixteen();
    Click(IDC_SPLIT_FIRST + 1); // four tiles
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x000F; }, 120000));
    Click(IDC_FULL);
    ASSERT_TRUE(Video().IsFullScreen());
    EXPECT_EQ(Video().GetLayout(), 1);
    EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x000F; }, 60000));
    Video().SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !Video().IsFullScreen(); }));
    EXPECT_EQ(Video().GetLayout(), 1);
    EXPECT_EQ(LitSplitButtons(), std::vector<int>{1});
    EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == 0x000F; }, 60000));
    EXPECT_TRUE(main->GetClient() != nullptr && main->GetClient()->IsLive());
}

// The login lays out the tiles from the socket thread; on a busy PC the operator's split click can
// be handled before that layout reaches the window. The window then shows sixteen tiles while the
// recorder was last asked for four: the other twelve must not keep their last picture as if live.
TEST_F(LiveViewTest, ALayoutTheConnectionSetsAfterTheOperatorsClickIsStreamedAsShown) {
    ConnectSixteen();
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 120000));
    DWORD generation = LiveGeneration();
    Click(IDC_SPLIT_FIRST + 1); // four tiles
    ASSERT_TRUE(RecorderStreams(generation, 0x000F));

    // The layout of a login, made on another thread and handled after the click.
    CVideoViewAdapter view(Video());
    generation = LiveGeneration();
    const int requests = CountInLog("sim: recv LIVE_REQ");
    std::thread([&view] { view.SetLayout(16); }).join();
    ASSERT_TRUE(WaitUntil([&] { return Video().GetLayout() == CClientDlg::kSplitLayouts[8]; }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv LIVE_REQ") == requests + 1; }, 30000));
    EXPECT_TRUE(RecorderStreams(generation, 0xFFFF, 60000));

    // The same layout again changes nothing shown and asks for nothing.
    std::thread([&view] { view.SetLayout(16); }).join();
    ASSERT_TRUE(Drain(Video()));
    Pump(500);
    EXPECT_EQ(CountInLog("sim: recv LIVE_REQ"), requests + 1);
}

TEST_F(LiveViewTest, SaveWritesOnePictureOfEachOfTheSixteenChannels) {
    ConnectSixteen();
    AnswerBoxes();
    ASSERT_TRUE(WaitUntil([&] { return Video().GetDecodedMask() == 0xFFFF; }, 120000));
    const fs::path saved = SaveFolder() / "Saved";
    auto files = [&] {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(saved, ec)) {
            if (entry.is_regular_file()) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    Click(IDC_SAVE);
    EXPECT_FALSE(MainButton(*main, IDC_SAVE).IsWindowEnabled());
    ASSERT_TRUE(WaitUntil([&] { return MainButton(*main, IDC_SAVE).IsWindowEnabled() != FALSE; }, 120000));
    const std::vector<fs::path> written = files();
    ASSERT_EQ(written.size(), 16u);
    std::set<std::string> channels;
    for (const fs::path& file : written) {
        SCOPED_TRACE(file.filename().string());
        // "YYYYMMDDhhmmss_00CC.jpg", JPEG (the default format), 800 x 600.
        const std::string name = file.filename().string();
        ASSERT_EQ(name.size(), 23u);
        EXPECT_EQ(file.extension(), ".jpg");
        channels.insert(name.substr(17, 2));
        QFile in(QString::fromStdString(file.string()));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray head = in.read(3);
        EXPECT_EQ(head, QByteArray("\xFF\xD8\xFF", 3));
        const QImage picture(QString::fromStdString(file.string()));
        EXPECT_EQ(picture.width(), 800);
        EXPECT_EQ(picture.height(), 600);
        // The channel's own picture, not a blank one.
        const int channel = std::stoi(name.substr(17, 2)) - 1;
        EXPECT_TRUE(Near(picture.pixel(640, 150), ChannelColour(channel), 32));
    }
    EXPECT_EQ(channels.size(), 16u);
    EXPECT_EQ(*channels.begin(), "01");
    EXPECT_EQ(*channels.rbegin(), "16");
    EXPECT_TRUE(boxLines.empty());
}

TEST_F(LiveViewTest, AudioOutputTurnsOnAndOffAtTheRecorder) {
    ConnectSixteen();
    Click(IDC_AUDIO);
    ASSERT_TRUE(SimSaw("sim: recv AUDIO_ONOFF_REQ len=0 audio"));
    ASSERT_TRUE(WaitUntil([&] { return main->GetClient() != nullptr && main->GetClient()->IsAudioOut(); }, 30000));
    Click(IDC_AUDIO);
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv AUDIO_ONOFF_REQ len=0\n") == 1; }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return main->GetClient() != nullptr && !main->GetClient()->IsAudioOut(); }, 30000));
}

// A button pressed as the operator's mouse presses it: only one that shows and is enabled takes it.
bool OperatorClick(CSkinButton& button) {
    if (!button.IsWindowVisible() || !button.IsWindowEnabled()) {
        return false;
    }
    MouseClick(button);
    return true;
}

// The microphone: ten seconds of a 440 Hz tone, 16-bit mono PCM at 8000 Hz, in a file of `folder`.
fs::path WriteTone(const fs::path& folder) {
    const fs::path tone = folder / "microphone.wav";
    {
        const int samples = 8000 * 10;
        std::string wav(44 + samples * 2, '\0');
        auto put32 = [&wav](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                wav[at + std::size_t(i)] = char(v >> (8 * i));
            }
        };
        auto put16 = [&wav](std::size_t at, std::uint16_t v) {
            wav[at] = char(v);
            wav[at + 1] = char(v >> 8);
        };
        wav.replace(0, 4, "RIFF");
        put32(4, std::uint32_t(36 + samples * 2));
        wav.replace(8, 8, "WAVEfmt ");
        put32(16, 16);
        put16(20, 1);
        put16(22, 1);
        put32(24, 8000);
        put32(28, 16000);
        put16(32, 2);
        put16(34, 16);
        wav.replace(36, 4, "data");
        put32(40, std::uint32_t(samples * 2));
        for (int i = 0; i < samples; ++i) {
            put16(44 + std::size_t(i) * 2, std::uint16_t(std::int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 8000))));
        }
        AppTestEnv::WriteBytes(tone, wav);
    }
    return tone;
}

TEST_F(LiveViewTest, TalkIsOnTheFaceAndSendsTheMicrophoneUntilPressedAgain) {
    const fs::path tone = WriteTone(m_env.Root());
    ScopedEnv microphone("KELO_AUDIO_IN", tone.string().c_str());
    // Before the login the Talk button shows at its place, not to be pressed.
    bool shownBeforeLogin = false;
    bool enabledBeforeLogin = true;
    StartLoginWith(SixteenChannels(), [&] {
        shownBeforeLogin = MainButton(*main, IDC_MIKE).IsWindowVisible() != FALSE;
        enabledBeforeLogin = MainButton(*main, IDC_MIKE).IsWindowEnabled() != FALSE;
    });
    ASSERT_TRUE(WaitUntil(
        [&] { return main->IsConnected() && main->GetClient() != nullptr && main->GetClient()->IsLive(); }, 60000));
    EXPECT_TRUE(shownBeforeLogin);
    EXPECT_FALSE(enabledBeforeLogin);

    CSkinButton& talk = MainButton(*main, IDC_MIKE);
    CRect place;
    talk.GetWindowRect(&place);
    main->ScreenToClient(&place);
    EXPECT_EQ(place, CRect(857, 637, 885, 666));
    ASSERT_TRUE(WaitUntil([&] { return talk.IsWindowEnabled() != FALSE; }, 30000));
    EXPECT_EQ(talk.GetState(), kButtonNormal);

    // Pressed: the recorder is asked, accepts, and the button stays lit while talk runs.
    ASSERT_TRUE(OperatorClick(talk));
    ASSERT_TRUE(SimSaw("sim: recv A_LISTEN_REQ"));
    ASSERT_TRUE(SimSaw("sim: send A_LISTEN_ACK"));
    ASSERT_TRUE(WaitUntil([&] { return talk.GetState() == kButtonOn; }, 30000));
    // The microphone goes out in talk messages of 2048 bytes, each with the last-fragment bit (the
    // simulator refuses one without it, or without the 1536 silent bytes in front of the sound).
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv TALK_DATA len=2048 last") >= 10; }, 60000));
    // They go out evenly, one per 64 ms of sound as capture fills them, not in bursts: a recorder
    // plays each as it comes. (A busy machine may hold the recorder's reading up now and then, so
    // up to one close arrival in four is allowed; bursts made every second or third gap close.)
    ASSERT_TRUE(WaitUntil([&] { return TalkArrivals().size() >= 40; }, 60000));
    const std::vector<long long> arrivals = TalkArrivals();
    std::size_t close = 0;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        close += arrivals[i] - arrivals[i - 1] < 30 ? 1 : 0;
    }
    EXPECT_LE(close * 4, arrivals.size() - 1) << close << " of " << arrivals.size() - 1 << " gaps under 30 ms";

    // Pressed again: talk stops, and nothing of it follows the stop.
    ASSERT_TRUE(OperatorClick(talk));
    EXPECT_TRUE(SimSaw("sim: recv A_LISTEN_STOP_REQ"));
    EXPECT_TRUE(WaitUntil([&] { return talk.GetState() == kButtonNormal; }, 30000));
    ASSERT_NE(main->GetClient(), nullptr);
    EXPECT_FALSE(main->GetClient()->HasMikeSender());
    Click(IDC_AUDIO); // a later request: whatever was sent before it has reached the recorder
    ASSERT_TRUE(SimSaw("sim: recv AUDIO_ONOFF_REQ"));
    const std::string log = sim.Log();
    EXPECT_LT(log.rfind("sim: recv TALK_DATA"), log.find("sim: recv A_LISTEN_STOP_REQ"));
    EXPECT_EQ(CountInLog("sim: recv TALK_DATA"), CountInLog("sim: recv TALK_DATA len=2048 last"));
    EXPECT_TRUE(sim.Violations().empty());

    // Without a recorder there is no one to talk to.
    Click(IDC_CONNECT);
    EXPECT_TRUE(talk.IsWindowVisible());
    EXPECT_FALSE(talk.IsWindowEnabled());
}

TEST_F(LiveViewTest, AnAcceptanceOfTalkNobodyAskedForLeavesTheMicrophoneOff) {
    // A recorder that sends A_LISTEN_ACK after the login, without any A_LISTEN_REQ.
    const fs::path tone = WriteTone(m_env.Root());
    ScopedEnv microphone("KELO_AUDIO_IN", tone.string().c_str());
    ConnectSixteen({"--fault", "unasked:A_LISTEN_ACK"});
    AnswerBoxes(); // a recorder that refuses talk it did not accept ends the connection with a notice
    ASSERT_TRUE(SimSaw("sim: send A_LISTEN_ACK"));
    CSkinButton& talk = MainButton(*main, IDC_MIKE);
    Click(IDC_AUDIO); // a later request: the acceptance has been handled when the recorder sees it
    ASSERT_TRUE(SimSaw("sim: recv AUDIO_ONOFF_REQ"));
    ASSERT_TRUE(Drain(*main));
    // Would talk run, its first message would leave within a tenth of a second of capture.
    EXPECT_FALSE(WaitUntil([&] { return CountInLog("sim: recv TALK_DATA") > 0; }, 2000));
    EXPECT_EQ(talk.GetState(), kButtonNormal);
    ASSERT_NE(main->GetClient(), nullptr);
    EXPECT_FALSE(main->GetClient()->HasMikeSender());
    EXPECT_FALSE(main->GetClient()->Commands().IsListening());

    // The operator's own request is still answered as ever.
    ASSERT_TRUE(WaitUntil([&] { return talk.IsWindowEnabled() != FALSE; }, 30000));
    ASSERT_TRUE(OperatorClick(talk));
    ASSERT_TRUE(SimSaw("sim: recv A_LISTEN_REQ"));
    EXPECT_TRUE(WaitUntil([&] { return talk.GetState() == kButtonOn; }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv TALK_DATA") > 0; }, 60000));
    EXPECT_TRUE(sim.Violations().empty());
    EXPECT_TRUE(boxLines.empty());
}

// The look of a button as the screen shows it.
QImage Grab(CWnd& control) {
    return control.GetHost()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether any pixel of the picture is near the colour.
bool Shows(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Near(image.pixel(x, y), colour, 16)) {
                return true;
            }
        }
    }
    return false;
}

// A recorder slow to accept talk (6 s): a press while the request is out takes it back, whether it
// comes at once or after the two seconds within which no request is repeated. While the request is
// out the button shows the waiting microphone (amber), once it is taken back its plain look; the
// late acceptance starts no talk, and the recorder is told to stop listening.
TEST_F(LiveViewTest, APressBeforeTheRecorderAcceptsTalkTakesTheRequestBack) {
    constexpr QRgb kWaitingInk = qRgb(0xF2, 0xA9, 0x1F);
    const fs::path tone = WriteTone(m_env.Root());
    ScopedEnv microphone("KELO_AUDIO_IN", tone.string().c_str());
    ConnectSixteen({"--fault", "delay:A_LISTEN_REQ:6000"});
    AnswerBoxes();
    CSkinButton& talk = MainButton(*main, IDC_MIKE);
    ASSERT_TRUE(WaitUntil([&] { return talk.IsWindowEnabled() != FALSE; }, 30000));
    const QImage plain = Grab(talk);
    EXPECT_FALSE(Shows(plain, kWaitingInk));

    const struct {
        const char* name;
        int pauseMs; // how long the operator waits before pressing again
    } rounds[] = {{"at once", 0}, {"after the repeat gap", 2500}};
    int round = 0;
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.name);
        ++round;
        ASSERT_TRUE(OperatorClick(talk));
        ASSERT_TRUE(WaitUntil([&] { return talk.GetState() == kButtonSecondOn; }, 30000));
        EXPECT_TRUE(Shows(Grab(talk), kWaitingInk));
        Pump(r.pauseMs);
        ASSERT_EQ(CountInLog("sim: send A_LISTEN_ACK"), round - 1) << "the answer came too soon for the case";
        ASSERT_TRUE(OperatorClick(talk));
        EXPECT_TRUE(WaitUntil([&] { return talk.GetState() == kButtonNormal; }, 30000));
        EXPECT_TRUE(Grab(talk) == plain) << "the button does not look as before the press";
        // The acceptance comes and is answered with a stop.
        EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv A_LISTEN_STOP_REQ") == round; }, 90000));
        ASSERT_TRUE(Drain(*main));
        EXPECT_EQ(talk.GetState(), kButtonNormal);
    }
    Click(IDC_AUDIO); // a later request: whatever was sent before it has reached the recorder
    ASSERT_TRUE(SimSaw("sim: recv AUDIO_ONOFF_REQ"));
    EXPECT_EQ(CountInLog("sim: recv A_LISTEN_REQ"), 2);
    EXPECT_EQ(CountInLog("sim: send A_LISTEN_ACK"), 2);
    EXPECT_EQ(CountInLog("sim: recv TALK_DATA"), 0);
    EXPECT_EQ(talk.GetState(), kButtonNormal);
    ASSERT_NE(main->GetClient(), nullptr);
    EXPECT_FALSE(main->GetClient()->HasMikeSender());
    EXPECT_FALSE(main->GetClient()->Commands().IsListening());
    EXPECT_TRUE(sim.Violations().empty());
    EXPECT_TRUE(boxLines.empty());
}

// The recorder's acceptance has arrived but the window has not yet acted on it when the operator
// presses again: the press ends talk before it starts. No microphone goes out, the recorder is told
// to stop listening, and the button shows talk off.
TEST_F(LiveViewTest, APressAsTheRecorderAcceptsTalkEndsItBeforeItStarts) {
    const fs::path tone = WriteTone(m_env.Root());
    ScopedEnv microphone("KELO_AUDIO_IN", tone.string().c_str());
    ConnectSixteen();
    AnswerBoxes();
    CSkinButton& talk = MainButton(*main, IDC_MIKE);
    ASSERT_TRUE(WaitUntil([&] { return talk.IsWindowEnabled() != FALSE; }, 30000));
    CDvrClient* client = main->GetClient();
    ASSERT_NE(client, nullptr);

    Click(IDC_MIKE);
    // Waited for without running the window's messages: the acceptance is taken, its start is
    // posted and waits in the queue.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!client->Commands().IsListening() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(client->Commands().IsListening()) << "the recorder did not accept talk";
    Click(IDC_MIKE);
    ASSERT_TRUE(Drain(*main));

    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv A_LISTEN_STOP_REQ") == 1; }, 30000));
    Click(IDC_AUDIO); // a later request: whatever was sent before it has reached the recorder
    ASSERT_TRUE(SimSaw("sim: recv AUDIO_ONOFF_REQ"));
    EXPECT_EQ(CountInLog("sim: recv TALK_DATA"), 0);
    EXPECT_EQ(talk.GetState(), kButtonNormal);
    EXPECT_FALSE(client->HasMikeSender());
    EXPECT_FALSE(client->Commands().IsListening());
    EXPECT_TRUE(sim.Violations().empty());
    EXPECT_TRUE(boxLines.empty());
}

TEST_F(LiveViewTest, TalkOnARecorderThatDoesNotAllowItIsRefusedWithoutAsking) {
    ConnectSixteen({"--hello-account", "1"});
    AnswerBoxes();
    CSkinButton& talk = MainButton(*main, IDC_MIKE);
    ASSERT_TRUE(WaitUntil([&] { return talk.IsWindowEnabled() != FALSE; }, 30000));
    ASSERT_TRUE(OperatorClick(talk));
    EXPECT_TRUE(WaitUntil([&] { return !boxLines.empty(); }, 30000));
    EXPECT_EQ(boxLines, std::vector<std::string>{LoadResString(IDS_NO_PERMISSION_FOR_THIS_FUNCTION).GetString()});
    Click(IDC_AUDIO);
    ASSERT_TRUE(SimSaw("sim: recv AUDIO_ONOFF_REQ"));
    EXPECT_EQ(CountInLog("sim: recv A_LISTEN_REQ"), 0);
    EXPECT_EQ(talk.GetState(), kButtonNormal);
}

TEST_F(LiveViewTest, PanOpensThePtzPadZoomSwitchesItAndTheSameButtonClosesIt) {
    ConnectSixteen();
    const struct {
        UINT button;
        bool open;
        int mode;
    } steps[] = {{IDC_PAN, true, 0},  {IDC_ZOOM, true, 1}, {IDC_ZOOM, false, -1},
                 {IDC_ZOOM, true, 1}, {IDC_PAN, true, 0},  {IDC_PAN, false, -1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "button " << step.button);
        Click(step.button);
        Pump(50);
        EXPECT_EQ(FindWindowOf<CPtzControlDlg>() != nullptr, step.open);
        ASSERT_NE(main->GetClient(), nullptr);
        EXPECT_EQ(main->GetClient()->GetPtzMode(), step.mode);
        EXPECT_EQ(MainButton(*main, IDC_PAN).GetState(), step.mode == 0 ? 1 : 0);
        EXPECT_EQ(MainButton(*main, IDC_ZOOM).GetState(), step.mode == 1 ? 1 : 0);
    }
    EXPECT_TRUE(SimSaw("sim: recv PTZ_CHANNEL_REQ"));
}

// A PTZ direction held down when the connection ends: the camera is stopped before BYE48, whether
// the operator quits or disconnects.
TEST_F(LiveViewTest, QuitOrDisconnectWithADirectionHeldStopsTheCameraFirst) {
    for (const UINT button : {IDC_QUIT, IDC_CONNECT}) {
        SCOPED_TRACE(button == IDC_QUIT ? "Quit" : "Disconnect");
        sim.Stop();
        ConnectSixteen();
        Click(IDC_PAN);
        CPtzControlDlg* pad = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (pad = FindWindowOf<CPtzControlDlg>()) != nullptr; }));
        ASSERT_TRUE(WaitUntil([&] { return pad->m_btnLeft.IsWindowEnabled() != FALSE; }, 30000));
        // The mouse goes down on Left and stays there.
        pad->m_btnLeft.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ASSERT_TRUE(SimSaw("sim: recv PTZ_MOVE_REQ"));
        ASSERT_EQ(CountInLog("sim: recv PTZ_MOVE_STOP"), 0);

        Click(button);
        EXPECT_EQ(main->GetClient(), nullptr);
        ASSERT_TRUE(SimSaw("sim: recv BYE48"));
        const std::string log = sim.Log();
        const std::size_t stop = log.find("sim: recv PTZ_MOVE_STOP");
        ASSERT_NE(stop, std::string::npos) << "the camera is left moving";
        EXPECT_LT(stop, log.find("sim: recv BYE48"));
        EXPECT_TRUE(sim.Violations().empty());
        main.reset();
    }
}

TEST_F(LiveViewTest, ConnectDisconnectsAndConnectsAgainToLiveView) {
    ConnectSixteen();
    AnswerBoxes();
    ASSERT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 120000));
    Click(IDC_CONNECT);
    EXPECT_FALSE(main->IsConnected());
    EXPECT_EQ(main->GetClient(), nullptr);
    EXPECT_EQ(MainButton(*main, IDC_LIVE).GetState(), kButtonDisabled);
    EXPECT_FALSE(MainButton(*main, IDC_LIVE).IsWindowEnabled());
    EXPECT_TRUE(SimSaw("sim: session ends"));
    EXPECT_EQ(Video().GetPlaySource(), 0);

    const std::string port = std::to_string(sim.Port());
    ModalScript script;
    script.Expect<CConnectDlg>([port](CConnectDlg& d) {
        d.SetDlgItemText(IDC_CONNECT_ADDRESS, "127.0.0.1");
        if (d.m_bDefaultPort != 0) {
            d.SendMessage(WM_COMMAND, MAKEWPARAM(385, BN_CLICKED), 0); // Modify: the port may be typed
        }
        d.SetDlgItemText(IDC_CONNECT_PORT, port.c_str());
        d.SetDlgItemText(IDC_CONNECT_USER_ID, "admin");
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, "1234");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Click(IDC_CONNECT);
    ASSERT_TRUE(script.Done());
    ASSERT_TRUE(WaitUntil(
        [&] { return main->IsConnected() && main->GetClient() != nullptr && main->GetClient()->IsLive(); }, 60000))
        << (boxLines.empty() ? std::string() : boxLines.front());
    // The button is enabled by a message the login posts; live view may already run when it is handled.
    EXPECT_TRUE(WaitUntil([&] { return MainButton(*main, IDC_LIVE).IsWindowEnabled(); }, 30000));
    EXPECT_EQ(CountInLog("sim: recv HELLO"), 2);
    EXPECT_TRUE(WaitUntil([&] { return ChannelsShown() == 0xFFFF; }, 120000));
}

} // namespace
