#include "search/line_pieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define LUM_X86_SIMD 1
#endif

namespace lum {
namespace {

// Bit k of a line-feed mask is set when p[k] is a line feed, for k in [0, 64).
using LineFeedMaskFn = std::uint64_t (*)(const char*);

#if LUM_X86_SIMD

std::uint64_t LineFeedMaskSse2(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        // A line feed at p[20] is bit 4 of block 1 and moves up by 16 to bit 20.
        mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)))} << (16 * k);
    }
    return mask;
}

__attribute__((target("avx2"))) std::uint64_t LineFeedMaskAvx2(const char* p) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    // A match in byte 31 makes the int negative; the unsigned cast keeps its sign from filling the
    // upper half when widened.
    const auto maskLo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf)));
    const auto maskHi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf)));
    return std::uint64_t{maskLo} | (std::uint64_t{maskHi} << 32);
}

LineFeedMaskFn BestLineFeedMask() {
    // The AVX2 function may run only on a processor that has it; the static makes the test once.
    static const LineFeedMaskFn best = __builtin_cpu_supports("avx2") ? LineFeedMaskAvx2 : LineFeedMaskSse2;
    return best;
}

#else

std::uint64_t LineFeedMaskPortable(const char* p) {
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; ++k)
        mask |= std::uint64_t{p[k] == '\n'} << k;
    return mask;
}

LineFeedMaskFn BestLineFeedMask() { return LineFeedMaskPortable; }

#endif

}  // namespace

std::size_t PieceCursor::End() const {
    const std::size_t available = m_size - m_start;
    const std::size_t limit = std::min(available, kPieceLength);
    if (const void* lf = std::memchr(m_text + m_start, '\n', limit))
        return static_cast<std::size_t>(static_cast<const char*>(lf) - m_text) + 1;
    if (available >= kPieceLength)
        return m_start + kPieceLength;
    return m_atEnd ? m_size : npos;
}

namespace {

// Where a run of short lines starting at start ends (no further than target), and how many
// line feeds it holds.
struct ShortLines {
    std::size_t end;
    long lines;
};

// The loop of SkipShortLines, built twice: for processors with the popcnt instruction and
// without, where the compiler calls a routine for every count instead.
[[gnu::always_inline]] inline ShortLines CountShortLines(const char* text, std::size_t start, std::size_t target,
                                                         LineFeedMaskFn lineFeedMask) {
    std::size_t pieceStart = start;
    long lines = 0;
    for (std::size_t pos = start; pos + 64 <= target; pos += 64) {
        const std::uint64_t mask = lineFeedMask(text + pos);
        if (mask == 0) {
            if (pos + 64 - pieceStart >= kPieceLength)
                break;
            continue;
        }
        const std::size_t first = pos + static_cast<std::size_t>(__builtin_ctzll(mask));
        if (first - pieceStart + 1 > kPieceLength)
            break;
        lines += __builtin_popcountll(mask);
        pieceStart = pos + 64 - static_cast<std::size_t>(__builtin_clzll(mask));
    }
    return {pieceStart, lines};
}

using CountShortLinesFn = ShortLines (*)(const char*, std::size_t, std::size_t, LineFeedMaskFn);

ShortLines CountShortLinesPortable(const char* text, std::size_t start, std::size_t target, LineFeedMaskFn mask) {
    return CountShortLines(text, start, target, mask);
}

#if LUM_X86_SIMD

__attribute__((target("popcnt"))) ShortLines CountShortLinesPopcnt(const char* text, std::size_t start,
                                                                   std::size_t target, LineFeedMaskFn mask) {
    return CountShortLines(text, start, target, mask);
}

CountShortLinesFn BestCountShortLines() {
    static const CountShortLinesFn best =
        __builtin_cpu_supports("popcnt") ? CountShortLinesPopcnt : CountShortLinesPortable;
    return best;
}

#else

CountShortLinesFn BestCountShortLines() { return CountShortLinesPortable; }

#endif

}  // namespace

// Where every line is shorter than a piece, pieces are lines, and counting line feeds 64
// bytes at a time counts pieces. Stops before the first line of a piece's length or more,
// which the exact steps of AdvanceTo then cut into pieces.
void PieceCursor::SkipShortLines(std::size_t target) {
    const ShortLines run = BestCountShortLines()(m_text, m_start, target, BestLineFeedMask());
    m_start = run.end;
    m_line += run.lines;
}

void PieceCursor::AdvanceTo(std::size_t target, bool stopAtCut) {
    target = std::min(target, m_size);
    while (m_start < target) {
        if (target - m_start >= 128)
            SkipShortLines(target);
        const std::size_t end = End();
        if (end == npos || end > target || end == m_start)
            return;
        if (stopAtCut && m_text[end - 1] != '\n')
            return;
        MoveTo(end);
    }
}

}  // namespace lum
