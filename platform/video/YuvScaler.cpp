/*
 * Converts a cropped planar 4:2:0 picture into B, G, R, 0xFF pixels scaled to the target in one
 * pass, in integer fixed point. Draw first calls PrepareColumns, which rebuilds the luma and
 * chroma column tables only when the sizes change and always empties both row caches. Then, for
 * each target row, PlaceRow finds the two source rows and their weight for luma and for chroma,
 * and LumaRow and ChromaRow scale those rows across into 16-bit levels, each cache keeping two
 * rows. PutBlocksWide (AVX2), PutBlocks (SSE2) and PutPixels then mix the two rows and convert
 * them, in that order, each starting where the one before stopped. All three use the same
 * arithmetic, so the same pixel comes out whichever of them draws it.
 */
#include "platform/video/YuvScaler.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Fixed-point steps: positions in 1/65536 of a sample; a scaled row holds levels in 1/128 (column
// weights in 1/128); rows are mixed with weights in 1/4096 into levels in 1/8, and the colours are
// worked out in 1/8 of a level. Every product is the high half of a 16 x 16-bit product, so that the
// vector code and the code for the last pixels of a row give the same pixel.
constexpr int kWeightBits = 7;
// Row weights run from 0 to 4095, which fits the signed 16-bit operand the vector multiply takes.
constexpr int kRowWeightBits = 12;
constexpr int kLevelShift = 3;               // levels in 1/8 after the row mix
constexpr int kBlack = 16 << kLevelShift;    // limited range luma black
constexpr int kNeutral = 128 << kLevelShift; // chroma without colour
// BT.601, limited range: the luma gain 255 / 219 in 1/16384 (luma taken times 4), the chroma gains
// 1.596 (V to red), 0.392 (U to green), 0.813 (V to green), 2.017 (U to blue) in 1/8192 (chroma
// taken times 8).
constexpr int kLumaGain = 19077;
constexpr int kVToRed = 13075;
constexpr int kUToGreen = 3209;
constexpr int kVToGreen = 6660;
constexpr int kUToBlue = 16525;
// Half a step of 1/8 (4), so Clamp rounds to the nearest level, for example 2043 gives (2043 + 4)
// >> 3 = 255.
constexpr int kRound = 1 << (kLevelShift - 1);

// The ratio from/to in 16.16 fixed point, rounded to nearest: 704 to 352 gives 0x20000 (2.0), and
// 3 to 2 gives 98304 (1.5).
std::int64_t Increment(int from, int to) {
    return ((std::int64_t(from) << 16) + to / 2) / to;
}

// Source row and weight of the lower one (in 1/4096) for target row y, centre to centre.
struct RowPlace {
    int top;
    int weight;
};

// position is the centre of target row y in source rows, less half a row, so the integer part is
// the upper row and the fraction is the lower row's share. For 288 rows into 144 (increment 2.0),
// y = 0 gives 0x8000: rows 0 and 1, weight 2048, half each. For 144 into 288 (increment 0.5), y =
// 0 gives -16384, so row 0 alone, and y = 1 gives 16384: rows 0 and 1, weight 1024.
RowPlace PlaceRow(int y, std::int64_t increment, int rows) {
    const std::int64_t position = (2 * std::int64_t(y) + 1) * increment / 2 - 0x8000;
    RowPlace place{0, 0};
    if (position > 0) {
        place.top = int(position >> 16);
        place.weight = int((position & 0xFFFF) >> (16 - kRowWeightBits));
    }
    // Past the last row, or on it with a fraction, there is no lower row, so the last row is used
    // alone.
    if (place.top >= rows - 1) {
        place = RowPlace{rows - 1, 0};
    }
    return place;
}

// Product divided by 65536, rounded down by the arithmetic shift, exactly as _mm_mulhi_epi16 gives
// it when both operands fit in 16 bits.
inline int MulHigh(int a, int b) {
    return (a * b) >> 16;
}

// upper in 1/128 shifted down by 4 is in 1/8, and the difference times the 1/4096 weight, high
// half, is also in 1/8. Example: upper 12800, lower 25600 (levels 100 and 200), weight 2048: 800 +
// 400 = 1200, level 150.
inline int MixRows(int upper, int lower, int weight) {
    return (upper >> (kWeightBits - kLevelShift)) + MulHigh(std::int16_t(lower - upper), weight);
}

// A negative level becomes 0 and one above 255 becomes 255, as the vector code's unsigned
// saturating pack does.
inline BYTE Clamp(int level) {
    level = (level + kRound) >> kLevelShift;
    return BYTE(std::clamp(level, 0, 255));
}

