/*
 * Searches in two stages: a cheap filter checks two chosen bytes of the needle at many positions,
 * and MatchesAt compares in full the positions that pass. ChooseProbes runs once, in the
 * constructor, and settles which path Find takes: no scan for an impossible needle, a plain loop
 * when no place suits, memchr for one exact byte, the filter otherwise. The filter may let false
 * positions through but drops no true one, so the choice of probes affects speed and not the
 * result.
 */
#include "search/literal_finder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define LUM_X86_SIMD 1
#endif

namespace lum {
namespace {

// A rough frequency of each byte in source code and prose, from 0 (rare) up; the finder
// probes the needle where its bytes are rarest, so that the wide scan stops seldom.
constexpr std::array<std::uint8_t, 256> MakeByteFrequency() {
    // Later assignments overwrite earlier ones, so the broad ranges come first: 'e' gets 30, then
    // 90, then 160. Bytes given no value, such as those from 0x7F up, stay 0 and count as rarest.
    std::array<std::uint8_t, 256> f{};
    for (unsigned c = 0x20; c < 0x7F; ++c)
        f[c] = 30;
    for (unsigned c = 'a'; c <= 'z'; ++c)
        f[c] = 90;
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        f[c] = 25;
    for (unsigned c = '0'; c <= '9'; ++c)
        f[c] = 40;
    for (const char* p = "etaoinsrlcdu"; *p; ++p)
        f[static_cast<unsigned char>(*p)] = 160;
    for (const char* p = "pmhfgby"; *p; ++p)
        f[static_cast<unsigned char>(*p)] = 110;
    for (const char* p = "qjzxQJZXKV"; *p; ++p)
        f[static_cast<unsigned char>(*p)] = 8;
    for (const char* p = "();,.=*_\"/"; *p; ++p)
        f[static_cast<unsigned char>(*p)] = 70;
    f[' '] = 255;
    f['\n'] = 150;
    f['\t'] = 120;
    return f;
}

constexpr std::array<std::uint8_t, 256> kByteFrequency = MakeByteFrequency();

// The probe filter: where the two probe places of the needle hold one of their bytes.
struct Probes {
    std::size_t offset[2];
    std::uint8_t m_bytes[2][2];

    bool Pass(const unsigned char* p) const {
        const unsigned char x = p[offset[0]], y = p[offset[1]];
        return (x == m_bytes[0][0] || x == m_bytes[0][1]) && (y == m_bytes[1][0] || y == m_bytes[1][1]);
    }
};

// The first candidate in [i, last] that passes the probes, or LiteralFinder::npos. The
// wide versions test 16 or 32 candidates at once while a whole block of them is left.
std::size_t NextProbeHitScalar(const unsigned char* text, std::size_t i, std::size_t last, const Probes& probes) {
    for (; i <= last; ++i)
        if (probes.Pass(text + i))
            return i;
    return LiteralFinder::npos;
}

using NextProbeHitFn = std::size_t (*)(const unsigned char*, std::size_t, std::size_t, const Probes&);

#if LUM_X86_SIMD

std::size_t NextProbeHitSse2(const unsigned char* text, std::size_t i, std::size_t last, const Probes& probes) {
    const __m128i a0 = _mm_set1_epi8(static_cast<char>(probes.m_bytes[0][0]));
    const __m128i a1 = _mm_set1_epi8(static_cast<char>(probes.m_bytes[0][1]));
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(probes.m_bytes[1][0]));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(probes.m_bytes[1][1]));
    // The test leaves 16 valid candidates, and as a probe offset is below the needle's length,
    // both loads end inside the text. With 20 bytes and a needle of 3, last is 17: one block
    // covers 0 to 15, and 16 and 17 go to the scalar loop. i <= last comes first because the
    // unsigned difference would wrap.
    for (; i <= last && last - i >= 15; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + probes.offset[0]));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + probes.offset[1]));
        const __m128i hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a0), _mm_cmpeq_epi8(x, a1)),
                                          _mm_or_si128(_mm_cmpeq_epi8(y, b0), _mm_cmpeq_epi8(y, b1)));
        // Bit k of the mask stands for candidate i + k, so the lowest set bit is the first hit:
        // 0x28 has bits 3 and 5 and gives i + 3.
        if (const int mask = _mm_movemask_epi8(hit))
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return NextProbeHitScalar(text, i, last, probes);
}

// The attribute allows AVX2 instructions in this function alone, so it may run only after the
// processor check in BestNextProbeHit.
__attribute__((target("avx2"))) std::size_t NextProbeHitAvx2(const unsigned char* text, std::size_t i, std::size_t last,
                                                             const Probes& probes) {
    const __m256i a0 = _mm256_set1_epi8(static_cast<char>(probes.m_bytes[0][0]));
    const __m256i a1 = _mm256_set1_epi8(static_cast<char>(probes.m_bytes[0][1]));
    const __m256i b0 = _mm256_set1_epi8(static_cast<char>(probes.m_bytes[1][0]));
    const __m256i b1 = _mm256_set1_epi8(static_cast<char>(probes.m_bytes[1][1]));
    for (; i <= last && last - i >= 31; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + probes.offset[0]));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + probes.offset[1]));
        const __m256i hit = _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, a0), _mm256_cmpeq_epi8(x, a1)),
                                             _mm256_or_si256(_mm256_cmpeq_epi8(y, b0), _mm256_cmpeq_epi8(y, b1)));
        if (const int mask = _mm256_movemask_epi8(hit))
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    // Fewer than 32 candidates are left, which may still fill one 16-byte block.
    return NextProbeHitSse2(text, i, last, probes);
}

