/*
 * Copies UTF-8 text into fixed byte fields without splitting a character. FittingLength advances
 * one character at a time while the next character still fits. CopyTextToField copies that many
 * bytes, then either terminates the text or zero-fills the rest of the field.
 */
#include "platform/base/FixedText.h"

#include <cstring>

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed character that starts at `at`, or 1 for a byte that starts none.
std::size_t CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Lead bytes C2–DF, E0–EF and F0–F4 start 2-, 3- and 4-byte characters. Any other byte, such
    // as a stray continuation byte, counts as one.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // A sequence cut short by the end of the text, or broken by a non-continuation byte, is taken
    // one byte at a time, so the walk always advances.
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 1;
        }
    }
    return length;
}

} // namespace

std::size_t FittingLength(std::string_view text, std::size_t room) {
    if (text.size() <= room) {
        return text.size();
    }
    std::size_t at = 0;
    // Example: "aé" (3 bytes) into room 2. 'a' ends at 1, and 'é' would end at 3, past 2, so the
    // result is 1.
    while (at < text.size()) {
        const std::size_t next = at + CharLength(text, at);
        if (next > room) {
            break;
        }
        at = next;
    }
    return at;
}

std::size_t CopyTextToField(char* field, std::size_t size, std::string_view text, FieldRest rest) {
    if (field == nullptr || size == 0) {
        return 0;
    }
    const std::size_t length = FittingLength(text, size - 1);
    if (length > 0) {
        std::memmove(field, text.data(), length);
    }
    if (rest == FieldRest::kZero) {
        // kZero clears everything from the terminator to the end of the field.
        std::memset(field + length, 0, size - length);
    } else {
        field[length] = '\0';
    }
    return length;
}

std::size_t CopyTextToField(char* field, std::size_t size, const char* text, FieldRest rest) {
    return CopyTextToField(field, size, text != nullptr ? std::string_view(text) : std::string_view(), rest);
}
