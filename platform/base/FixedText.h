#pragma once
// Text into fixed byte fields: records on disk and on the wire, the setup record's slots, buffers a
// caller hands in. Texts are UTF-8; a text longer than its field is cut before the character that
// would not fit whole, never inside it, so what is read back is always whole characters (a cut
// inside a character reads back as a replacement sign).

#include <cstddef>
#include <string_view>

// What happens to the bytes of the field after the copied text.
enum class FieldRest {
    kZero, // zero-filled, as a record written fresh
    kKeep, // as they were (only the terminator after the text is written)
};

// How many of the text's first bytes fit in `room` bytes without cutting a character: the whole text
// when it fits, else the longest start that ends on a character's boundary. Bytes that do not start
// a well-formed character are taken as single characters, so a damaged text is still cut within room.
std::size_t FittingLength(std::string_view text, std::size_t room);

// Copies the text into a field of `size` bytes and terminates it: at most size - 1 bytes, cut as
// above. Returns the bytes copied. A field of size 0 is left alone; a null text is empty.
std::size_t CopyTextToField(char* field, std::size_t size, const char* text, FieldRest rest = FieldRest::kZero);
std::size_t CopyTextToField(char* field, std::size_t size, std::string_view text, FieldRest rest = FieldRest::kZero);

// A fixed array of char, sized by itself.
template <std::size_t N>
std::size_t CopyTextToField(char (&field)[N], const char* text, FieldRest rest = FieldRest::kZero) {
    return CopyTextToField(static_cast<char*>(field), N, text, rest);
}