NextProbeHitFn BestNextProbeHit() {
    static const NextProbeHitFn best = __builtin_cpu_supports("avx2") ? NextProbeHitAvx2 : NextProbeHitSse2;
    return best;
}

#else

NextProbeHitFn BestNextProbeHit() { return NextProbeHitScalar; }

#endif

}  // namespace

LiteralFinder::LiteralFinder() : m_fold(kNoFold) {}

LiteralFinder::LiteralFinder(std::string_view needle, const FoldTable& fold)
    : m_needle(needle), m_fold(fold), m_exact(fold == kNoFold) {
    ChooseProbes();
}

void LiteralFinder::ChooseProbes() {
    // For every place of the needle: how many bytes fold to its byte and how common they are.
    struct Place {
        std::size_t index;
        unsigned score;
    };
    std::vector<Place> places;
    for (std::size_t j = 0; j < m_needle.size(); ++j) {
        unsigned count = 0, score = 0;
        for (unsigned c = 0; c < 256; ++c) {
            if (m_fold[c] == static_cast<std::uint8_t>(m_needle[j])) {
                ++count;
                score += kByteFrequency[c];
            }
        }
        // The folded text can never hold this byte, as with a needle 'A' under a table that turns
        // 'A' into 'a' and nothing into 'A'. Find then answers npos without scanning.
        if (count == 0) {
            m_impossible = true;
            return;
        }
        // m_probeBytes has room for two bytes a place, so a place with more cannot be a probe.
        if (count <= 2)
            places.push_back(Place{j, score});
    }
    if (places.empty())
        return;  // no place suits the wide scan: scalar search only
    // Rarest first; equal scores keep needle order. For an exact "text" the order is x (8), then
    // t, e, t (160 each), so the probes become places 2 and 0.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.score < b.score; });
    m_probe[0] = m_probe[1] = places[0].index;
    // The second probe prefers a different byte, since a run of one repeated character would pass
    // two equal probes again and again.
    for (const Place& place : places) {
        if (m_needle[place.index] != m_needle[m_probe[0]]) {
            m_probe[1] = place.index;
            break;
        }
    }
    // All places hold the same byte: take the last, so "====" is probed at 0 and 3. With a single
    // place both probes coincide, and the filter tests it twice.
    if (m_probe[1] == m_probe[0] && places.size() > 1)
        m_probe[1] = places.back().index;
    for (int k = 0; k < 2; ++k) {
        int n = 0;
        for (unsigned c = 0; c < 256; ++c)
            if (m_fold[c] == static_cast<std::uint8_t>(m_needle[m_probe[k]]))
                m_probeBytes[k][n++] = static_cast<std::uint8_t>(c);
        // Repeating the byte lets the filter always compare against two without a special case.
        if (n == 1)
            m_probeBytes[k][1] = m_probeBytes[k][0];
    }
    m_wideScan = true;
}

bool LiteralFinder::MatchesAt(const unsigned char* p) const {
    if (m_exact)
        return std::memcmp(p, m_needle.data(), m_needle.size()) == 0;
    for (std::size_t j = 0; j < m_needle.size(); ++j)
        if (m_fold[p[j]] != static_cast<std::uint8_t>(m_needle[j]))
            return false;
    return true;
}

std::size_t LiteralFinder::FindByMemchr(const unsigned char* text, std::size_t i, std::size_t last) const {
    // With an exact single probe memchr is the fastest scan there is.
    const std::size_t probe = m_probe[0];
    const int want = static_cast<unsigned char>(m_needle[probe]);
    while (i <= last) {
        // The range starts at the probe's place in candidate i and ends at its place in candidate
        // last, so a hit always leaves room for the whole needle.
        const void* hit = std::memchr(text + i + probe, want, last - i + 1);
        if (!hit)
            return npos;
        i = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text) - probe;
        if (MatchesAt(text + i))
            return i;
        ++i;
    }
    return npos;
}

std::size_t LiteralFinder::Find(const char* text, std::size_t size, std::size_t from) const {
    const std::size_t n = m_needle.size();
    // n > size is tested before size - n, which would wrap. With size 10 and a needle of 4, from 6
    // is still searched and from 7 is not.
    if (m_impossible || n > size || from > size - n)
        return npos;
    // An empty needle matches even at the end of the text, where from equals size.
    if (n == 0)
        return from;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t last = size - n;  // the last candidate position
    if (!m_wideScan) {
        for (std::size_t i = from; i <= last; ++i)
            if (MatchesAt(bytes + i))
                return i;
        return npos;
    }
    if (m_exact && n == 1)
        return FindByMemchr(bytes, from, last);
    const Probes probes{{m_probe[0], m_probe[1]},
                        {{m_probeBytes[0][0], m_probeBytes[0][1]}, {m_probeBytes[1][0], m_probeBytes[1][1]}}};
    const NextProbeHitFn next = BestNextProbeHit();
    for (std::size_t i = from; i <= last;) {
        const std::size_t at = next(bytes, i, last, probes);
        if (at == npos)
            return npos;
        if (MatchesAt(bytes + at))
            return at;
        // Moves on by one position only, as a true match may overlap the rejected one.
        i = at + 1;
    }
    return npos;
}

}  // namespace lum
