// The document's side of its project's rules: the tab length its columns count with, the
// line ends of a loaded file, and what a save does to the text first.
#include <utility>
#include <vector>

#include "settings/options.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

bool IsBlank(unsigned char ch) { return ch == ' ' || ch == '\t'; }

struct Trim {
    TextPos pos = 0;
    std::int32_t length = 0;
    std::int32_t line = 0;
};

// The trailing blanks of every line a changed stretch touches, ascending.
std::vector<Trim> TrailingBlanksOf(const TextBuffer& text, const ChangedSpans& changed) {
    std::vector<Trim> trims;
    TextPos nextLine = 0;  // the lines before it are looked at already
    std::int32_t line = 1;
    TextPos counted = 0;  // line is the line of this position
    for (const ChangedSpans::Span& span : changed.Spans()) {
        TextPos start = std::max(text.LineStartOf(std::min(span.start, text.Length())), nextLine);
        const TextPos last = std::min(span.end, text.Length());
        while (start <= last && start <= text.Length()) {
            const TextPos lineFeed = text.FindForward(start, text.Length(), '\n');
            const TextPos end = lineFeed < 0 ? text.Length() : lineFeed;
            TextPos blanks = end;
            while (blanks > start && IsBlank(text.CharAt(blanks - 1)))
                --blanks;
            if (blanks < end) {
                line += text.CountLineBreaks(counted, start);
                counted = start;
                trims.push_back({blanks, end - blanks, line});
            }
            nextLine = end + 1;
            if (lineFeed < 0)
                break;
            start = end + 1;
        }
    }
    return trims;
}

}  // namespace

void CLumDoc::SetFormat(DocFormat format) {
    m_format = std::move(format);
    m_buffer.SetTabLength(m_format.tabLength);
}

bool CLumDoc::UseBlanks() const { return m_format.useBlanks.value_or(g_options.m_useBlanks); }

void CLumDoc::TakeFormatLineEnds() {
    if (!m_format.unixLines || *m_format.unixLines == m_unixFile)
        return;
    if (m_lineEnds.Empty()) {
        m_unixFile = *m_format.unixLines;
        return;
    }
    // The marks name the lines of the other kind: those of the kind that was usual.
    std::vector<TextPos> others;
    others.reserve(static_cast<std::size_t>(m_buffer.LineBreaks()) - m_lineEnds.Count());
    for (TextPos p = m_buffer.FindForward(0, m_buffer.Length(), '\n'); p >= 0;
         p = m_buffer.FindForward(p + 1, m_buffer.Length(), '\n'))
        if (!m_lineEnds.IsMarked(p))
            others.push_back(p);
    m_unixFile = *m_format.unixLines;
    m_lineEnds.Assign(std::move(others));
}

void CLumDoc::ApplyFormatBeforeSave() {
    if (m_readOnly || (!m_format.trimTrailingBlanks && !m_format.finalNewline))
        return;
    UndoStep step(*this);
    if (m_format.trimTrailingBlanks) {
        const std::vector<Trim> trims = TrailingBlanksOf(m_buffer, m_changed);
        // From the end, so that the places found before stay where they are.
        for (auto it = trims.rbegin(); it != trims.rend(); ++it)
            DeleteRange(it->pos, it->length, it->line, it->pos);
    }
    const TextPos length = m_buffer.Length();
    if (m_format.finalNewline && length > 0 && m_buffer.CharAt(length - 1) != '\n')
        InsertString(length, "\n", m_buffer.LineBreaks());
}

}  // namespace lum