// The rows' mixed levels for a pixel, then its colour.
inline void PutPixel(int y, int u, int v, BYTE* out) {
    // Luma times 4 times 19077/65536 is luma times 255/219, still in 1/8. Example: white y = 1880
    // gives 7008, then 2039, and Clamp gives 255. Black y = 128 gives 0.
    const int luma = MulHigh((y - kBlack) << 2, kLumaGain);
    const int cb = (u - kNeutral) << 3;
    const int cr = (v - kNeutral) << 3;
    out[0] = Clamp(luma + MulHigh(cb, kUToBlue));
    // Green takes both chroma terms away from the luma, while red and blue each add one.
    out[1] = Clamp(luma - (MulHigh(cb, kUToGreen) + MulHigh(cr, kVToGreen)));
    out[2] = Clamp(luma + MulHigh(cr, kVToRed));
    out[3] = 0xFF;
}

// The two rows of each plane around a target row, and their weights.
struct RowPair {
    const std::int16_t* lumaUpper;
    const std::int16_t* lumaLower;
    int lumaWeight;
    const std::int16_t* chromaUpper; // U, then V from `chromaCount` on
    const std::int16_t* chromaLower;
    int chromaWeight;
    std::size_t chromaCount;
};

// Draws the pixels the vector code leaves over. Each pair of pixels shares the chroma at index x /
// 2, and V sits chromaCount entries after U in the same rows.
void PutPixels(const RowPair& r, int from, int to, BYTE* out) {
    for (int x = from; x < to; ++x) {
        const std::size_t i = std::size_t(x);
        const std::size_t c = i / 2;
        const int y = MixRows(r.lumaUpper[i], r.lumaLower[i], r.lumaWeight);
        const int u = MixRows(r.chromaUpper[c], r.chromaLower[c], r.chromaWeight);
        const int v = MixRows(r.chromaUpper[r.chromaCount + c], r.chromaLower[r.chromaCount + c], r.chromaWeight);
        PutPixel(y, u, v, out + 4 * i);
    }
}

