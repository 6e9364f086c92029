/*
 * Holds a text as one block with a movable gap: the bytes before the gap, the zero-filled gap, the
 * rest of the text and a closing zero. Loading runs BeginLoad, GrowLoad where needed, then
 * EndLoad. An edit brings the gap to its position, changes the bytes there, updates length,
 * line-break count and slash-star flag, and reports itself through NoteEdit. Positions count text
 * bytes and leave the gap out, so readers go through Offset or take the runs on either side of the
 * gap. The column lookups share m_columnMarks, which NoteEdit tells of every edit.
 */
#include "text/text_buffer.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "base/lum_assert.h"
#include "settings/options.h"
#include "text/byte_shift.h"

namespace lum {
namespace {

// Columns start at 1. With a tab length of 4, columns 1 and 3 both lead to 5, and column 5 leads
// to 9. The tab length must be above 0, as it divides.
std::int64_t NextTabColumn(std::int64_t column, int tab) { return column + tab - ((column - 1) % tab); }

// A tab is one byte but can take many columns, so a long line can pass the 32-bit range. Columns
// are summed in 64 bits and capped only when handed out.
std::int32_t ClampColumn(std::int64_t column) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(column, std::numeric_limits<std::int32_t>::max()));
}

bool IsBlankByte(unsigned char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

unsigned char PartnerOf(unsigned char bracket) {
    switch (bracket) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return 0;
    }
}

// A large fresh block is filled at once: huge pages cut the page faults of filling it
// by a factor of 512. Only whole pages inside the block are advised.
void AdviseHugePages(char* block, std::size_t size) {
    constexpr std::size_t kHuge = 2 * 1024 * 1024;
    // A block of 4 MiB holds at least one aligned 2 MiB page wherever it starts; a much smaller
    // one may hold none.
    if (size < 2 * kHuge)
        return;
    const std::size_t page = 4096;
    // madvise wants a page-aligned start. A block 100 bytes into a page skips 3996 bytes; for an
    // aligned block the outer modulo turns 4096 into 0.
    const std::size_t skip = (page - reinterpret_cast<std::uintptr_t>(block) % page) % page;
    ::madvise(block + skip, (size - skip) & ~(page - 1), MADV_HUGEPAGE);
}

}  // namespace

int TextBuffer::TabLength() const { return m_tabLength > 0 ? m_tabLength : lum::TabLength(); }

std::size_t CountByte(const char* data, std::size_t size, unsigned char ch) {
    // 16 byte lanes compared at once; the lane counters are flushed before they can wrap.
    typedef unsigned char Lanes __attribute__((vector_size(16)));
    std::size_t total = 0;
    std::size_t i = 0;
    Lanes needle;
    for (int k = 0; k < 16; ++k)
        needle[k] = ch;
    while (size - i >= 16) {
        Lanes counts = {};
        // A byte lane gains at most 1 per block, so 255 blocks are the most it can count before
        // wrapping.
        std::size_t blocks = std::min<std::size_t>((size - i) / 16, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            Lanes v;
            std::memcpy(&v, data + i, 16);
            // A matching lane compares as all ones, which is -1, so subtracting it adds 1.
            counts -= reinterpret_cast<Lanes>(v == needle);
        }
        for (int k = 0; k < 16; ++k)
            total += counts[k];
    }
    for (; i < size; ++i)
        total += static_cast<unsigned char>(data[i]) == ch;
    return total;
}

TextBuffer::TextBuffer() { Reset(); }

TextBuffer::~TextBuffer() { std::free(m_block); }

void TextBuffer::NoteEdit(TextPos pos, std::int32_t removed, std::int32_t inserted) {
    if (removed == 0 && inserted == 0)
        return;
    // Edit number n lives in slot n % kKeptEdits, so once the slots are full a new edit overwrites
    // the oldest.
    m_edits[m_editCount % kKeptEdits] = {pos, removed, inserted};
    ++m_editCount;
    m_columnMarks.Follow({pos, removed, inserted});
}

std::optional<TextBuffer::Edit> TextBuffer::EditAt(std::uint64_t n) const {
    // Testing n against the count first keeps the unsigned subtraction from wrapping. After
    // kKeptEdits + 2 edits, numbers 0 and 1 are overwritten and 2 is the oldest still to be had.
    if (n >= m_editCount || m_editCount - n > kKeptEdits)
        return std::nullopt;
    return m_edits[n % kKeptEdits];
}

void TextBuffer::Reset() {
    // Reported while m_length still holds the old length, so that the edit covers the whole text.
    NoteEdit(0, m_length, 0);
    std::free(m_block);
    m_block = static_cast<char*>(std::calloc(kMinBlock, 1));
    if (m_block == nullptr)
        throw std::bad_alloc();
    m_blockSize = kMinBlock;
    m_length = m_gapPos = m_gapSize = m_lineBreaks = 0;
    m_maySlashStar = false;
}

