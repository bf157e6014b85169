// Printing of the log lists: pages of 33 rows under a framed title with the page number at the foot,
// the cells in twips, texts too long for their cells, and jobs that fail to start or to finish a page.

#include "archive/LogPrinter.h"
#include "tests/archive/RecordingPrintDevice.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

LogRow Row(int i) {
    LogRow row;
    row[0].Format("%05d", i);
    row[1] = "2008-03-01 12:00:00";
    row[2] = i % 2 == 0 ? " Kind" : "";
    return row;
}

int Print(RecordingDevice& device, int rows, const LogPrintLayout& layout = kRemoteLogPrintLayout) {
    return CLogPrinter::Print(device, layout, "Remote Log All", "Title", rows, Row);
}

} // namespace

TEST(LogPrinter, ThirtyThreeRowsAPageWithTitleAndPageNumbers) {
    struct Case {
        int rows;
        std::vector<std::string> footers;
        std::vector<std::size_t> cellsPerPage;
    };
    const Case cases[] = {
        {33, {"- 1 / 1 -"}, {33 * 5}},
        {34, {"- 1 / 2 -", "- 2 / 2 -"}, {33 * 5, 5}},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        EXPECT_EQ(Print(device, c.rows), int(c.footers.size()));
        EXPECT_EQ(device.docName, "Remote Log All");
        EXPECT_EQ(device.endDocs, 1);
        EXPECT_EQ(device.aborts, 0);
        ASSERT_EQ(device.pageStarts.size(), c.footers.size());
        for (std::size_t p = 0; p < c.footers.size(); ++p) {
            const std::vector<DrawRecord> texts = device.OnPage(p, DrawRecord::Op::Text);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front().text, "Title");
            EXPECT_EQ(texts.back().text, c.footers[p]);
            // One frame for the title, one for every cell.
            EXPECT_EQ(device.OnPage(p, DrawRecord::Op::Rectangle).size(), 1 + c.cellsPerPage[p]) << c.rows;
        }
    }
    // Printed again, the same list gives the same pages.
    RecordingDevice again;
    EXPECT_EQ(Print(again, 34), 2);
    EXPECT_EQ(again.OnPage(1, DrawRecord::Op::Text).back().text, "- 2 / 2 -");
}

TEST(LogPrinter, CellsLieInTwipsBelowTheTitle) {
    for (const LogPrintLayout* layout : {&kRemoteLogPrintLayout, &kLocalLogPrintLayout}) {
        RecordingDevice device;
        Print(device, 2, *layout);
        const std::vector<DrawRecord> frames = device.OnPage(0, DrawRecord::Op::Rectangle);
        ASSERT_EQ(frames.size(), 11u);
        EXPECT_EQ(frames[0].rect.left, layout->title.left);
        EXPECT_EQ(frames[0].rect.top, -900);
        EXPECT_EQ(frames[0].rect.bottom, -1400);
        EXPECT_EQ(frames[0].penWidth, 5);
        // Row 0's first cell, then row 1's last: the edges shifted 300 to the right, 400 a row.
        EXPECT_EQ(frames[1].rect.left, layout->edges[0] + 300);
        EXPECT_EQ(frames[1].rect.right, layout->edges[1] + 300);
        EXPECT_EQ(frames[1].rect.top, -1800);
        EXPECT_EQ(frames[1].rect.bottom, -2200);
        EXPECT_EQ(frames[10].rect.right, layout->edges[5] + 300);
        EXPECT_EQ(frames[10].rect.top, -2200);
        EXPECT_EQ(frames[10].rect.bottom, -2600);
    }
    RecordingDevice device;
    Print(device, 2);
    // Empty cells are framed but carry no text: row 1 has no kind text.
    const std::vector<DrawRecord> texts = device.OnPage(0, DrawRecord::Op::Text);
    std::vector<std::string> drawn;
    for (const DrawRecord& t : texts) {
        drawn.push_back(t.text);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"Title", "00000", "2008-03-01 12:00:00", " Kind", "00001",
                                               "2008-03-01 12:00:00", "- 1 / 1 -"}));
    EXPECT_EQ(texts[0].fontHeight, -400);
    EXPECT_EQ(texts[1].fontHeight, -200);
}

TEST(LogPrinter, EmptyListsAndFailedJobs) {
    // An empty list starts no job at all: a job without pages still feeds a blank sheet.
    RecordingDevice empty;
    EXPECT_EQ(Print(empty, 0), 0);
    EXPECT_TRUE(empty.docName.empty());
    EXPECT_TRUE(empty.pageStarts.empty());
    EXPECT_EQ(empty.endDocs + empty.aborts, 0);

    RecordingDevice refused;
    refused.startDoc = 0;
    EXPECT_EQ(Print(refused, 40), 0);
    EXPECT_TRUE(refused.pageStarts.empty());
    EXPECT_EQ(refused.aborts, 1);
    EXPECT_EQ(refused.endDocs, 0);

    RecordingDevice failing;
    failing.failingPage = 1;
    EXPECT_EQ(Print(failing, 100), 0);
    EXPECT_EQ(failing.pageStarts.size(), 1u) << "no page after a failed one";
    EXPECT_EQ(failing.aborts, 1);
    EXPECT_EQ(failing.endDocs, 0);
}

// What pdftotext reads from a PDF file; empty when it cannot run.
std::string PdfText(const std::string& pdf) {
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
            out.append(buffer.data(), n);
        }
        ::pclose(pipe);
    }
    return out;
}

// The printed file read back: a text that fits its cell, at once or in a smaller font, prints
// whole; one still too long keeps its start and ends in an ellipsis.
TEST(LogPrinter, ATextTooLongForItsCellKeepsItsStartAndEndsInAnEllipsis) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null"), 0) << "pdftotext (poppler-utils) is needed";
    struct Case {
        const char* what;
        const char* text;
        const char* printed; // whole, or the start the printed text must begin with
        bool cut;
    };
    // The user-id column of the remote lists is the fourth, 1150 twips wide.
    const Case cases[] = {
        {"fits", "admin", "admin", false},
        {"fits in a smaller font", "OPERATOR07", "OPERATOR07", false},
        {"too long even so", "MAINTENANCE-CONTRACTOR-01", "MAINTEN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelotest::TempDir folder;
        const std::unique_ptr<ILogPrintDevice> device = CLogPrinter::PdfFile(folder.Path().string());
        const auto row = [&](int) {
            LogRow r;
            r[0] = "00001";
            r[1] = "2026-12-12 08:00:00";
            r[2] = " Login";
            r[3] = c.text;
            return r;
        };
        ASSERT_EQ(CLogPrinter::Print(*device, kRemoteLogPrintLayout, "Remote Log Client", "Title", 1, row), 1);
        const std::string text = PdfText(device->OutputPath());
        ASSERT_NE(text.find("00001"), std::string::npos) << text;
        const std::size_t at = text.find(c.printed);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t end = text.find_first_of(" \n", at);
        const std::string word = text.substr(at, end - at);
        if (!c.cut) {
            EXPECT_EQ(word, c.text);
            continue;
        }
        // The ellipsis as one character or as three dots, as the font draws it.
        std::string start = word;
        for (const std::string ellipsis : {"\xE2\x80\xA6", "..."}) {
            if (start.size() > ellipsis.size() && start.ends_with(ellipsis)) {
                start.resize(start.size() - ellipsis.size());
                break;
            }
        }
        EXPECT_LT(start.size(), word.size()) << word << " ends in no ellipsis";
        EXPECT_EQ(std::string(c.text).rfind(start, 0), 0u) << word << " is not the text's start";
    }
}
