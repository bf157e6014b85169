#include "platform/base/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Whether every byte of the text belongs to a whole, well-formed UTF-8 character.
bool WholeUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

TEST(FixedTextTest, LongTextsAreCutBeforeTheCharacterThatDoesNotFitWhole) {
    const struct Case {
        const char* name;
        std::string text;
        std::size_t size; // of the field, terminator included
        std::string kept;
    } cases[] = {
        {"two-byte letters into a 260-byte field", Repeat("\xC3\xBC", 200), 260, Repeat("\xC3\xBC", 129)},
        {"two-byte letter across the end", "ab\xC3\xBC", 4, "ab"},
        {"three-byte sign across the end",
         "a\xE2\x82\xAC"
         "b",
         5, "a\xE2\x82\xAC"},
        {"three-byte sign cut after one byte", "ab\xE2\x82\xAC", 4, "ab"},
        {"four-byte sign across the end", "x\xF0\x9F\x93\xB9", 5, "x"},
        {"four-byte sign that just fits", "x\xF0\x9F\x93\xB9", 6, "x\xF0\x9F\x93\xB9"},
        {"plain letters", std::string(400, 'd'), 260, std::string(259, 'd')},
        {"a text that fits", "Lobby \xC3\xBC", 32, "Lobby \xC3\xBC"},
        {"empty", "", 16, ""},
        {"a field of one byte holds the terminator", "abc", 1, ""},
        // Bytes that start no character are single bytes, so a damaged text still fills its field.
        {"stray continuation bytes", std::string(10, '\x80'), 5, std::string(4, '\x80')},
        {"a lead byte without its continuation",
         "ab\xC3"
         "cd",
         5,
         "ab\xC3"
         "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string field(c.size + 4, '\x7F'); // the bytes after the field must stay untouched
        const std::size_t copied = CopyTextToField(field.data(), c.size, c.text.c_str());
        EXPECT_EQ(copied, c.kept.size());
        EXPECT_EQ(std::string(field.data(), copied), c.kept);
        EXPECT_EQ(field[copied], '\0');
        EXPECT_EQ(field.substr(c.size), std::string(4, '\x7F'));
        EXPECT_EQ(FittingLength(c.text, c.size - 1), c.kept.size());
        if (WholeUtf8(c.text)) {
            EXPECT_TRUE(WholeUtf8(c.kept));
        }
    }
}

// A text handed in as part of a longer buffer (a field read from a record, a piece of a line) is
// measured by its own bytes only: a character its end cuts off is damaged bytes, taken one by one,
// whatever the bytes after the text's end would make of it.
TEST(FixedTextTest, ACharacterCutOffByTheTextsEndIsDamagedWhateverFollowsIt) {
    const struct Case {
        const char* name;
        std::string text;
        std::size_t room;
        std::size_t kept;
    } cases[] = {
        {"three-byte sign cut after two bytes", "ab\xE2\x82", 3, 3},
        {"four-byte sign cut after two bytes", "a\xF0\x9F", 2, 2},
        {"four-byte sign cut after three bytes", "a\xF0\x9F\x93", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text followed by the bytes that would complete the character, and by plain ones.
        for (const std::string& after : {std::string(3, '\x80'), std::string(3, 'z')}) {
            const std::string buffer = c.text + after;
            const std::string_view text(buffer.data(), c.text.size());
            EXPECT_EQ(FittingLength(text, c.room), c.kept);
            char field[32];
            std::memset(field, '\x7F', sizeof field);
            EXPECT_EQ(CopyTextToField(field, c.room + 1, text), c.kept);
            EXPECT_EQ(std::string(field, c.kept), c.text.substr(0, c.kept));
        }
    }
}

TEST(FixedTextTest, TheRestOfTheFieldIsZeroedOrKeptAsAsked) {
    char field[12];
    std::memset(field, 'z', sizeof field);
    CopyTextToField(field, "ab", FieldRest::kZero);
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab") + std::string(10, '\0'));

    std::memset(field, 'z', sizeof field);
    CopyTextToField(field, sizeof field, "ab", FieldRest::kKeep);
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab") + '\0' + std::string(9, 'z'));

    std::memset(field, 'z', sizeof field);
    EXPECT_EQ(CopyTextToField(field, static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(std::string(field, sizeof field), std::string(12, '\0'));

    EXPECT_EQ(CopyTextToField(field, 0, "ab"), 0u); // nothing to write into
    EXPECT_EQ(field[0], '\0');
}

} // namespace
