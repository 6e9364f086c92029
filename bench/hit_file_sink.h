#pragma once
// A find in files sink for the benchmarks: writes every hit line to a file, as grep and
// ripgrep write theirs, and counts them.

#include <cstdio>
#include <string>

#include "search/file_search.h"

namespace lum::bench {

class CHitFileSink final : public IFileSearchSink {
public:
    explicit CHitFileSink(const std::string& path) : m_out(std::fopen(path.c_str(), "wb")) {
        std::setvbuf(m_out, nullptr, _IOFBF, 1 << 16);
    }
    ~CHitFileSink() override { std::fclose(m_out); }
    CHitFileSink(const CHitFileSink&) = delete;
    CHitFileSink& operator=(const CHitFileSink&) = delete;

    void OnHit(const FileSearchHit& hit) override {
        m_line = FormatHitLine(hit);
        std::fwrite(m_line.data(), 1, m_line.size(), m_out);
        ++m_hits;
    }
    long Hits() const { return m_hits; }

private:
    FILE* m_out;
    std::string m_line;
    long m_hits = 0;
};

}  // namespace lum::bench