#if defined(__SSE2__)
// Sixteen pixels at a time from pixel `from` on, the same arithmetic as PutPixel; returns the first
// pixel left over.
int PutBlocks(const RowPair& r, int from, int width, BYTE* out) {
    // The row weights are below 4096, so the casts to 16 bits keep their value.
    const __m128i lumaWeight = _mm_set1_epi16(std::int16_t(r.lumaWeight));
    const __m128i chromaWeight = _mm_set1_epi16(std::int16_t(r.chromaWeight));
    const __m128i black = _mm_set1_epi16(kBlack);
    const __m128i neutral = _mm_set1_epi16(kNeutral);
    const __m128i lumaGain = _mm_set1_epi16(kLumaGain);
    const __m128i vToRed = _mm_set1_epi16(kVToRed);
    const __m128i uToGreen = _mm_set1_epi16(kUToGreen);
    const __m128i vToGreen = _mm_set1_epi16(kVToGreen);
    const __m128i uToBlue = _mm_set1_epi16(kUToBlue);
    const __m128i round = _mm_set1_epi16(kRound);
    const __m128i opaque = _mm_set1_epi8(char(0xFF));
    auto load = [](const std::int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto mix = [](__m128i upper, __m128i lower, __m128i weight) {
        return _mm_add_epi16(_mm_srai_epi16(upper, kWeightBits - kLevelShift),
                             _mm_mulhi_epi16(_mm_sub_epi16(lower, upper), weight));
    };
    auto level = [&](__m128i v) { return _mm_srai_epi16(_mm_add_epi16(v, round), kLevelShift); };
    int x = from;
    // The loop stops before any block that would pass width, and those pixels are left to the code
    // called next.
    for (; x + 16 <= width; x += 16) {
        const std::size_t i = std::size_t(x);
        const std::size_t c = i / 2;
        // Sixteen luma values need only eight chroma values: y0 covers pixels x to x + 7, y1
        // covers x + 8 to x + 15, and u and v cover chroma x/2 to x/2 + 7.
        const __m128i y0 = mix(load(r.lumaUpper + i), load(r.lumaLower + i), lumaWeight);
        const __m128i y1 = mix(load(r.lumaUpper + i + 8), load(r.lumaLower + i + 8), lumaWeight);
        const __m128i u = mix(load(r.chromaUpper + c), load(r.chromaLower + c), chromaWeight);
        const __m128i v =
            mix(load(r.chromaUpper + r.chromaCount + c), load(r.chromaLower + r.chromaCount + c), chromaWeight);
        const __m128i cb = _mm_slli_epi16(_mm_sub_epi16(u, neutral), 3);
        const __m128i cr = _mm_slli_epi16(_mm_sub_epi16(v, neutral), 3);
        const __m128i red = _mm_mulhi_epi16(cr, vToRed);
        const __m128i green = _mm_add_epi16(_mm_mulhi_epi16(cb, uToGreen), _mm_mulhi_epi16(cr, vToGreen));
        const __m128i blue = _mm_mulhi_epi16(cb, uToBlue);
        const __m128i luma0 = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(y0, black), 2), lumaGain);
        const __m128i luma1 = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(y1, black), 2), lumaGain);
        // Each chroma value serves two neighbouring pixels.
        const __m128i r8 = _mm_packus_epi16(level(_mm_add_epi16(luma0, _mm_unpacklo_epi16(red, red))),
                                            level(_mm_add_epi16(luma1, _mm_unpackhi_epi16(red, red))));
        const __m128i g8 = _mm_packus_epi16(level(_mm_sub_epi16(luma0, _mm_unpacklo_epi16(green, green))),
                                            level(_mm_sub_epi16(luma1, _mm_unpackhi_epi16(green, green))));
        const __m128i b8 = _mm_packus_epi16(level(_mm_add_epi16(luma0, _mm_unpacklo_epi16(blue, blue))),
                                            level(_mm_add_epi16(luma1, _mm_unpackhi_epi16(blue, blue))));
        // Interleaves B with G and R with 0xFF into byte pairs, and unpack16 then joins them into
        // 4-byte pixels, four pixels to each store.
        const __m128i bgLow = _mm_unpacklo_epi8(b8, g8);
        const __m128i bgHigh = _mm_unpackhi_epi8(b8, g8);
        const __m128i raLow = _mm_unpacklo_epi8(r8, opaque);
        const __m128i raHigh = _mm_unpackhi_epi8(r8, opaque);
        __m128i* o = reinterpret_cast<__m128i*>(out + 4 * i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    return x;
}
#else
// Without SSE2 no pixel is drawn here, and PutPixels draws from `from` on.
int PutBlocks(const RowPair&, int from, int, BYTE*) {
    return from;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// target("avx2") lets these functions compile without AVX2 for the whole file. They are reached
// only after HasAvx2 reports true.
__attribute__((target("avx2"))) inline __m256i MixRowsWide(__m256i upper, __m256i lower, __m256i weight) {
    return _mm256_add_epi16(_mm256_srai_epi16(upper, kWeightBits - kLevelShift),
                            _mm256_mulhi_epi16(_mm256_sub_epi16(lower, upper), weight));
}

__attribute__((target("avx2"))) inline __m256i LevelWide(__m256i v) {
    return _mm256_srai_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(kRound)), kLevelShift);
}