namespace {

// Whether bytes holds "/" followed by "*"; looks only at the stars, which C text has
// fewer of than slashes.
bool HoldsSlashStar(const char* bytes, std::size_t size) {
    for (std::size_t from = 1; from < size;) {
        const void* star = std::memchr(bytes + from, '*', size - from);
        if (star == nullptr)
            return false;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(star) - bytes);
        if (bytes[at - 1] == '/')
            return true;
        from = at + 1;
    }
    return false;
}

// Writing either character raises m_maySlashStar without a look at its neighbours. The flag may
// thus be true for a text without the pair, but must not be false for one that holds it. Reset and
// EndLoad set it afresh.
bool IsSlashOrStar(unsigned char ch) { return ch == '/' || ch == '*'; }

}  // namespace

// The text must not point into this buffer, because BeginLoad frees the old block before the copy.
// A text that is too long leaves the buffer as it was; when the load block cannot be had, the old
// text is gone.
bool TextBuffer::Assign(std::string_view text) {
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    char* block = BeginLoad(static_cast<std::int32_t>(text.size()));
    if (block == nullptr)
        return false;
    std::memcpy(block, text.data(), text.size());
    EndLoad(static_cast<std::int32_t>(text.size()),
            static_cast<std::int32_t>(CountByte(text.data(), text.size(), '\n')));
    return true;
}

std::size_t TextBuffer::LoadSpareRoom(std::int32_t capacity) {
    // As much as the first edit's gap would take (OpenGap's share of the text), so that
    // the first edit finds its gap ready and the block never grows just for it.
    return static_cast<std::size_t>(std::clamp(capacity / 128, kTypingGap, kMaxSpareGap));
}

// Drops the old text and hands out room for capacity bytes, spare room and a closing zero. Until
// EndLoad the length is 0 while the block holds bytes not yet set, so nothing else may read or
// edit the buffer in between. On null the buffer is a valid empty one again.
char* TextBuffer::BeginLoad(std::int32_t capacity) {
    NoteEdit(0, m_length, 0);
    std::free(m_block);
    m_block = nullptr;
    m_length = m_gapPos = m_gapSize = m_lineBreaks = 0;
    std::size_t size =
        std::max<std::size_t>(kMinBlock, static_cast<std::size_t>(capacity) + LoadSpareRoom(capacity) + 1);
    // The loader writes the text bytes and EndLoad zeroes the rest, so the block need not
    // be cleared first. A page-aligned block lets the system copy file pages into it at
    // full speed.
    void* block = nullptr;
    m_block = ::posix_memalign(&block, 4096, size) == 0 ? static_cast<char*>(block) : nullptr;
    if (m_block == nullptr) {
        Reset();
        return nullptr;
    }
    m_blockSize = size;
    AdviseHugePages(m_block, size);
    return m_block;
}

// realloc keeps the bytes loaded so far but may move them, so the loader must go on with the
// returned pointer. On null the old block is still there and still owned by the buffer.
char* TextBuffer::GrowLoad(std::int32_t capacity) {
    std::size_t size = static_cast<std::size_t>(capacity) + LoadSpareRoom(capacity) + 1;
    if (size <= m_blockSize)
        return m_block;
    char* block = static_cast<char*>(std::realloc(m_block, size));
    if (block == nullptr)
        return nullptr;
    std::memset(block + m_blockSize, 0, size - m_blockSize);
    m_block = block;
    m_blockSize = size;
    return m_block;
}

// The length must leave a byte for the closing zero. lineBreaks must be the true number of line
// feeds in the loaded bytes, since it is taken over as given.
void TextBuffer::EndLoad(std::int32_t length, std::int32_t lineBreaks) {
    LUM_ASSERT(length >= 0 && static_cast<std::size_t>(length) < m_blockSize);
    LUM_ASSERT(lineBreaks >= 0 && lineBreaks <= length);
    m_length = length;
    m_lineBreaks = lineBreaks;
    NoteEdit(0, 0, length);
    m_maySlashStar = HoldsSlashStar(m_block, static_cast<std::size_t>(length));
    std::memset(m_block + length, 0, m_blockSize - static_cast<std::size_t>(length));
    // The room after the text becomes the gap, at the end where the loader left it.
    const std::size_t room = m_blockSize - static_cast<std::size_t>(length) - 1;
    // The cap keeps length, gap and closing zero together within 32 bits. A text of 1000 bytes in
    // a block of 65536 gets a gap of 64535 bytes, which leaves the block's last byte for the
    // closing zero.
    const std::size_t spare =
        std::min<std::size_t>(room, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1 - length));
    m_gapPos = spare > 0 ? length : 0;
    m_gapSize = static_cast<std::int32_t>(spare);
    LUM_ASSERT(CheckInvariants());
}

// The request covers text, gap and closing zero. One for 1,000,000 bytes that does not fit
// allocates 1,031,250. Success may move the block; failure leaves it unchanged.
bool TextBuffer::Reserve(std::size_t bytes) {
    if (bytes <= m_blockSize)
        return true;
    // Slack of about 3% keeps a growing text from reallocating on every gap.
    std::size_t size = bytes + std::max<std::size_t>(bytes / 32, 4096);
    char* block = static_cast<char*>(std::realloc(m_block, size));
    if (block == nullptr)
        return false;
    std::memset(block + m_blockSize, 0, size - m_blockSize);
    m_block = block;
    m_blockSize = size;
    return true;
}

