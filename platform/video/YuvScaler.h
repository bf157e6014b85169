#pragma once
// Draws planar 4:2:0 rows scaled into a 32-bit target with the colours converted (BT.601, limited
// range), at any target size: each target pixel is the bilinear mix of the two nearest columns (taken
// from the left edge, as the fast bilinear filter takes them) of the two nearest rows (centre to
// centre); two neighbouring target pixels share their chroma, mixed the same way in the chroma planes.
// The general converter does this through vector code that wants a target a multiple of 32 columns
// wide (it takes one pixel at a time otherwise) and vector code for the colours of the oldest kind;
// here rows go 32 or 16 pixels at a time at any width (the wider blocks where the processor has them),
// the columns of a row are gathered 16 at a time, and the last pixels of a row are drawn one at a time
// with the same arithmetic, so a pixel does not depend on where its row's blocks fall.
//
// One object per drawing thread: it keeps the column tables and two scaled rows of each plane between
// calls.

#include "platform/video/VideoPicture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CYuvScaler {
public:
    // The shown area of a planar picture: the first shown row's first pixel in each plane, the
    // distance between shown rows, the shown luma size. `oddChroma` says that the first shown column
    // is odd: it lies in the right half of the first chroma sample.
    struct Planes {
        const BYTE* y = nullptr;
        const BYTE* u = nullptr;
        const BYTE* v = nullptr;
        std::ptrdiff_t lumaStride = 0;
        std::ptrdiff_t chromaStride = 0;
        int width = 0;
        int height = 0;
        bool oddChroma = false;
    };

    // Writes the target's width x height pixels and no byte beside them. False, with the target
    // untouched, when either size is empty or a plane is missing.
    bool Draw(const Planes& source, const VideoTarget& target);

private:
    // Per target column (luma) or pair of columns (chroma): the left source sample, the step to the
    // right one (0 at the last sample), and the weights of the left and right one in 1/128 (in the low
    // and high half of a word). The first `wordColumns` can read both samples and two more as one
    // 32-bit word inside the row.
    struct Columns {
        std::vector<int> left;
        std::vector<std::uint8_t> step;
        std::vector<std::uint32_t> weights;
        std::size_t wordColumns = 0;
        void Prepare(std::int64_t first, std::int64_t increment, int sources, int count);
        void Scale(const BYTE* row, std::int16_t* out) const;
    };
    // Two source rows scaled to the target's width, in 1/128 of a level; a chroma slot holds U and then V.
    struct RowCache {
        std::vector<std::int16_t> rows[2];
        int rowOf[2] = {-1, -1};
    };

    void PrepareColumns(const Planes& source, int targetWidth);
    const std::int16_t* LumaRow(const Planes& source, int y, int keep);
    const std::int16_t* ChromaRow(const Planes& source, int y, int keep);

    Columns m_luma;
    Columns m_chroma;
    int m_fromWidth = 0;
    bool m_fromOdd = false;
    int m_toWidth = 0;
    RowCache m_lumaRows;
    RowCache m_chromaRows;
};