__attribute__((target("avx2"))) inline __m256i LoadWide(const std::int16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Thirty-two pixels at a time, the same arithmetic as PutPixel; returns the first pixel left over.
// The 256-bit unpacks work within each half, so the chroma is put in the halves' order first and
// the pixels back in the row's order last.
__attribute__((target("avx2"))) int PutBlocksWide(const RowPair& r, int width, BYTE* out) {
    const __m256i lumaWeight = _mm256_set1_epi16(std::int16_t(r.lumaWeight));
    const __m256i chromaWeight = _mm256_set1_epi16(std::int16_t(r.chromaWeight));
    const __m256i black = _mm256_set1_epi16(kBlack);
    const __m256i neutral = _mm256_set1_epi16(kNeutral);
    const __m256i lumaGain = _mm256_set1_epi16(kLumaGain);
    const __m256i opaque = _mm256_set1_epi8(char(0xFF));
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const std::size_t i = std::size_t(x);
        const std::size_t c = i / 2;
        const __m256i y0 = MixRowsWide(LoadWide(r.lumaUpper + i), LoadWide(r.lumaLower + i), lumaWeight);
        const __m256i y1 = MixRowsWide(LoadWide(r.lumaUpper + i + 16), LoadWide(r.lumaLower + i + 16), lumaWeight);
        const __m256i u = MixRowsWide(LoadWide(r.chromaUpper + c), LoadWide(r.chromaLower + c), chromaWeight);
        const __m256i v = MixRowsWide(LoadWide(r.chromaUpper + r.chromaCount + c),
                                      LoadWide(r.chromaLower + r.chromaCount + c), chromaWeight);
        const __m256i cb = _mm256_slli_epi16(_mm256_sub_epi16(u, neutral), 3);
        const __m256i cr = _mm256_slli_epi16(_mm256_sub_epi16(v, neutral), 3);
        // After the 0xD8 permute the sixteen values lie as 0 to 3 and 8 to 11 in the low half and
        // 4 to 7 and 12 to 15 in the high half. unpacklo within each half then doubles chroma 0 to
        // 7 into pixel order 0 to 15 (matching y0), and unpackhi doubles 8 to 15 for pixels 16 to
        // 31 (matching y1).
        const __m256i red = _mm256_permute4x64_epi64(_mm256_mulhi_epi16(cr, _mm256_set1_epi16(kVToRed)), 0xD8);
        const __m256i green =
            _mm256_permute4x64_epi64(_mm256_add_epi16(_mm256_mulhi_epi16(cb, _mm256_set1_epi16(kUToGreen)),
                                                      _mm256_mulhi_epi16(cr, _mm256_set1_epi16(kVToGreen))),
                                     0xD8);
        const __m256i blue = _mm256_permute4x64_epi64(_mm256_mulhi_epi16(cb, _mm256_set1_epi16(kUToBlue)), 0xD8);
        const __m256i luma0 = _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(y0, black), 2), lumaGain);
        const __m256i luma1 = _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(y1, black), 2), lumaGain);
        // The pack works within each half, so r8, g8 and b8 hold pixels 0 to 7 and 16 to 23 in the
        // low half and 8 to 15 and 24 to 31 in the high half.
        const __m256i r8 = _mm256_packus_epi16(LevelWide(_mm256_add_epi16(luma0, _mm256_unpacklo_epi16(red, red))),
                                               LevelWide(_mm256_add_epi16(luma1, _mm256_unpackhi_epi16(red, red))));
        const __m256i g8 = _mm256_packus_epi16(LevelWide(_mm256_sub_epi16(luma0, _mm256_unpacklo_epi16(green, green))),
                                               LevelWide(_mm256_sub_epi16(luma1, _mm256_unpackhi_epi16(green, green))));
        const __m256i b8 = _mm256_packus_epi16(LevelWide(_mm256_add_epi16(luma0, _mm256_unpacklo_epi16(blue, blue))),
                                               LevelWide(_mm256_add_epi16(luma1, _mm256_unpackhi_epi16(blue, blue))));
        const __m256i bgLow = _mm256_unpacklo_epi8(b8, g8);
        const __m256i bgHigh = _mm256_unpackhi_epi8(b8, g8);
        const __m256i raLow = _mm256_unpacklo_epi8(r8, opaque);
        const __m256i raHigh = _mm256_unpackhi_epi8(r8, opaque);
        const __m256i p0 = _mm256_unpacklo_epi16(bgLow, raLow);
        const __m256i p1 = _mm256_unpackhi_epi16(bgLow, raLow);
        const __m256i p2 = _mm256_unpacklo_epi16(bgHigh, raHigh);
        const __m256i p3 = _mm256_unpackhi_epi16(bgHigh, raHigh);
        __m256i* o = reinterpret_cast<__m256i*>(out + 4 * i);
        // p0 and p1 hold pixels 0 to 3 and 4 to 7 in their low halves and 8 to 11 and 12 to 15 in
        // their high halves. Mask 0x20 joins the low halves (pixels 0 to 7) and 0x31 joins the
        // high halves (pixels 8 to 15).
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return x;
}
#else
// Without AVX2 no pixel is drawn here, and the SSE2 code starts at pixel 0.
int PutBlocksWide(const RowPair&, int, BYTE*) {
    return 0;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Eight columns: both samples of each read as a word by one gather, spread into 16-bit pairs and
// weighted by one multiply-add.
__attribute__((target("avx2"))) inline __m256i ScaleEightColumns(const BYTE* row, const int* left,
                                                                 const std::uint32_t* weights) {
    // Bytes 0 and 1 of each 32-bit word into its two 16-bit halves.
    const __m256i spread = _mm256_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1, 0, -1, 1, -1, 4,
                                            -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1);
    // The offsets are byte offsets into the row, so the gather uses scale 1.
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left));
    // Reads four bytes at each left offset, so each column must have at least four bytes of row
    // from its left sample on, which is what wordColumns counts.
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), at, 1);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
    // madd gives left byte times the low weight plus right byte times the high weight, a 32-bit
    // level in 1/128.
    return _mm256_madd_epi16(_mm256_shuffle_epi8(words, spread), w);
}