void TextBuffer::ShrinkToFit() {
    std::size_t target = std::max<std::size_t>(kMinBlock, static_cast<std::size_t>(m_length + m_gapSize) + 1);
    // Small surpluses stay, so that the block is not resized back and forth: with a target of
    // 1,000,000 bytes it is cut only when larger than 1,190,536.
    if (m_blockSize <= target + target / 8 + 65536)
        return;
    if (char* block = static_cast<char*>(std::realloc(m_block, target))) {
        m_block = block;
        m_blockSize = target;
    }
}

void TextBuffer::MoveGapTo(TextPos p) {
    if (m_gapSize == 0) {
        m_gapPos = p;
        return;
    }
    if (p == m_gapPos)
        return;
    const TextPos g = m_gapPos;
    const std::int32_t gs = m_gapSize;
    if (p < g) {
        ShiftBytes(m_block, static_cast<std::size_t>(p), static_cast<std::size_t>(g - p), gs);
        // Only places the text has left need zeroing. With a gap of 10 at 100 going to 97, bytes
        // 97 to 99 move to 107 to 109 and those three are cleared; going to 50, the cleared bytes
        // are 50 to 59.
        std::memset(m_block + p, 0, static_cast<std::size_t>(std::min(g, p + gs) - p));
    } else {
        ShiftBytes(m_block, static_cast<std::size_t>(g + gs), static_cast<std::size_t>(p - g), -gs);
        // The same to the right: with a gap of 10 at 100 going to 103, the bytes at 110 to 112
        // move down to 100 to 102. The new gap is 103 to 112, of which 103 to 109 are zero
        // already, so clearing starts at 110.
        TextPos from = std::max(p, g + gs);
        std::memset(m_block + from, 0, static_cast<std::size_t>(p + gs - from));
    }
    m_gapPos = p;
}

// Makes a gap of at least size bytes at p and leaves the text as it reads. False when the text
// would grow too long or memory is short; the gap may have moved by then. The block can move too,
// so pointers into it go stale.
bool TextBuffer::OpenGap(TextPos p, std::int32_t size) {
    LUM_ASSERT(IsPosition(p));
    if (size <= 0)
        return true;
    if (m_gapSize >= size) {
        MoveGapTo(p);
        return true;
    }
    if (static_cast<std::int64_t>(m_length) + size >= std::numeric_limits<std::int32_t>::max())
        return false;
    MoveGapTo(p);
    // Widen the gap: the text after it, with the terminating zero, moves up. On a big text
    // the new gap is a small fraction of it, so that typing moves the tail rarely.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - 1 - m_length;
    // The check above means size is at most room, so taking the larger share cannot push length,
    // gap and closing zero past 32 bits.
    size = std::max(size, std::min({m_length / 128, kMaxSpareGap, room}));
    if (!Reserve(static_cast<std::size_t>(m_length + size) + 1))
        return false;
    const std::int32_t grow = size - m_gapSize;
    char* tail = m_block + p + m_gapSize;
    // The extra byte carries the closing zero along.
    std::memmove(tail + grow, tail, static_cast<std::size_t>(m_length - p) + 1);
    std::memset(tail, 0, static_cast<std::size_t>(grow));
    m_gapPos = p;
    m_gapSize = size;
    LUM_ASSERT(CheckInvariants());
    return true;
}

// The whole tail behind the gap moves down, so the cost grows with its length. ShrinkToFit may
// then move the block as well.
void TextBuffer::CloseGap() {
    if (m_gapSize == 0)
        return;
    std::memmove(m_block + m_gapPos, m_block + m_gapPos + m_gapSize, static_cast<std::size_t>(m_length - m_gapPos) + 1);
    std::memset(m_block + m_length + 1, 0, static_cast<std::size_t>(m_gapSize));
    m_gapPos = m_gapSize = 0;
    ShrinkToFit();
    LUM_ASSERT(CheckInvariants());
}

// The pointer holds until the next edit, load or move of the gap. The zero behind the text is the
// gap's first byte or, without a gap, the closing zero. The text may hold zeros of its own, so its
// length has to come from m_length.
const char* TextBuffer::ContiguousText() {
    // The gap goes to the end rather than away: the text before it is then one run ending
    // in a zero, and the next edit still finds its room (closing it would make that edit
    // widen a new gap by moving the whole text, a second's freeze on a big file).
    MoveGapTo(m_length);
    LUM_ASSERT(CheckInvariants());
    return m_block;
}

// Reading at m_length is allowed and gives 0. A 0 alone therefore does not tell the end of the
// text from a NUL inside it.
unsigned char TextBuffer::CharAt(TextPos p) const {
    LUM_ASSERT(IsPosition(p));
    return static_cast<unsigned char>(m_block[Offset(p)]);
}

