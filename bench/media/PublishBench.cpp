// What a channel decoder does with each picture besides decoding it, as the live path does it: the
// decoder's buffer becomes the channel's frame buffer by exchange (the old one is decoded into next)
// and the picture is cropped, field-selected, colour-converted and scaled in one pass into the tile
// image at the tile's pixels on the screen. Tiles: 16-split in the main window, 16-split full screen
// on a 1920 x 1080 and a 3840 x 2160 monitor (and on a 1920 x 1080 monitor at density 2, the same
// pixels as the 3840 x 2160 one), one channel full screen; both drawing modes.
//
// Apart: the copy still images and web snapshots take of a frame buffer (rows reordered for the
// drawing mode), which the live path does not make.

#include "media/PictureCopy.h"
#include "platform/video/PictureScaler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 704;
constexpr int kHeight = 576;
constexpr std::size_t kFrameBufferBytes = 720 * 576 * 3;

std::vector<BYTE> Noise(std::size_t bytes, std::uint32_t seed) {
    std::vector<BYTE> v(bytes);
    for (BYTE& b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = BYTE(seed >> 24);
    }
    return v;
}

// A padded tile image, as the video window keeps one per channel.
struct Tile {
    Tile(int w, int h) : bits(CPictureScaler::PaddedBytes(w, h) + CPictureScaler::kPaddedAlign) {
        const auto address = reinterpret_cast<std::uintptr_t>(bits.data());
        const std::size_t skew =
            (CPictureScaler::kPaddedAlign - address % CPictureScaler::kPaddedAlign) % CPictureScaler::kPaddedAlign;
        target = VideoTarget{bits.data() + skew, CPictureScaler::PaddedStride(w), w, h};
    }
    std::vector<BYTE> bits;
    VideoTarget target;
};

void PublishAndDrawTile(benchmark::State& state) {
    const PictureFormat format = state.range(0) ? PictureFormat::Bgr24 : PictureFormat::Yuv420;
    const std::size_t bytes = PictureBytes(format, kWidth, kHeight);
    // The decoder writes into a buffer of the frame buffer's size; the two change places.
    std::vector<BYTE> decoded = Noise(kFrameBufferBytes, 7);
    std::vector<BYTE> frame = Noise(kFrameBufferBytes, 11);
    Tile tile(int(state.range(1)), int(state.range(2)));
    CPictureScaler scaler;
    for (auto _ : state) {
        decoded.swap(frame);
        const PictureSource source{frame.data(), bytes, kWidth, kHeight, format};
        if (!scaler.Draw(source, tile.target)) {
            state.SkipWithError("draw failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(PublishAndDrawTile)
    ->ArgNames({"rgb", "w", "h"})
    ->Args({0, 203, 134})
    ->Args({1, 203, 134})
    ->Args({0, 479, 269})
    ->Args({1, 479, 269})
    ->Args({0, 959, 539})
    ->Args({1, 959, 539})
    ->Args({0, 1916, 1076})
    ->Args({1, 1916, 1076})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void SnapshotCopy(benchmark::State& state) {
    const PictureFormat format = state.range(0) ? PictureFormat::Bgr24 : PictureFormat::Yuv420;
    const std::vector<BYTE> frame = Noise(kFrameBufferBytes, 7);
    std::vector<BYTE> copy(kFrameBufferBytes);
    for (auto _ : state) {
        PictureLayout layout;
        if (!PublishPictureRows(frame.data(), frame.size(), copy.data(), copy.size(), kWidth, kHeight, format,
                                layout)) {
            state.SkipWithError("copy failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(SnapshotCopy)->ArgName("rgb")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