// Sixteen columns at a time; returns the first column left over.
__attribute__((target("avx2"))) std::size_t ScaleColumnsGathered(const BYTE* row, const int* left,
                                                                 const std::uint32_t* weights, std::size_t count,
                                                                 std::int16_t* out) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // Levels are at most 255 * 128 = 32640, so the saturating pack never clips. It packs
        // within halves, which leaves the columns in the order 0 to 3, 8 to 11, 4 to 7, 12 to 15.
        const __m256i packed = _mm256_packs_epi32(ScaleEightColumns(row, left + i, weights + i),
                                                  ScaleEightColumns(row, left + i + 8, weights + i + 8));
        // 0xD8 swaps the middle quarters back into column order 0 to 15.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}

// The processor is asked once, at the first call, and the static's initialisation is thread-safe
// in C++11.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
std::size_t ScaleColumnsGathered(const BYTE*, const int*, const std::uint32_t*, std::size_t, std::int16_t*) {
    return 0;
}

bool HasAvx2() {
    return false;
}
#endif

} // namespace

void CYuvScaler::Columns::Prepare(std::int64_t first, std::int64_t increment, int sources, int count) {
    left.resize(std::size_t(count));
    step.resize(std::size_t(count));
    weights.resize(std::size_t(count));
    wordColumns = 0;
    for (int x = 0; x < count; ++x) {
        // Columns are placed from the left edge, not centre to centre. For 352 into 704 (increment
        // 0x8000), x = 1 gives column 0 with a right weight of 64.
        const std::int64_t position = first + x * increment;
        const int column = int(position >> 16);
        const std::size_t i = std::size_t(x);
        // At or past the last sample only that sample is used, with full weight in the low half.
        // Step 0 makes the scalar second read hit the same byte, so it stays inside the row.
        if (column >= sources - 1) {
            left[i] = sources - 1;
            step[i] = 0;
            weights[i] = 1u << kWeightBits;
            continue;
        }
        const auto right = std::uint32_t((position & 0xFFFF) >> (16 - kWeightBits));
        left[i] = column;
        step[i] = 1;
        // The low 16 bits hold the left weight and the high 16 bits the right. This is the pairing
        // madd uses in ScaleEightColumns and the split Scale uses.
        weights[i] = ((1u << kWeightBits) - right) | right << 16;
        // Only the unbroken run of columns from column 0 counts. Once a column's four-byte read
        // would pass the row end, later columns (which never lie further left) are left to the
        // scalar loop.
        if (column + 4 <= sources && wordColumns == i) {
            wordColumns = i + 1;
        }
    }
}

// A source row scaled to the target's columns, in 1/128 of a level: the fast bilinear filter's mix.
void CYuvScaler::Columns::Scale(const BYTE* row, std::int16_t* out) const {
    const std::size_t count = left.size();
    // The gather handles wordColumns rounded down to a multiple of 16, and the loop below handles
    // every column after that.
    std::size_t i = HasAvx2() ? ScaleColumnsGathered(row, left.data(), weights.data(), wordColumns, out) : 0;
    for (; i < count; ++i) {
        const int a = row[left[i]];
        const int b = row[left[i] + step[i]];
        out[i] = std::int16_t(a * int(weights[i] & 0xFFFF) + b * int(weights[i] >> 16));
    }
}

void CYuvScaler::PrepareColumns(const Planes& source, int targetWidth) {
    // The caches are keyed only by row index, so rows scaled from the previous call's picture
    // would otherwise be reused for this one.
    m_lumaRows.rowOf[0] = m_lumaRows.rowOf[1] = -1;
    m_chromaRows.rowOf[0] = m_chromaRows.rowOf[1] = -1;
    if (m_fromWidth == source.width && m_fromOdd == source.oddChroma && m_toWidth == targetWidth) {
        return;
    }
    const std::int64_t increment = Increment(source.width, targetWidth);
    m_luma.Prepare(0, increment, source.width, targetWidth);
    // A pair of target pixels takes the chroma at its left pixel's place, half its luma place; after an
    // odd first column that place lies half a chroma sample further on.
    const int odd = source.oddChroma ? 1 : 0;
    // A pair of target pixels k has its left pixel at luma place 2k times increment, so its chroma
    // place is k times increment and the same increment applies. An odd crop start adds half a
    // sample (1 << 15). For a width of 351 with odd chroma there are (351 + 2) / 2 = 176 chroma
    // samples.
    m_chroma.Prepare(std::int64_t(odd) << 15, increment, (source.width + odd + 1) / 2, (targetWidth + 1) / 2);
    m_fromWidth = source.width;
    m_fromOdd = source.oddChroma;
    m_toWidth = targetWidth;
}

