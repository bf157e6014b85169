// A firmware upload on a slow link, ended by the operator: the recorder reads 64 kB a second (about
// half a megabit), or 4 kB a second (a line slower than one chunk a second), as one behind a slow
// line does. Stop and Quit take effect on the wire: after them the recorder receives only what was
// already on its way, never the rest of the image; after Stop no FW_UPDATE_DONE comes and Close
// offers no restart, after Quit BYE48 follows the last chunk as a whole message.
#include "app/FwUpgradeDlg.h"
#include "app/QuitWatch.h"
#include "protocol/ByteOrder.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "tests/app/WiredFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstring>
#include <memory>

using namespace wiredtest;

namespace {

// A kernel image of 4 MB: 526 chunks, over a minute at either pace.
constexpr std::size_t kImageSize = 4200017;
// What may still reach the recorder once the upload stops: what the client keeps on its way (a
// quarter of a second's worth at 64 kB a second, two chunks; one on a slower line), what the
// recorder's small receive buffer holds (two), the chunk the recorder is reading as the operator
// acts, and one for the moment between the count and the click. A second's worth at 64 kB a second.
constexpr int kMostChunksAfter = 8;
// The part the image is for, a row the simulator's recorder reports (its kernel).
constexpr int kKernelRow = 1;

// A firmware image of a part: its 64-byte header (version at 8, big-endian; part name at 32).
std::string Image(const char* part, DWORD version, std::size_t size) {
    std::string bytes(size, '\x5A');
    std::memset(bytes.data(), 0, 64);
    WriteBE32(reinterpret_cast<BYTE*>(bytes.data()) + 8, version);
    std::memcpy(bytes.data() + 32, part, std::strlen(part));
    return bytes;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

enum class End { Stop, Quit };

struct UploadEndCase {
    const char* name;
    End end;
    const char* readPace; // bytes a second
    int chunksFirst;      // chunks the recorder has before the operator ends the upload
};

void PrintTo(const UploadEndCase& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareOperatorTest : public WiredFixture, public ::testing::WithParamInterface<UploadEndCase> {
protected:
    int ChunksReceived() const { return CountInLog("sim: recv FW_DATA len=8000\n"); }
};

TEST_P(FirmwareOperatorTest, EndingTheUploadEndsItOnTheWire) {
    Connect({"--read-pace", GetParam().readPace});
    AppTestEnv::WriteBytes(SaveFolder() / "Upgrade" / "kernel.bin", Image("KERNEL", 0xF0000000, kImageSize));
    auto quitWatch = std::make_unique<CQuitWatch>(*main);
    const End end = GetParam().end;

    ModalScript offer;
    offer.Expect<CMsgBoxDlg>([](CMsgBoxDlg& box) { box.EndDialog(IDOK); });
    int chunksAtEnd = -1;
    std::string rowText;
    ModalScript upgrade;
    upgrade.Expect<CFwUpgradeDlg>(
        [&](CFwUpgradeDlg& dialog) {
            MouseClick(dialog.m_btnStart);
            if (!WaitUntil([&] { return ChunksReceived() >= GetParam().chunksFirst; }, 120000)) {
                dialog.EndDialog(IDCANCEL);
                return;
            }
            chunksAtEnd = ChunksReceived();
            if (end == End::Quit) {
                // The desktop session ends: the program quits with the dialog open.
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
                return;
            }
            MouseClick(dialog.m_btnStop);
            CString text;
            dialog.m_rowStatus[kKernelRow].GetWindowText(text);
            rowText = text.Str();
            AnswerBoxes(); // an offer to restart the recorder would show now
            MouseClick(dialog.m_btnClose);
        },
        60000);
    Click(IDC_FIRMUP);
    ASSERT_TRUE(WaitUntil([&] { return offer.Done(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return upgrade.Done() && FindModal<CFwUpgradeDlg>() == nullptr; }, 180000));
    ASSERT_GE(chunksAtEnd, GetParam().chunksFirst) << "the upload never got going";

    // A later message marks where the upload's bytes end at the recorder.
    std::string marker = "sim: recv BYE48";
    if (end == End::Stop) {
        Click(IDC_AUDIO);
        marker = "sim: recv AUDIO_ONOFF_REQ";
    } else {
        // The program ends after Quit: whatever it still held of the connection is closed now.
        ASSERT_TRUE(WaitUntil([&] { return main->GetClient() == nullptr; }, 60000)) << "the quit never ended";
        quitWatch.reset();
        main->DestroyWindow();
        main.reset();
    }
    // Once what was on its way has arrived, seconds at the slower pace, the marker follows; a long
    // wait for it means the rest of the image is still coming.
    ASSERT_TRUE(SimSaw(marker, 60000)) << "the recorder is still taking the image";
    const std::string log = sim.Log();
    const std::string before = log.substr(0, log.find(marker));
    EXPECT_LE(Count(before, "sim: recv FW_DATA len=8000\n") - chunksAtEnd, kMostChunksAfter);
    EXPECT_EQ(Count(log, "sim: recv FW_DATA") - Count(log, "sim: recv FW_DATA len=8000\n"), 0)
        << "the image's last chunk reached the recorder";
    EXPECT_EQ(Count(log, "sim: send FW_UPDATE_DONE"), 0);
    EXPECT_TRUE(sim.Violations().empty());
    if (end == End::Stop) {
        EXPECT_EQ(rowText, LoadResString(IDS_STOPPED).GetString());
        ASSERT_TRUE(Drain(*main));
        EXPECT_TRUE(boxLines.empty()) << "Close offered a restart: " << boxLines.front();
    }
    // After Quit BYE48 came whole after whole chunks: the simulator read it as a message (on the
    // slower line seconds after the client said it, and after the program let go of the connection).
}

INSTANTIATE_TEST_SUITE_P(Ends, FirmwareOperatorTest,
                         ::testing::Values(UploadEndCase{"Stop", End::Stop, "65536", 8},
                                           UploadEndCase{"Quit", End::Quit, "65536", 8},
                                           UploadEndCase{"QuitOnASlowerLine", End::Quit, "4000", 2}),
                         [](const ::testing::TestParamInfo<UploadEndCase>& info) { return info.param.name; });

} // namespace
