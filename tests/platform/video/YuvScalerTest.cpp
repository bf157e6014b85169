// Planar pictures drawn by CYuvScaler against the same drawing worked out in floating point: at every
// tile size of the layouts, odd widths and heights, widths that are not a multiple of the vector
// blocks (32 and 16 pixels) nor of 32, tiles narrower than one block, the columns after an odd crop.
// Every pixel, the last columns of a row included, lies within two steps of the model in each colour,
// whichever code (whole blocks or one pixel at a time) drew it, and nothing is written beside the
// target.

#include "platform/video/YuvScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A planar 4:2:0 picture with content of a camera's kind: soft shapes in luma and in both chroma
// planes, every level of luma from black to white, strong colours, and gradients in both directions.
struct Picture {
    int width;
    int height;
    Bytes y, u, v;
};

Picture MakePicture(int width, int height) {
    Picture p{width, height, Bytes(std::size_t(width) * height), Bytes(std::size_t(width / 2) * (height / 2)),
              Bytes(std::size_t(width / 2) * (height / 2))};
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const double level = 0.5 + 0.3 * std::sin(col / 23.0 + row / 41.0) + 0.2 * std::cos(row / 13.0);
            p.y[std::size_t(row) * width + col] = BYTE(16 + 219 * std::clamp(level, 0.0, 1.0));
        }
    }
    for (int row = 0; row < height / 2; ++row) {
        for (int col = 0; col < width / 2; ++col) {
            const std::size_t i = std::size_t(row) * (width / 2) + col;
            p.u[i] = BYTE(128 + 100 * std::sin(col / 17.0 - row / 29.0));
            p.v[i] = BYTE(128 + 100 * std::cos(col / 31.0 + row / 11.0));
        }
    }
    return p;
}

// The shown part of the picture from column `left` on, `width` columns wide, as the picture scaler
// hands it over.
CYuvScaler::Planes PlanesOf(const Picture& p, int left, int width) {
    CYuvScaler::Planes planes;
    planes.y = p.y.data() + left;
    planes.u = p.u.data() + left / 2;
    planes.v = p.v.data() + left / 2;
    planes.lumaStride = p.width;
    planes.chromaStride = p.width / 2;
    planes.width = width;
    planes.height = p.height;
    planes.oddChroma = (left & 1) != 0;
    return planes;
}