const std::int16_t* CYuvScaler::LumaRow(const Planes& source, int y, int keep) {
    RowCache& cache = m_lumaRows;
    for (int slot = 0; slot < 2; ++slot) {
        if (cache.rowOf[slot] == y) {
            return cache.rows[slot].data();
        }
    }
    // Writes to the slot that does not hold `keep`. With keep = -1 and slot 0 empty, slot 1 is
    // taken, which is harmless because only one row is needed.
    const int slot = cache.rowOf[0] == keep ? 1 : 0;
    std::vector<std::int16_t>& out = cache.rows[slot];
    // Only the slot being written is resized, so the row pointer held for `keep` stays valid.
    out.resize(m_luma.left.size());
    m_luma.Scale(source.y + std::ptrdiff_t(y) * source.lumaStride, out.data());
    cache.rowOf[slot] = y;
    return out.data();
}

const std::int16_t* CYuvScaler::ChromaRow(const Planes& source, int y, int keep) {
    RowCache& cache = m_chromaRows;
    for (int slot = 0; slot < 2; ++slot) {
        if (cache.rowOf[slot] == y) {
            return cache.rows[slot].data();
        }
    }
    const int slot = cache.rowOf[0] == keep ? 1 : 0;
    std::vector<std::int16_t>& out = cache.rows[slot];
    const std::size_t count = m_chroma.left.size();
    // U and V share one buffer, U first and V `count` entries on. This is why RowPair's
    // chromaCount is set to the same count.
    out.resize(2 * count);
    const std::ptrdiff_t offset = std::ptrdiff_t(y) * source.chromaStride;
    m_chroma.Scale(source.u + offset, out.data());
    m_chroma.Scale(source.v + offset, out.data() + count);
    cache.rowOf[slot] = y;
    return out.data();
}

bool CYuvScaler::Draw(const Planes& source, const VideoTarget& target) {
    if (source.y == nullptr || source.u == nullptr || source.v == nullptr || source.width <= 0 || source.height <= 0 ||
        target.bits == nullptr || target.width <= 0 || target.height <= 0) {
        return false;
    }
    PrepareColumns(source, target.width);
    // Rounded up, so an odd height keeps its last chroma row.
    const int chromaRows = (source.height + 1) / 2;
    const std::int64_t lumaStep = Increment(source.height, target.height);
    // Chroma rows are placed on their own grid, centre to centre, not derived from the luma row.
    const std::int64_t chromaStep = Increment(chromaRows, target.height);
    for (int y = 0; y < target.height; ++y) {
        const RowPlace luma = PlaceRow(y, lumaStep, source.height);
        const RowPlace chroma = PlaceRow(y, chromaStep, chromaRows);
        RowPair rows{};
        // The upper row is fetched while keeping top + 1 cached, and the lower row while keeping
        // top. Neither call then overwrites the row the other returned, and a row shared with the
        // previous target row is scaled once.
        rows.lumaUpper = LumaRow(source, luma.top, luma.weight != 0 ? luma.top + 1 : -1);
        // With weight 0 the lower pointer is the upper one, so no second row is scaled and the mix
        // reduces to upper >> 4.
        rows.lumaLower = luma.weight != 0 ? LumaRow(source, luma.top + 1, luma.top) : rows.lumaUpper;
        rows.lumaWeight = luma.weight;
        rows.chromaUpper = ChromaRow(source, chroma.top, chroma.weight != 0 ? chroma.top + 1 : -1);
        rows.chromaLower = chroma.weight != 0 ? ChromaRow(source, chroma.top + 1, chroma.top) : rows.chromaUpper;
        rows.chromaWeight = chroma.weight;
        rows.chromaCount = m_chroma.left.size();
        BYTE* out = target.bits + std::ptrdiff_t(y) * target.stride;
        // Each stage starts where the one before stopped: 32-pixel blocks, then 16-pixel blocks,
        // then single pixels up to the target's width, so no pixel beside the target is written.
        const int wide = HasAvx2() ? PutBlocksWide(rows, target.width, out) : 0;
        const int done = PutBlocks(rows, wide, target.width, out);
        PutPixels(rows, done, target.width, out);
    }
    return true;
}