TextPos TextBuffer::FindForward(TextPos from, TextPos to, unsigned char ch) const {
    LUM_ASSERT(IsPosition(from) && IsPosition(to));
    if (from >= to)
        return kNoPos;
    // The gap cuts the range into at most two runs. When it lies outside the range, split falls on
    // from or to and one of the two searches drops out.
    TextPos split = m_gapSize > 0 ? std::clamp(m_gapPos, from, to) : to;
    if (from < split) {
        if (const void* hit = std::memchr(m_block + from, ch, static_cast<std::size_t>(split - from)))
            return static_cast<TextPos>(static_cast<const char*>(hit) - m_block);
    }
    if (split < to) {
        // Shifted by the gap, base plus a position is the right byte behind it: with a gap of 10
        // at 100, position 120 lies at block offset 130. Subtracting base from a hit gives the
        // position back.
        const char* base = m_block + m_gapSize;
        if (const void* hit = std::memchr(base + split, ch, static_cast<std::size_t>(to - split)))
            return static_cast<TextPos>(static_cast<const char*>(hit) - base);
    }
    return kNoPos;
}

TextPos TextBuffer::FindBackward(TextPos from, TextPos to, unsigned char ch) const {
    LUM_ASSERT(IsPosition(from) && IsPosition(to));
    if (from >= to)
        return kNoPos;
    TextPos split = m_gapSize > 0 ? std::clamp(m_gapPos, from, to) : to;
    // The run behind the gap goes first, since the last hit in the range is wanted.
    if (split < to) {
        const char* base = m_block + m_gapSize;
        if (const void* hit = ::memrchr(base + split, ch, static_cast<std::size_t>(to - split)))
            return static_cast<TextPos>(static_cast<const char*>(hit) - base);
    }
    if (from < split) {
        if (const void* hit = ::memrchr(m_block + from, ch, static_cast<std::size_t>(split - from)))
            return static_cast<TextPos>(static_cast<const char*>(hit) - m_block);
    }
    return kNoPos;
}

// The search ends before p, so a line feed at p belongs to the line it closes. On the first line
// nothing is found, and kNoPos must be -1 for the sum to give 0.
TextPos TextBuffer::LineStartOf(TextPos p) const { return FindBackward(0, p, '\n') + 1; }

TextPos TextBuffer::LineEndOf(TextPos p) const {
    TextPos lf = FindForward(p, m_length, '\n');
    return lf < 0 ? m_length : lf;
}

// Gives the start of the line count lines below p, or above it for a negative count; 0 gives the
// start of p's own line. Going too far stops at the last or first line. In "a\nb\nc", one line up
// from position 4 finds the line feed at 3, and the line it closes starts at 2.
TextPos TextBuffer::MoveLines(TextPos p, std::int32_t count) const {
    if (count > 0) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (p >= m_length)
                return LineStartOf(m_length);
            TextPos lf = FindForward(p, m_length, '\n');
            if (lf < 0)
                return LineStartOf(m_length);
            p = lf + 1;
        }
        return p;
    }
    for (std::int32_t i = 0; i < -static_cast<std::int64_t>(count) && p > 0; ++i) {
        // The line feed at p closes p's own line. Without the step back it would be found again
        // and the walk would not get a line further.
        if (CharAt(p) == '\n')
            --p;
        // The zero behind the text is no line feed: the scan stops at the text's end.
        TextPos lf = FindBackward(0, std::min(p + 1, m_length), '\n');
        if (lf < 0)
            return 0;
        p = lf;
    }
    return LineStartOf(p);
}

// Negative when to lies before from, so the result is a signed distance in lines.
std::int32_t TextBuffer::CountLineBreaks(TextPos from, TextPos to) const {
    LUM_ASSERT(IsPosition(from) && IsPosition(to));
    if (from == to)
        return 0;
    std::size_t n = 0;
    ForEachRun(std::min(from, to), std::max(from, to),
               [&n](const char* data, std::size_t size) { n += CountByte(data, size, '\n'); });
    return to < from ? -static_cast<std::int32_t>(n) : static_cast<std::int32_t>(n);
}

// Limits outside the text are cut back, so callers may ask past either end and must use the
// returned count. out needs room for the whole range asked for.
std::size_t TextBuffer::CopyWindow(TextPos from, TextPos to, char* out) const {
    from = std::max(from, 0);
    to = std::min(to, m_length);
    std::size_t n = 0;
    for (TextPos q = from; q < to; ++q)
        out[n++] = static_cast<char>(CharAt(q));
    return n;
}

utf8::Char TextBuffer::CharInfoAt(TextPos p) const {
    if (!m_utf8)
        return {CharAt(p), 1, true};
    char window[8];
    const std::size_t n = CopyWindow(p, p + 4, window);
    return utf8::Decode(reinterpret_cast<const unsigned char*>(window), n);
}

TextPos TextBuffer::NextCharPos(TextPos p) const { return p + CharInfoAt(p).length; }

