#pragma once
// Draws a channel's decoded picture into a rectangle of a 32-bit image in one pass: the shown part
// of the picture (crop and field), colour conversion and scaling to the rectangle's size together.
// This stands where the overlay-free YV12 surface blit and the DIB stretch-blit stood; the picture
// buffer is only read.
//
// RGB pictures are scaled in RGB by CBgrScaler; planar ones by CYuvScaler.
//
// One object per drawing thread (a channel's decoder, the UI thread): each scaler keeps the column
// tables of the last size it drew. Both write exactly the target's pixels, so a target may be a
// rectangle of a larger image. A tile image of its own is laid out as PaddedStride gives: rows on a
// 64-byte boundary.

#include "platform/video/BgrScaler.h"
#include "platform/video/VideoPicture.h"
#include "platform/video/YuvScaler.h"

#include <cstddef>

class CPictureScaler {
public:
    CPictureScaler();
    ~CPictureScaler();
    CPictureScaler(const CPictureScaler&) = delete;
    CPictureScaler& operator=(const CPictureScaler&) = delete;

    // False, with the target untouched, when the picture or the target is unusable: no data, a size
    // that is odd or leaves nothing after the crop, fewer bytes than the picture needs, or a target
    // without pixels.
    bool Draw(const PictureSource& source, const VideoTarget& target);

    // Rows of a tile image of its own: 64-byte aligned, with room after each row. Its buffer starts
    // on a kPaddedAlign boundary and holds PaddedBytes(width, height).
    static constexpr int kPaddedAlign = 64;
    static int PaddedStride(int width) { return (((width + 63) & ~63) + 64) * 4; }
    static std::size_t PaddedBytes(int width, int height) { return std::size_t(PaddedStride(width)) * height + 256; }

private:
    CBgrScaler m_bgr; // RGB pictures
    CYuvScaler m_yuv; // planar pictures
};
