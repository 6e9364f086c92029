/*
 * Counts CR LF and lone LF line ends chunk by chunk, then works out which line feeds of the
 * finished text had the less common kind. Chunks must come in text order, and after AddChunk
 * returns true AddMixedChunk has to run before the next AddChunk: m_mixed holds one waiting run,
 * and Finish relies on the order of m_runs for ascending marks.
 */
#include "text/line_end_census.h"

#include <cstring>

namespace lum {
namespace {

// Calls visit(p) for the position of every line feed in text[from, to).
template <class Visit>
void ForEachLineFeed(const char* text, TextPos from, TextPos to, Visit&& visit) {
    for (TextPos p = from; p < to;) {
        const void* lf = std::memchr(text + p, '\n', static_cast<std::size_t>(to - p));
        if (lf == nullptr)
            return;
        p = static_cast<TextPos>(static_cast<const char*>(lf) - text);
        visit(p++);
    }
}

}  // namespace

bool LineEndCensus::AddChunk(TextPos from, TextPos to, std::int64_t lineFeeds, std::int64_t crlfs) {
    m_count[kCrLf] += crlfs;
    m_count[kLf] += lineFeeds - crlfs;
    if (lineFeeds == 0)
        return false;
    if (crlfs != 0 && crlfs != lineFeeds) {
        m_mixedCount[kCrLf] = crlfs;
        m_mixedCount[kLf] = lineFeeds - crlfs;
        // The kind with fewer line ends is listed, CR LF on a tie. The range in m_listed starts
        // out empty; AddMixedChunk fills it.
        m_mixed = {from, to, kBoth, crlfs <= lineFeeds - crlfs ? kCrLf : kLf, m_listed.size(), m_listed.size()};
        return true;
    }
    const Kind kind = crlfs == 0 ? kLf : kCrLf;
    if (!m_runs.empty() && m_runs.back().kind == kind && m_runs.back().to >= from)
        m_runs.back().to = to;
    else
        m_runs.push_back({from, to, kind, kind, 0, 0});
    return false;
}

bool LineEndCensus::AddMixedChunk(std::string_view raw, TextPos start, bool crBefore) {
    std::int64_t found[2] = {0, 0};
    std::int64_t dropped = 0;
    const char* bytes = raw.data();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const void* lf = std::memchr(bytes + i, '\n', raw.size() - i);
        if (lf == nullptr)
            break;
        i = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes);
        // A line feed in the chunk's first byte has its CR in the chunk before, so only crBefore
        // can tell its kind.
        const bool crlf = i > 0 ? bytes[i - 1] == '\r' : crBefore;
        // With start 100 and the bytes a CR LF b LF, the line feeds at 2 and 4 both move back by
        // 1, to 101 and 103.
        dropped += crlf;
        ++found[crlf];
        // Every CR dropped so far (this line end's own included) moved the line feed back.
        if (crlf == (m_mixed.listedKind == kCrLf))
            m_listed.push_back(start + static_cast<TextPos>(static_cast<std::int64_t>(i) - dropped));
    }
    m_mixed.last = m_listed.size();
    m_runs.push_back(m_mixed);
    return found[kLf] == m_mixedCount[kLf] && found[kCrLf] == m_mixedCount[kCrLf];
}

FileLineEnds LineEndCensus::Finish(const char* text) {
    FileLineEnds ends;
    ends.crlf = m_count[kCrLf] > 0 && m_count[kCrLf] >= m_count[kLf];
    if (m_count[kLf] == 0 || m_count[kCrLf] == 0)
        return ends;
    const Kind other = ends.crlf ? kLf : kCrLf;
    std::vector<TextPos>& marks = ends.others;
    marks.reserve(static_cast<std::size_t>(m_count[other]));
    for (const Run& run : m_runs) {
        if (run.kind == other) {
            ForEachLineFeed(text, run.from, run.to, [&](TextPos p) { marks.push_back(p); });
        } else if (run.kind == kBoth && run.listedKind == other) {
            marks.insert(marks.end(), m_listed.begin() + static_cast<std::ptrdiff_t>(run.first),
                         m_listed.begin() + static_cast<std::ptrdiff_t>(run.last));
        } else if (run.kind == kBoth) {
            // The chunk listed the usual kind: the others are the line feeds it did not list.
            std::size_t listed = run.first;
            // Both sequences ascend, so one index pairs them: with line feeds at 101, 103 and 105
            // and only 103 listed, 101 and 105 become marks.
            ForEachLineFeed(text, run.from, run.to, [&](TextPos p) {
                if (listed < run.last && m_listed[listed] == p)
                    ++listed;
                else
                    marks.push_back(p);
            });
        }
    }
    return ends;
}

}  // namespace lum