// p must be above 0. A byte below 0x80 is a whole character, so plain ASCII needs no window;
// otherwise the four bytes before p can hold the longest sequence ending there.
TextPos TextBuffer::PrevCharPos(TextPos p) const {
    if (!m_utf8 || CharAt(p - 1) < 0x80)
        return p - 1;
    char window[8];
    const TextPos from = std::max(p - 4, 0);
    const std::size_t n = CopyWindow(from, p, window);
    return from + static_cast<TextPos>(utf8::PrevBoundary(std::string_view(window, n), n));
}

TextPos TextBuffer::CharStartOf(TextPos p) const {
    if (!m_utf8 || p <= 0 || p >= m_length || !utf8::IsContinuation(CharAt(p)))
        return p;
    char window[8];
    // A lead byte stands at most three bytes before p, and the character may go on behind it, so
    // up to seven bytes are copied.
    const TextPos from = std::max(p - 3, 0);
    const std::size_t n = CopyWindow(from, p + 4, window);
    return from +
           static_cast<TextPos>(utf8::CharStart(std::string_view(window, n), static_cast<std::size_t>(p - from)));
}

// In UTF-8 a byte inside a character answers for the whole character, so the word scans can step
// byte by byte without cutting one in two. A broken sequence is no word character.
bool TextBuffer::IsWordCharAt(TextPos p) const {
    const unsigned char byte = CharAt(p);
    if (!m_utf8 || byte < 0x80)
        return IsWordChar(byte);
    if (p >= m_length)
        return false;
    const utf8::Char ch = CharInfoAt(CharStartOf(p));
    return ch.valid && utf8::IsWordCode(ch.code);
}

template <class Mark>
std::int64_t TextBuffer::CountColumns(TextPos lineStart, TextPos from, std::int64_t column, TextPos to,
                                      Mark&& mark) const {
    // Bytes are read where they lie, in runs that end at the gap and at the marks; a
    // character the gap splits is decoded from its bytes copied together, as if the text
    // were one run. Printable ASCII counts a column a byte.
    const int tab = TabLength();
    // A walk resumed at a mark does not report it again: with a stride of 1000, offset 1000 leads
    // to 2000.
    std::int64_t nextMark = (static_cast<std::int64_t>(from - lineStart) / kLineMarkStride + 1) * kLineMarkStride;
    for (TextPos q = from; q < to;) {
        if (q - lineStart >= nextMark) {
            // Not where a character cut short at to may have been taken for two.
            if (to - q >= static_cast<TextPos>(utf8::kMaxSequenceBytes) || to == m_length)
                mark(q, column);
            nextMark = (static_cast<std::int64_t>(q - lineStart) / kLineMarkStride + 1) * kLineMarkStride;
        }
        TextPos runEnd = m_gapSize > 0 && q < m_gapPos ? std::min(to, m_gapPos) : to;
        // Ending the run at the next mark brings the loop back to its top there. A character may
        // still reach beyond the run, and q then lands past the mark.
        runEnd = static_cast<TextPos>(std::min<std::int64_t>(runEnd, lineStart + nextMark));
        const std::string_view run(m_block + Offset(q), static_cast<std::size_t>(runEnd - q));
        std::size_t i = 0;
        while (i < run.size()) {
            if (!m_utf8) {
                const void* found = std::memchr(run.data() + i, '\t', run.size() - i);
                const std::size_t plain =
                    found == nullptr ? run.size() - i
                                     : static_cast<std::size_t>(static_cast<const char*>(found) - run.data()) - i;
                column += static_cast<std::int64_t>(plain);
                i += plain;
                if (found != nullptr) {
                    column = NextTabColumn(column, tab);
                    ++i;
                }
                continue;
            }
            const std::size_t plain = utf8::PrintableAsciiPrefix(run.data() + i, run.size() - i);
            column += static_cast<std::int64_t>(plain);
            i += plain;
            if (i == run.size())
                break;
            const auto byte = static_cast<unsigned char>(run[i]);
            if (byte == '\t') {
                column = NextTabColumn(column, tab);
                ++i;
            } else if (byte < 0x80) {
                ++column;
                ++i;
            } else {
                char window[utf8::kMaxSequenceBytes];
                // Fewer than four bytes left in a run that ends before to may be a character cut
                // by the gap or by a mark, so its bytes are gathered through CopyWindow. At to
                // itself the rest lies outside the range and is not looked at.
                const bool whole = run.size() - i >= utf8::kMaxSequenceBytes || runEnd == to;
                const TextPos at = q + static_cast<TextPos>(i);
                const utf8::Char ch =
                    whole ? utf8::DecodeAt(run, i)
                          : utf8::DecodeAt({window, CopyWindow(at, std::min<TextPos>(at + 4, to), window)}, 0);
                column += utf8::Columns(ch);
                i += static_cast<std::size_t>(ch.length);
            }
        }
        q += static_cast<TextPos>(i);
    }
    return column;
}

