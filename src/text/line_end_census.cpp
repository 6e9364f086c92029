#include "text/line_end_census.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lum {

bool LineEndCensus::AddChunk(TextPos from, TextPos to, std::int64_t lineFeeds, std::int64_t crlfs) {
    m_count[kCrLf] += crlfs;
    m_count[kLf] += lineFeeds - crlfs;
    if (lineFeeds == 0)
        return false;
    if (crlfs != 0 && crlfs != lineFeeds) {
        m_expected[kCrLf] = crlfs;
        m_expected[kLf] = lineFeeds - crlfs;
        return true;
    }
    const Kind kind = crlfs == 0 ? kLf : kCrLf;
    if (!m_runs.empty() && m_runs.back().kind == kind && m_runs.back().to >= from)
        m_runs.back().to = to;
    else
        m_runs.push_back({from, to, kind});
    return false;
}

bool LineEndCensus::AddMixedChunk(std::string_view raw, TextPos start, bool crBefore) {
    std::int64_t found[2] = {0, 0};
    std::int64_t dropped = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\n')
            continue;
        const bool crlf = i > 0 ? raw[i - 1] == '\r' : crBefore;
        dropped += crlf;
        // Every CR dropped so far (this line end's own included) moved the line feed back.
        m_mixed[crlf].push_back(start + static_cast<TextPos>(static_cast<std::int64_t>(i) - dropped));
        ++found[crlf];
    }
    return found[kLf] == m_expected[kLf] && found[kCrLf] == m_expected[kCrLf];
}

FileLineEnds LineEndCensus::Finish(const char* text) {
    FileLineEnds ends;
    ends.crlf = m_count[kCrLf] > 0 && m_count[kCrLf] >= m_count[kLf];
    if (m_count[kLf] == 0 || m_count[kCrLf] == 0)
        return ends;
    const Kind other = ends.crlf ? kLf : kCrLf;
    std::vector<TextPos> inRuns;
    for (const Run& run : m_runs) {
        if (run.kind != other)
            continue;
        for (TextPos p = run.from; p < run.to;) {
            const void* lf = std::memchr(text + p, '\n', static_cast<std::size_t>(run.to - p));
            if (lf == nullptr)
                break;
            p = static_cast<TextPos>(static_cast<const char*>(lf) - text);
            inRuns.push_back(p++);
        }
    }
    ends.others.reserve(inRuns.size() + m_mixed[other].size());
    std::merge(inRuns.begin(), inRuns.end(), m_mixed[other].begin(), m_mixed[other].end(),
               std::back_inserter(ends.others));
    return ends;
}

}  // namespace lum
