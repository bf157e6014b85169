/*
 * Builds the texts drawn over tiles without needing a window, so each can be checked alone.
 * FitText trims a camera name to a pixel band, and BoundedName reads a fixed recorder slot. The
 * two Format functions print the top and bottom lines, and WithFrameRate rewrites the digits that
 * end a bottom line. FormatPictureTime prints a UTC time in one of three date orders, and
 * OsdOutlineColour picks a contrasting outline. Widths come from the caller's TextWidthFn, so the
 * font and the measuring stay outside.
 */
#include "media/OsdText.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::string FitText(int tileWidth, std::string_view name, const TextWidthFn& width) {
    // The name is cut to 31 characters before anything is measured.
    std::string text(name.substr(0, std::min(name.size(), kMaxNameLength)));
    int limit = 0;
    if (tileWidth >= 199 && tileWidth <= 266) {
        limit = 69;
    } else if (tileWidth >= 267 && tileWidth <= 401) {
        limit = 121;
    } else if (tileWidth >= 402 && tileWidth <= 537) {
        // Only the widest band depends on the name. At a tile width of 450, a name 250 pixels wide
        // gets limit 212, and one 200 pixels wide gets 0 and comes back whole.
        limit = width(text) >= 213 ? 212 : 0;
    }
    if (limit == 0) {
        return text;
    }
    bool dropped = false;
    // Characters go one at a time from the end. An empty string ends the loop, so the result can
    // be "..." alone.
    while (!text.empty() && width(text) > limit) {
        text.pop_back();
        dropped = true;
    }
    if (!dropped) {
        return text;
    }
    // The dots must still fit the name slot.
    if (text.size() + 3 > kMaxNameLength) {
        // At least one character went, so the text is at most 30 long here. With 30 left it is cut
        // to 28, and the dots bring it to exactly 31.
        text.resize(kMaxNameLength - 3);
    }
    return text + "...";
}

std::string BoundedName(const char* slot, std::size_t size) {
    if (slot == nullptr) {
        return {};
    }
    // strnlen stops at size, so an unterminated slot is never read past its end.
    const std::size_t n = strnlen(slot, size);
    return std::string(slot, std::min(n, kMaxNameLength));
}

std::string FormatTopLine(std::string_view name, int shownWidth, int height) {
    char line[128];
    // %.*s prints exactly name.size() bytes, so the view need not be terminated. snprintf cuts the
    // line at 127 characters.
    std::snprintf(line, sizeof line, "%.*s %dx%d", int(name.size()), name.data(), shownWidth, height);
    return line;
}

std::string FormatBottomLine(std::string_view label, DWORD frameRate) {
    char line[128];
    std::snprintf(line, sizeof line, "%.*s  %02u", int(label.size()), label.data(), unsigned(frameRate));
    return line;
}

std::string WithFrameRate(std::string_view bottomLine, DWORD frameRate) {
    // The rate is whatever follows the last double space. In "Cam 1  07" the gap is at 5 and "07"
    // is all digits, so the line is rebuilt.
    const std::size_t gap = bottomLine.rfind("  ");
    if (gap == std::string_view::npos || gap + 2 == bottomLine.size() ||
        bottomLine.find_first_not_of("0123456789", gap + 2) != std::string_view::npos) {
        return std::string(bottomLine);
    }
    return FormatBottomLine(bottomLine.substr(0, gap), frameRate);
}

std::string FormatPictureTime(long long seconds, int dateFormat) {
    SYSTEMTIME t{};
    // A time the conversion rejects prints as the epoch instead.
    if (!TimeToSystemTime(std::time_t(seconds < 0 ? 0 : seconds), &t, false)) {
        TimeToSystemTime(0, &t, false);
    }
    char text[64];
    const unsigned y = t.wYear, mo = t.wMonth, d = t.wDay, h = t.wHour, mi = t.wMinute, s = t.wSecond;
    switch (dateFormat) {
    case 1:
        std::snprintf(text, sizeof text, "%02u-%02u-%04u  %02u:%02u:%02u", mo, d, y, h, mi, s);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%02u-%02u-%04u  %02u:%02u:%02u", d, mo, y, h, mi, s);
        break;
    default:
        std::snprintf(text, sizeof text, "%04u-%02u-%02u  %02u:%02u:%02u", y, mo, d, h, mi, s);
        break;
    }
    return text;
}

COLORREF OsdOutlineColour(COLORREF text) {
    // Rec. 601 brightness: green text counts as light, blue as dark.
    const int brightness = (GetRValue(text) * 299 + GetGValue(text) * 587 + GetBValue(text) * 114) / 1000;
    // Pure green RGB(0,255,0) gives 255*587/1000 = 149, so it gets a dark outline. Pure blue gives
    // 29, so it gets a light one.
    return brightness >= 128 ? kOsdDarkOutline : kOsdLightOutline;
}