// On a very long line LineStartOf would search back through all of it for each lookup. When p lies
// on the marked line, at most the stretch between the last mark and p is searched.
TextPos TextBuffer::KnownLineStartOf(TextPos p) const {
    const TextPos start = m_columnMarks.LineStart();
    if (start >= 0 && start <= p && !m_columnMarks.Marks().empty()) {
        // No line feed stands between the start and the last mark.
        const TextPos marked = start + m_columnMarks.Marks().back().offset;
        if (p <= marked || FindForward(marked, p, '\n') < 0)
            return start;
    }
    return LineStartOf(p);
}

// Walks from the nearest mark at or before p, or from the line start at column 1 when the line has
// no usable marks. Although const, it may write m_columnMarks, so two threads must not call it on
// one buffer at the same time.
std::int32_t TextBuffer::ColumnOf(TextPos p) const {
    const int tab = TabLength();
    const TextPos lineStart = KnownLineStartOf(p);
    const bool known = m_columnMarks.Holds(lineStart, tab);
    TextPos from = lineStart;
    std::int64_t column = 1;
    bool extend = true;  // the walk goes on from the last mark, or finds the first
    if (known) {
        const auto& marks = m_columnMarks.Marks();
        const auto after = std::find_if(marks.begin(), marks.end(),
                                        [&](const ColumnMarks::Mark& mark) { return mark.offset > p - lineStart; });
        if (after != marks.begin()) {
            from = lineStart + std::prev(after)->offset;
            column = std::prev(after)->column;
        }
        // Only a walk from the last mark meets places not yet marked. One from an earlier mark
        // must not add, or the list would lose its order.
        extend = after == marks.end();
    }
    bool started = known;
    column = CountColumns(lineStart, from, column, p, [&](TextPos at, std::int64_t col) {
        if (!extend)
            return;
        // Started at the first mark reached, not before: a lookup on a line too short for a mark
        // leaves the marks of another line in place.
        if (!started)
            m_columnMarks.Start(lineStart, tab);
        started = true;
        m_columnMarks.Add({at - lineStart, col});
    });
    return ClampColumn(column);
}

// p may be anywhere on the line and comes back as the position reached, with its column returned.
// That column can lie past the wanted one, as a tab or wide character is not split: with a tab
// length of 8, column 3 on "\tx" gives position 1 and column 9. On a shorter line the walk stops
// at the line feed.
std::int32_t TextBuffer::PositionOfColumn(TextPos& p, std::int32_t column) const {
    // A NUL byte inside the text is an ordinary character here; only the real end of the
    // text stops the walk.
    const int tab = TabLength();
    TextPos pos = KnownLineStartOf(p);
    std::int64_t reached = 1;
    // The walk would pass every mark before the column, except one on the text's last
    // byte, where it stops.
    if (m_columnMarks.Holds(pos, tab)) {
        const TextPos lineStart = pos;
        for (const ColumnMarks::Mark& mark : m_columnMarks.Marks()) {
            if (mark.column >= column || lineStart + mark.offset >= m_length - 1)
                break;
            pos = lineStart + mark.offset;
            reached = mark.column;
        }
    }
    while (reached < column && pos < m_length) {
        // Printable ASCII is taken a run at a time, read where it lies, up to the column
        // and never past the text's last byte, where the walk stops.
        const TextPos runEnd = m_gapSize > 0 && pos < m_gapPos ? m_gapPos : m_length;
        // Each of these bytes takes one column, so a run no longer than the missing columns cannot
        // overshoot.
        const std::size_t most = static_cast<std::size_t>(
            std::min<std::int64_t>({runEnd - pos, column - reached, static_cast<std::int64_t>(m_length) - 1 - pos}));
        if (const std::size_t plain = most > 0 ? utf8::PrintableAsciiPrefix(m_block + Offset(pos), most) : 0;
            plain > 0) {
            pos += static_cast<TextPos>(plain);
            reached += static_cast<std::int64_t>(plain);
            if (pos == m_length - 1)
                break;
            continue;
        }
        unsigned char ch = CharAt(pos);
        if (ch == '\n')
            break;
        if (ch == '\t') {
            reached = NextTabColumn(reached, tab);
            ++pos;
        } else if (ch < 0x80 || !m_utf8) {
            ++reached;
            ++pos;
        } else {
            const utf8::Char wide = CharInfoAt(pos);
            reached += utf8::Columns(wide);
            pos += wide.length;
        }
        if (pos == m_length - 1)
            break;
    }
    p = pos;
    return ClampColumn(reached);
}

// Copies from p, not from the start of its line, and leaves the line feed out. The result is the
// start of the next line, for a loop to go on with. After a final line feed that is m_length,
// whose line is empty; only then does kNoPos follow.
TextPos TextBuffer::GetLineText(TextPos p, std::string& line) const {
    TextPos end = LineEndOf(p);
    line = GetText(p, end);
    return end < m_length ? end + 1 : kNoPos;
}

