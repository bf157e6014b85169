/*
 * Reads and writes fixed-size text slots of the record and builds selector texts, staying within
 * each slot's size.
 */
#include "setup/SetupText.h"

#include "platform/base/FixedText.h"

#include <algorithm>
#include <cstring>

CString SlotText(const char* slot, std::size_t size) {
    // strnlen stops at size, so a slot with no terminator gives at most size characters.
    return CString(slot, int(strnlen(slot, size)));
}

void WriteSlotText(char* slot, std::size_t size, const char* text) {
    CopyTextToField(slot, size, text, FieldRest::kKeep);
}

// Index 3 outside the table gives "03" with twoDigits and "3" without; -1 gives "-1".
CString ItemOrNumber(std::span<const CString> items, int index, bool twoDigits) {
    if (index >= 0 && std::size_t(index) < items.size()) {
        return items[std::size_t(index)];
    }
    CString number;
    if (twoDigits) {
        number.Format("%02d", index);
    } else {
        number.Format("%d", index);
    }
    return number;
}

CString CutText(const CString& text, int maxChars) {
    // A negative limit gives an empty text.
    if (maxChars < 0) {
        return CString();
    }
    return text.Left(
        int(FittingLength(std::string_view(text.GetString(), std::size_t(text.GetLength())), std::size_t(maxChars))));
}
