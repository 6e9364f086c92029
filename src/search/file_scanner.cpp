#include "search/file_scanner.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstring>

#include "search/file_text_utf8.h"
#include "search/text_mode_reader.h"
#include "text/text_encoding.h"

namespace lum {

namespace {
constexpr std::size_t kMinimumRead = std::size_t{64} << 10;
constexpr unsigned kCandidatesBetweenCancelChecks = 1024;
// A whole block read at once can keep a cancelled search waiting on a cold disk for as
// long as the disk needs for megabytes; reads of this size let it stop in between.
constexpr std::size_t kBytesBetweenCancelChecks = std::size_t{1} << 20;

// Counts a candidate down and asks cancelled at every kCandidatesBetweenCancelChecks-th.
bool CancelledNow(unsigned& untilCheck, const FileScanner::CancelFn& cancelled) {
    if (--untilCheck != 0)
        return false;
    untilCheck = kCandidatesBetweenCancelChecks;
    return cancelled();
}
}  // namespace

FileScanner::FileScanner(const LineTest& test, std::size_t blockBytes)
    : m_test(test), m_blockBytes(std::max(blockBytes, 4 * kPieceLength)) {}

void FileScanner::Reserve(std::size_t bytes, std::size_t keep) {
    if (bytes <= m_capacity)
        return;
    auto bigger = std::make_unique_for_overwrite<char[]>(bytes);
    if (keep > 0)
        std::memcpy(bigger.get(), m_buffer.get(), keep);
    m_buffer = std::move(bigger);
    m_capacity = bytes;
}

// Reads until want more bytes of text are in the buffer after have, or the text ends, or
// the search is cancelled (stop is set then).
std::size_t FileScanner::Fill(TextModeReader& reader, std::size_t have, std::size_t want, const CancelFn& cancelled,
                              bool& stop) {
    const std::size_t limit = have + want;
    while (!reader.AtEnd() && limit - have >= 2) {
        have += reader.Read(m_buffer.get() + have, std::min(limit - have, kBytesBetweenCancelChecks));
        if (!reader.AtEnd() && cancelled()) {
            stop = true;
            break;
        }
    }
    return have;
}

// Tests the pieces of the buffer that hold candidates, from candidate position from on.
// Returns the first position that is not yet known to hold no candidate: candidates whose
// piece the buffer does not hold entirely wait for the next block.
std::size_t FileScanner::SearchBlock(std::size_t size, bool atEnd, std::size_t from, const HitFn& onHit,
                                     const CancelFn& cancelled, bool& stop) {
    const LiteralFinder& finder = m_test.Candidates();
    const char* text = m_buffer.get();
    unsigned untilCancelCheck = kCandidatesBetweenCancelChecks;
    for (;;) {
        const std::size_t candidate = finder.Find(text, size, from);
        if (candidate == LiteralFinder::npos || candidate >= size) {
            // Every position up to the last one a whole match fits after was looked at.
            const std::size_t length = finder.Length();
            return size >= length ? std::min(size, std::max(from, size - length + 1)) : from;
        }
        if (!atEnd && candidate + kPieceLength > size)
            return candidate;
        if (CancelledNow(untilCancelCheck, cancelled)) {
            stop = true;
            return size;
        }
        m_cursor.AdvanceTo(candidate);
        const std::size_t start = m_cursor.Start();
        const std::size_t end = m_cursor.End();
        // A candidate that runs past its piece is cut by the piece's end and does not count.
        if (candidate + finder.Length() <= end) {
            const std::string_view piece(text + start, end - start);
            if (m_test.CandidateDecides() || m_test.Passes(piece, ReadsAsUtf8()))
                onHit(m_cursor.Line(), piece);
        }
        m_cursor.MoveTo(end);
        from = end;
    }
}

// A Perl pattern's next candidate at or after from: where a match over whole lines starts,
// or from itself where that search cannot be trusted to find every line: at a piece that
// does not begin a line, after such a search ran away, and for a pattern that allows none.
// The search stops before the block's last line feed unless the text ends in the block.
std::size_t FileScanner::PerlCandidate(std::size_t size, bool atEnd, std::size_t from, bool utf8) {
    const char* text = m_buffer.get();
    const bool lineStart = from == 0 ? m_blockStartsLine : text[from - 1] == '\n';
    PerlMatcher* block = m_blockScanFailed ? nullptr : m_test.BlockMatcher(utf8);
    if (block == nullptr || !lineStart || from >= size)
        return from;
    std::size_t limit = size;
    if (!atEnd) {
        const void* lastLineFeed = ::memrchr(text + from, '\n', size - from);
        if (lastLineFeed == nullptr)
            return from;
        limit = static_cast<std::size_t>(static_cast<const char*>(lastLineFeed) - text) + 1;
    }
    switch (block->Find(std::string_view(text, limit), from)) {
    case MatchStatus::Match: return block->Start();
    case MatchStatus::NoMatch: return limit;
    case MatchStatus::Runaway: break;
    }
    m_blockScanFailed = true;
    return from;
}

// Tests the cursor's piece and moves past it; false (stop set) when its match ran away.
bool FileScanner::TestPiece(const HitFn& onHit, bool utf8, bool& stop) {
    const std::size_t start = m_cursor.Start(), end = m_cursor.End();
    const std::string_view piece(m_buffer.get() + start, end - start);
    if (m_test.Passes(piece, utf8)) {
        onHit(m_cursor.Line(), piece);
    } else if (m_test.RanAway()) {
        m_runawayLine = m_cursor.Line();
        stop = true;
        return false;
    }
    m_cursor.MoveTo(end);
    return true;
}

// SearchBlock for a Perl pattern: every candidate's piece is tested, and so is every piece
// of a long line on the way to one.
std::size_t FileScanner::SearchBlockPerl(std::size_t size, bool atEnd, std::size_t from, const HitFn& onHit,
                                         const CancelFn& cancelled, bool& stop) {
    const bool utf8 = ReadsAsUtf8();
    unsigned untilCancelCheck = kCandidatesBetweenCancelChecks;
    for (;;) {
        const std::size_t candidate = PerlCandidate(size, atEnd, from, utf8);
        // On the way the cursor stops at the pieces a long line was cut into.
        m_cursor.AdvanceTo(candidate, true);
        const std::size_t end = m_cursor.End();
        if (end == PieceCursor::npos)
            return m_cursor.Start();
        const bool cutOnTheWay = end <= candidate && m_cursor.Start() < candidate;
        if (!cutOnTheWay && candidate >= size)
            return size;
        if (!cutOnTheWay && !atEnd && candidate + kPieceLength > size)
            return candidate;
        if (CancelledNow(untilCancelCheck, cancelled)) {
            stop = true;
            return size;
        }
        if (!TestPiece(onHit, utf8, stop))
            return size;
        from = m_cursor.Start();
    }
}

// Whether the file reads as UTF-8, as the document loader decides it; only found out when
// it can change the line test.
bool FileScanner::ReadsAsUtf8() {
    if (!m_test.DependsOnEncoding())
        return false;
    if (!m_encodingKnown) {
        m_encodingKnown = true;
        if (const auto& forced = m_test.ForcedEncoding())
            m_utf8 = *forced == TextEncoding::Utf8;
        else if (m_wholeTextKnown)
            m_utf8 = DetectEncoding(m_wholeText, std::nullopt, TextEncoding::Ansi) == TextEncoding::Utf8;
        else
            m_utf8 = FileTextIsUtf8(m_fd, m_readLimit);
    }
    return m_utf8;
}

bool FileScanner::Scan(int fd, const HitFn& onHit, const CancelFn& cancelled, std::size_t size) {
    struct stat st {};
    if (size == kUnknownSize && ::fstat(fd, &st) == 0 && st.st_size >= 0)
        size = static_cast<std::size_t>(st.st_size);
    std::size_t firstRead = m_blockBytes;
    m_readLimit = TextModeReader::kNoLimit;
    if (size != kUnknownSize) {
        firstRead = std::clamp(size + 2, kMinimumRead, m_blockBytes);
        m_readLimit = size + kBytesPastSize;
    }
    TextModeReader reader(fd, m_readLimit);
    m_cursor.Reset();
    m_fd = fd;
    m_encodingKnown = false;
    m_utf8 = false;
    m_wholeTextKnown = false;
    m_blockStartsLine = true;
    m_blockScanFailed = false;
    m_runawayLine = 0;
    std::size_t have = 0, from = 0;
    std::size_t want = firstRead;
    for (bool firstBlock = true;; firstBlock = false) {
        Reserve(have + want, have);
        bool stop = false;
        have = Fill(reader, have, want, cancelled, stop);
        if (stop)
            return false;
        const bool atEnd = reader.AtEnd();
        m_cursor.Attach(m_buffer.get(), have, atEnd);
        if (firstBlock && atEnd) {
            m_wholeText = std::string_view(m_buffer.get(), have);
            m_wholeTextKnown = true;
        }
        const std::size_t next = m_test.IsPerl() ? SearchBlockPerl(have, atEnd, from, onHit, cancelled, stop)
                                                 : SearchBlock(have, atEnd, from, onHit, cancelled, stop);
        if (stop)
            return false;
        if (atEnd)
            return true;
        if (cancelled())
            return false;
        // Keep the text from the piece that holds the first unsearched position.
        m_cursor.AdvanceTo(next);
        const std::size_t keep = m_cursor.Start();
        if (keep > 0)
            m_blockStartsLine = m_buffer[keep - 1] == '\n';
        std::memmove(m_buffer.get(), m_buffer.get() + keep, have - keep);
        have -= keep;
        m_cursor.Rebase(keep);
        from = next - keep;
        want = m_blockBytes;
    }
}

}  // namespace lum