std::string TextBuffer::GetText(TextPos from, TextPos to) const {
    LUM_ASSERT(IsPosition(from) && IsPosition(to));
    std::string text;
    if (to <= from)
        return text;
    text.reserve(static_cast<std::size_t>(to - from));
    ForEachRun(from, to, [&text](const char* data, std::size_t size) { text.append(data, size); });
    return text;
}

std::optional<std::string> TextBuffer::ExportText(TextPos from, TextPos to) const {
    LUM_ASSERT(IsPosition(from) && IsPosition(to) && from <= to);
    try {
        std::string out;
        // One extra byte per line feed is the exact final size: "a\nb" becomes four bytes. The
        // string thus does not grow on the way, which for a large text would need a second big
        // block.
        out.reserve(static_cast<std::size_t>(to - from) + static_cast<std::size_t>(CountLineBreaks(from, to)));
        ForEachRun(from, to, [&out](const char* data, std::size_t size) {
            const char* end = data + size;
            while (data < end) {
                const char* lf =
                    static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
                if (lf == nullptr) {
                    out.append(data, end);
                    break;
                }
                out.append(data, lf);
                out += "\r\n";
                data = lf + 1;
            }
        });
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool TextBuffer::IsWordChar(unsigned char ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')
        return true;
    switch (ch) {
    case 0xE4:
    case 0xF6:
    case 0xFC:
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF: return true;
    default: return false;
    }
}

// Both bounds are inclusive: in "ab cd", p = 2 steps back onto the "b" and gives 0 and 1. Each
// scan runs one byte past the word unless the text ends first, and is then stepped back. With no
// word at p the same steps cross the bounds over, and both become kNoPos, as they do for a word of
// a single byte.
void TextBuffer::WordBounds(TextPos p, TextPos& start, TextPos& end) const {
    // Just behind a word, the word counts.
    if (p > 0 && (IsBlankByte(CharAt(p)) || CharAt(p) == 0) && !IsBlankByte(CharAt(p - 1)))
        --p;
    start = end = p;
    while (IsWordCharAt(start) && start > 0 && CharAt(start) != '\n')
        --start;
    if (!IsWordCharAt(start) || CharAt(start) == '\n')
        ++start;
    while (end < m_length && IsWordCharAt(end) && CharAt(end) != 0)
        ++end;
    if (!IsWordCharAt(end) || CharAt(end) == 0)
        --end;
    if (end <= start)
        start = end = kNoPos;
}

// From a line's start it goes to the end of the line above; otherwise it stays on the line. In "ab
// cd", position 4 first passes the blanks down to 2, then the word down to 0.
TextPos TextBuffer::PrevWordStart(TextPos p) const {
    if (p == 0)
        return 0;
    if (CharAt(p - 1) == '\n')
        return LineEndOf(MoveLines(p, -1));
    TextPos lineStart = LineStartOf(p);
    while (p > lineStart && !IsWordCharAt(p - 1))
        --p;
    while (p > lineStart && IsWordCharAt(p - 1))
        --p;
    return p;
}

// The blanks are passed only up to a line feed, so the end of a line is a stop of its own and the
// next call goes on to the line below.
TextPos TextBuffer::NextWordStart(TextPos p) const {
    if (p == m_length)
        return p;
    if (CharAt(p) == '\n')
        return MoveLines(p, 1);
    while (p < m_length && IsWordCharAt(p))
        ++p;
    while (p < m_length && !IsWordCharAt(p) && CharAt(p) != '\n')
        ++p;
    return p;
}

// The bracket is the one looked for, and the byte at p is not examined. In "(a(b)c)", looking for
// ")" from 0, the "(" at 2 raises depth to 1, the ")" at 4 lowers it to 0, and the one at 6 is the
// match. Brackets in strings or comments count like any other.
TextPos TextBuffer::FindMatchingBrace(TextPos p, unsigned char bracket, bool forward) const {
    const unsigned char partner = PartnerOf(bracket);
    int depth = 0;
    const TextPos step = forward ? 1 : -1;
    for (TextPos q = p + step; forward ? q < m_length : q >= 0; q += step) {
        unsigned char ch = CharAt(q);
        if (ch == bracket) {
            if (depth == 0)
                return q;
            --depth;
        } else if (ch == partner && partner != 0) {
            ++depth;
        }
    }
    return kNoPos;
}

bool TextBuffer::InsertByte(TextPos p, unsigned char ch) {
    LUM_ASSERT(IsPosition(p));
    // Any gap will do for one byte: moving it costs only the bytes between its old and new
    // place, while a bigger one would move the whole tail.
    if (m_gapSize > 0)
        MoveGapTo(p);
    else if (!OpenGap(p, kTypingGap))
        return false;
    // The gap now starts at p, so p is also the block offset and needs no Offset.
    m_block[p] = static_cast<char>(ch);
    ++m_gapPos;
    --m_gapSize;
    ++m_length;
    m_maySlashStar = m_maySlashStar || IsSlashOrStar(ch);
    if (ch == '\n')
        ++m_lineBreaks;
    NoteEdit(p, 0, 1);
    if (m_gapSize == 0)
        m_gapPos = 0;
    LUM_ASSERT(CheckInvariants());
    return true;
}

// Gives the number of bytes inserted, which is smaller than the input when carriage returns are
// dropped, or -1 with the text unchanged. The input must not point into this buffer, because
// opening the gap can move the block.
std::int32_t TextBuffer::InsertBytes(TextPos p, std::string_view bytes, bool dropCarriageReturns) {
    LUM_ASSERT(IsPosition(p));
    if (bytes.empty())
        return 0;
    if (bytes.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        !OpenGap(p, static_cast<std::int32_t>(bytes.size())))
        return -1;
    m_maySlashStar = m_maySlashStar || bytes.find_first_of("/*") != std::string_view::npos;
    char* out = m_block + p;
    std::size_t n = bytes.size();
    if (dropCarriageReturns) {
        // The gap was opened for the full input; what the dropped bytes do not use stays zero and
        // part of the gap. "a\r\nb" asks for 4 bytes and fills 3.
        n = 0;
        for (char c : bytes)
            if (c != '\r')
                out[n++] = c;
    } else {
        std::memcpy(out, bytes.data(), n);
    }
    const auto inserted = static_cast<std::int32_t>(n);
    m_lineBreaks += static_cast<std::int32_t>(CountByte(out, n, '\n'));
    m_gapPos += inserted;
    m_gapSize -= inserted;
    m_length += inserted;
    NoteEdit(p, 0, inserted);
    if (m_gapSize == 0)
        m_gapPos = 0;
    LUM_ASSERT(CheckInvariants());
    return inserted;
}

void TextBuffer::SetByte(TextPos p, unsigned char ch) {
    LUM_ASSERT(p >= 0 && p < m_length);
    char& slot = m_block[Offset(p)];
    // Must run before the slot is overwritten. Replacing a line feed by a blank gives 0 - 1, one
    // break fewer; a line feed over a line feed changes nothing.
    m_lineBreaks += (ch == '\n') - (slot == '\n');
    m_maySlashStar = m_maySlashStar || IsSlashOrStar(ch);
    slot = static_cast<char>(ch);
    NoteEdit(p, 1, 1);
    LUM_ASSERT(CheckInvariants());
}

void TextBuffer::RemoveBytes(TextPos p, std::int32_t n) {
    LUM_ASSERT(IsPosition(p) && n >= 0 && n <= m_length - p);
    if (n <= 0)
        return;
    // Counted while the bytes are still part of the text.
    m_lineBreaks -= CountLineBreaks(p, p + n);
    // Deleting back from the gap, as after typing, moves no text: with a gap of 5 at 10, removing
    // byte 9 clears it and leaves a gap of 6 at 9. In the other case the gap goes to p and takes
    // in the bytes behind it.
    if (m_gapSize > 0 && m_gapPos == p + n) {
        std::memset(m_block + p, 0, static_cast<std::size_t>(n));  // the gap grows to the left
    } else {
        MoveGapTo(p);
        std::memset(m_block + p + m_gapSize, 0, static_cast<std::size_t>(n));  // ... or to the right
    }
    m_gapPos = p;
    m_gapSize += n;
    m_length -= n;
    NoteEdit(p, n, 0);
    // The bytes that now meet may make the pair.
    if (!m_maySlashStar && p > 0 && p < m_length)
        m_maySlashStar = CharAt(p - 1) == '/' && CharAt(p) == '*';
    LUM_ASSERT(CheckInvariants());
}

// Reads the whole gap and text, so its cost grows with the buffer. The edits call it inside
// LUM_ASSERT once all their fields are updated; in the middle of an edit it may fail.
bool TextBuffer::CheckInvariants() const {
    if (m_block == nullptr || m_blockSize < static_cast<std::size_t>(kMinBlock))
        return false;
    if (m_length < 0 || m_gapSize < 0 || m_gapPos < 0 || m_gapPos > m_length)
        return false;
    const std::size_t end = static_cast<std::size_t>(m_length + m_gapSize);
    if (end >= m_blockSize || m_block[end] != 0)
        return false;
    for (std::int32_t i = 0; i < m_gapSize; ++i)
        if (m_block[m_gapPos + i] != 0)
            return false;
    // Only a false flag is checked, since a true one promises nothing.
    if (!m_maySlashStar) {
        // The text lies in at most two runs: each is scanned, and the pair where they meet.
        bool found = false;
        char before = 0;
        ForEachRun(0, m_length, [&](const char* data, std::size_t size) {
            // HoldsSlashStar sees one run at a time and misses a "/" that ends the first run with
            // a "*" opening the second, so the last byte is carried over. The indexing needs runs
            // that are not empty.
            found = found || (before == '/' && data[0] == '*') || HoldsSlashStar(data, size);
            before = data[size - 1];
        });
        if (found)
            return false;
    }
    return CountLineBreaks(0, m_length) == m_lineBreaks;
}

}  // namespace lum
