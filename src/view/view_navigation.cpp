// Bookmarks, going to a line (the dialog, the document's request and the outline window's
// event), the last edit position, matching brackets and showing hidden characters.
// Bookmarks are the starts of bookmarked lines, sixteen per view, in no order.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <string_view>

#include "platform/user_interface.h"
#include "view/goto_line_dialog.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// Takes the caret to places that are looked up: a bookmark, a numbered line, the last edit or a
// bracket's partner. GotoLine puts its target at the top of the window and already knows the line
// number; the jumps to bookmarks and brackets call RecenterIfCaretHidden and add the line breaks
// between the old and the new caret. The bracket helpers depend on the order of this string, with
// each opening bracket at an even index and its closing one right after it.
constexpr std::string_view kBrackets = "()[]{}";

bool IsBracket(unsigned char ch) { return ch != 0 && kBrackets.find(static_cast<char>(ch)) != std::string_view::npos; }
// '[' has index 2 and opens, ']' has index 3 and closes.
bool IsOpeningBracket(unsigned char ch) { return kBrackets.find(static_cast<char>(ch)) % 2 == 0; }

// The start of line (1-based, within the text's lines), counted from the start or from
// the end of the text, whichever is nearer: a far jump in a large text reads at most half
// of it, and once.
TextPos LineStartFromNearerEnd(const TextBuffer& text, std::int32_t line) {
    const std::int32_t lines = text.LineBreaks() + 1;
    if (line - 1 <= lines - line)
        return text.MoveLines(0, line - 1);
    return text.MoveLines(text.LineStartOf(text.Length()), line - lines);
}
// The bracket that closes or opens ch: the neighbour in "()[]{}".
unsigned char PartnerOf(unsigned char ch) {
    // Flipping the lowest bit swaps 0 with 1, 2 with 3 and 4 with 5. Pass brackets only: for
    // another character find gives npos, and the index would lie outside the string.
    const std::size_t at = kBrackets.find(static_cast<char>(ch));
    return static_cast<unsigned char>(kBrackets[at ^ 1]);
}

}  // namespace

bool CLumView::CaretOnBracket() const {
    // The length is compared first because a caret at the end of the text has no character under
    // it.
    return m_caretPos < Text().Length() && IsBracket(Text().CharAt(m_caretPos));
}

void CLumView::OnToggleBookmark() {
    // Keyed by the start of the line, so the caret's column makes no difference to which bookmark
    // is toggled.
    if (!ToggleBookmark(Text().LineStartOf(m_caretPos))) {
        Ui().Beep();
        return;
    }
    RepaintAll();
}

void CLumView::OnNextBookmark() { GoToBookmark(NextBookmark(Text().LineStartOf(m_caretPos))); }

void CLumView::OnPreviousBookmark() { GoToBookmark(PreviousBookmark(Text().LineStartOf(m_caretPos))); }

void CLumView::GoToBookmark(TextPos target) {
    if (target == kNoPos) {
        Ui().Beep();
        return;
    }
    const TextPos oldCaret = m_caretPos;
    // Bookmarks are line starts, so the column is known without asking the text.
    m_caretCol = 1;
    m_caretPos = target;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    m_caretLine += Text().CountLineBreaks(oldCaret, target);
    SetVThumbToCaret();
    RepaintAll();
}

void CLumView::OnClearBookmarks() {
    ClearBookmarks();
    RepaintAll();
}

void CLumView::GotoLine(std::int32_t line) {
    line = std::clamp(line, 1, Text().LineBreaks() + 1);
    m_topPos = m_caretPos = LineStartFromNearerEnd(Text(), line);
    m_caretLine = line;
    m_caretCol = 1;
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    RepaintAll();
}

void CLumView::GotoLineAndColumn(std::int32_t line, std::int32_t column) {
    GotoLine(line);
    if (column <= 1)
        return;
    const TextPos lineEnd = Text().LineEndOf(m_caretPos);
    // Capped so that a large column does not run into the next line: on a line from 200 to 210,
    // column 5 gives 204 and column 50 gives 210.
    m_caretPos = std::min<TextPos>(m_caretPos + (column - 1), lineEnd);
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    RepaintAll();
}

void CLumView::OnGotoLineDialog() {
    if (std::optional<long> line = CGotoLineDialog::Ask(m_caretLine, this))
        GotoLine(static_cast<std::int32_t>(*line));
}

void CLumView::OnGotoRequestedLine() { GotoLine(m_doc.HintValue()); }

void CLumView::OnGotoLineEvent(std::int32_t line) {
    ActivateFrame();
    GotoLine(line);
}

void CLumView::ActivateFrame() {
    // Climbs to the nearest enclosing subwindow and stops there; a view without one is left as it
    // is.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (sub->isMinimized())
                sub->showNormal();
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    }
}

void CLumView::OnLastEditPosition() {
    std::int32_t line = -1;
    const TextPos pos = m_doc.LastEditPosition(line);
    if (pos < 0)
        return;
    // The text may be shorter than the remembered position.
    m_caretPos = std::min(pos, Text().Length());
    m_caretLine = line >= 0 ? line : Text().CountLineBreaks(0, m_caretPos) + 1;
    m_caretCol = Text().ColumnOf(m_caretPos);
    UpdateCaretPos();
    RecenterIfCaretHidden();
    SetVThumbToCaret();
}

void CLumView::OnMatchBrace() {
    TextPos p = m_caretPos;
    // The character under the caret has precedence; the one before it is tried only if that is no
    // bracket.
    if (p >= Text().Length() || !IsBracket(Text().CharAt(p))) {
        if (p > 0 && IsBracket(Text().CharAt(p - 1)))
            --p;
        else
            return;
    }
    const unsigned char bracket = Text().CharAt(p);
    const bool opening = IsOpeningBracket(bracket);
    const TextPos partner = Text().FindMatchingBrace(p, PartnerOf(bracket), opening);
    if (partner < 0) {
        Ui().Beep();
        // Asked before the ends are reset, since afterwards there would be no selection to find.
        if (HasSelection())
            RepaintAll();
        m_selStart = m_selEnd = kNoPos;
        return;
    }
    const TextPos oldCaret = m_caretPos;
    // The end is exclusive, hence the + 1. In the text "(ab)" with the caret at 0, 0 to 4 is
    // selected and the caret goes to 4; a second call finds the closing bracket at 3, selects the
    // same range and returns the caret to 0.
    if (opening) {
        m_selStart = p;
        m_selEnd = partner + 1;
        m_caretPos = m_selEnd;
    } else {
        m_selStart = partner;
        m_selEnd = p + 1;
        m_caretPos = m_selStart;
    }
    UpdateCaretPos();
    RecenterIfCaretHidden();
    m_caretLine += Text().CountLineBreaks(oldCaret, m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    SetVThumbToCaret();
    RepaintAll();
}

void CLumView::OnShowHidden() {
    m_showHidden = !m_showHidden;
    RepaintAll();
}

}  // namespace lum