// The drawing as it is meant, worked out in floating point: each target column at its place from the
// left edge (the fast bilinear filter's), each row centre to centre, a pair of target columns sharing
// the chroma at its left column's place, the two nearest samples mixed, BT.601 limited range.
std::vector<std::uint32_t> Model(const CYuvScaler::Planes& planes, int width, int height) {
    auto increment = [](int from, int to) { return double(((std::int64_t(from) << 16) + to / 2) / to) / 65536; };
    auto sample = [](const BYTE* plane, std::ptrdiff_t stride, int columns, int rows, double x, double y) {
        auto at = [&](int c, int r) {
            return double(plane[std::ptrdiff_t(std::clamp(r, 0, rows - 1)) * stride + std::clamp(c, 0, columns - 1)]);
        };
        const int c = int(std::floor(x));
        const int r = int(std::floor(y));
        const double fx = c >= columns - 1 ? 0 : x - c;
        const double fy = y < 0 ? 0 : (r >= rows - 1 ? 0 : y - r);
        const int r0 = y < 0 ? 0 : r;
        const double top = at(c, r0) * (1 - fx) + at(c + 1, r0) * fx;
        const double bottom = at(c, r0 + 1) * (1 - fx) + at(c + 1, r0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    const int odd = planes.oddChroma ? 1 : 0;
    const int chromaColumns = (planes.width + odd + 1) / 2;
    const int chromaRows = (planes.height + 1) / 2;
    const double lumaX = increment(planes.width, width);
    const double lumaY = increment(planes.height, height);
    const double chromaY = increment(chromaRows, height);
    std::vector<std::uint32_t> out(std::size_t(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const double y = sample(planes.y, planes.lumaStride, planes.width, planes.height, col * lumaX,
                                    (row + 0.5) * lumaY - 0.5);
            const double cx = (col / 2) * lumaX + odd * 0.5;
            const double cy = (row + 0.5) * chromaY - 0.5;
            const double u = sample(planes.u, planes.chromaStride, chromaColumns, chromaRows, cx, cy) - 128;
            const double v = sample(planes.v, planes.chromaStride, chromaColumns, chromaRows, cx, cy) - 128;
            const double luma = (y - 16) * 255 / 219;
            auto level = [](double l) { return std::uint32_t(std::clamp(std::lround(l), 0L, 255L)); };
            out[std::size_t(row) * width + col] = 0xFF000000u | level(luma + 1.596 * v) << 16 |
                                                  level(luma - 0.392 * u - 0.813 * v) << 8 | level(luma + 2.017 * u);
        }
    }
    return out;
}

int Channel(std::uint32_t pixel, int shift) {
    return int((pixel >> shift) & 0xFF);
}

struct Case {
    const char* name;
    int pictureWidth;
    int pictureHeight;
    int left; // first shown column
    int shownWidth;
    int targetWidth;
    int targetHeight;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class YuvScalerAgainstModel : public ::testing::TestWithParam<Case> {};

TEST_P(YuvScalerAgainstModel, DrawsEveryPixelWhereTheModelPutsIt) {
    const Case c = GetParam();
    const Picture picture = MakePicture(c.pictureWidth, c.pictureHeight);
    const CYuvScaler::Planes planes = PlanesOf(picture, c.left, c.shownWidth);
    const std::vector<std::uint32_t> model = Model(planes, c.targetWidth, c.targetHeight);

    // The target rectangle inside a larger image prefilled with a sentinel, one guard pixel column and
    // row around it.
    constexpr std::uint32_t kSentinel = 0x12345678;
    const int stride = c.targetWidth + 2;
    std::vector<std::uint32_t> image(std::size_t(stride) * (c.targetHeight + 2), kSentinel);
    const VideoTarget target{reinterpret_cast<BYTE*>(&image[std::size_t(stride) + 1]), stride * 4, c.targetWidth,
                             c.targetHeight};
    CYuvScaler scaler;
    // Twice: the second drawing takes the column tables the first one made.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(scaler.Draw(planes, target));
    }

    int guardsChanged = 0;
    int notOpaque = 0;
    std::string offModel;
    for (int row = -1; row <= c.targetHeight; ++row) {
        for (int col = -1; col <= c.targetWidth; ++col) {
            const std::uint32_t got = image[std::size_t(row + 1) * stride + std::size_t(col + 1)];
            if (row < 0 || col < 0 || row == c.targetHeight || col == c.targetWidth) {
                guardsChanged += got != kSentinel;
                continue;
            }
            const std::size_t i = std::size_t(row) * c.targetWidth + std::size_t(col);
            notOpaque += (got >> 24) != 0xFF;
            for (int shift : {0, 8, 16}) {
                const int fromModel = std::abs(Channel(got, shift) - Channel(model[i], shift));
                if (fromModel > 2 && offModel.size() < 200) {
                    offModel += " (" + std::to_string(col) + "," + std::to_string(row) + ")";
                }
            }
        }
    }
    EXPECT_EQ(guardsChanged, 0);
    EXPECT_EQ(notOpaque, 0);
    EXPECT_EQ(offModel, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, YuvScalerAgainstModel,
    ::testing::Values(
        // The main window's 16-split columns (200, 201 and 203 wide), a four-split and the single tile.
        Case{"SixteenSplit", 704, 288, 0, 704, 200, 134}, Case{"SixteenSplitOdd", 704, 288, 0, 704, 201, 135},
        Case{"SixteenSplitFourth", 704, 288, 0, 704, 203, 134}, Case{"Single", 704, 288, 0, 704, 811, 544},
        // Full screen 16-split at 1920 x 1080 and 3840 x 2160, one channel full screen at 1920 x 1080 (1916
        // columns: not a multiple of 32) and one column wider (odd, 16 blocks and 13 pixels over).
        Case{"FullScreenSplit", 704, 288, 0, 704, 479, 269}, Case{"FullScreenSplit4k", 704, 288, 0, 704, 959, 539},
        Case{"FullScreen", 704, 288, 0, 704, 1916, 1076}, Case{"FullScreenOdd", 704, 288, 0, 704, 1917, 1077},
        // Unscaled, and a tile narrower than one block of the vector code.
        Case{"Unscaled", 704, 288, 0, 704, 704, 288}, Case{"Tiny", 704, 288, 0, 704, 13, 9},
        // A 352-wide picture cropped from column 3 (half-way into a chroma sample) to 349.
        Case{"OddCrop", 352, 288, 3, 346, 692, 276}, Case{"OddCropSmall", 352, 288, 3, 346, 171, 117}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(YuvScaler, RefusesMissingPlanesAndEmptySizesWithoutTouchingTheTarget) {
    const Picture picture = MakePicture(64, 32);
    std::vector<std::uint32_t> image(16 * 8, 0x12345678);
    const VideoTarget target{reinterpret_cast<BYTE*>(image.data()), 16 * 4, 16, 8};
    CYuvScaler::Planes noChroma = PlanesOf(picture, 0, 64);
    noChroma.v = nullptr;
    CYuvScaler::Planes noWidth = PlanesOf(picture, 0, 64);
    noWidth.width = 0;
    CYuvScaler scaler;
    for (const CYuvScaler::Planes& bad : {noChroma, noWidth}) {
        EXPECT_FALSE(scaler.Draw(bad, target));
    }
    VideoTarget noRows = target;
    noRows.height = 0;
    EXPECT_FALSE(scaler.Draw(PlanesOf(picture, 0, 64), noRows));
    EXPECT_EQ(image, std::vector<std::uint32_t>(16 * 8, 0x12345678));
}

} // namespace
