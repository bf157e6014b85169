#pragma once
// The arrange bar as the operator sees it over the full-screen pictures: translucent, its navy body
// laid over whatever video lies beneath at the bar's opacity. What the screen shows in the bar's
// body rows (a strip along its top edge, above its buttons) is compared with the blend of the body
// and the picture just above the bar in the same column, which is the picture beneath the strip in
// all but the columns where a tile's edge or text passes.

#include "tests/support/XScreen.h"

#include <cstdint>
#include <cstdlib>

namespace arrangebar {

// The bar at scale 1: its size, and its body colour.
inline constexpr int kWidth = 350;
inline constexpr int kHeight = 44;
inline constexpr std::uint32_t kBody = 0x1B2740;
// The bar's opacity (of 255), as the video window gives it.
inline constexpr int kAlpha = 150;
// The body rows looked at (below the bar's light top line, above its buttons) and the columns (clear
// of its rounded corners).
inline constexpr int kFirstBodyRow = 2;
inline constexpr int kLastBodyRow = 3;
inline constexpr int kBodyInset = 12;
// Room for the rounding of the blend.
inline constexpr int kTolerance = 12;
// The share of the strip that must show the blend for the bar to be on the screen: well above what
// video alone ever gives there, well below what the bar gives with a tile's text passing under it.
inline constexpr double kShown = 0.5;

inline int Channel(std::uint32_t rgb, int shift) {
    return int((rgb >> shift) & 0xFF);
}

// A pixel shows the bar's body over the picture `beneath`.
inline bool ShowsBody(std::uint32_t pixel, std::uint32_t beneath) {
    for (int shift : {16, 8, 0}) {
        const int blend = (Channel(kBody, shift) * kAlpha + Channel(beneath, shift) * (255 - kAlpha) + 127) / 255;
        if (std::abs(Channel(pixel, shift) - blend) > kTolerance) {
            return false;
        }
    }
    return true;
}

// `area` holds the screen from one row above the bar down to the bar's bottom, across the bar's
// width, at `scale` screen pixels for each of the bar's; the share (0-1) of the body strip that
// shows the bar.
inline double BodyShare(const ScreenArea& area, int scale) {
    if (area.pixels.empty() || area.width < kWidth * scale || area.height < (kLastBodyRow + 2) * scale) {
        return 0;
    }
    int shown = 0;
    int looked = 0;
    for (int x = kBodyInset * scale; x < (kWidth - kBodyInset) * scale; ++x) {
        const std::uint32_t beneath = area.At(x, 0);
        for (int y = 1 + kFirstBodyRow * scale; y < 1 + (kLastBodyRow + 1) * scale; ++y) {
            shown += ShowsBody(area.At(x, y), beneath) ? 1 : 0;
            ++looked;
        }
    }
    return double(shown) / double(looked);
}

} // namespace arrangebar
