// The view's set-up when its document is ready, how it follows edits made through the
// other views of its document and whole-text events, the settings command and the font
// command.

#include <QFontDialog>
#include <QScrollBar>
#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

#include "display/glyph_table.h"
#include "resources/strings.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "view/lum_view.h"

#include "view/doc_views.h"
#include "view/view_messages.h"

namespace lum {
namespace {

constexpr int kHScrollColumns = 255;

bool FileIsReadOnly(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool CLumView::PathIsCSource() const {
    std::string path = m_doc.PathName();
    if (path.empty())
        return false;
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return CLumDoc::IsCSourceFile(path);
}

void CLumView::MeasureFont() {
    if (m_glyphs->Page() != TextCodePage())
        m_glyphs = CGlyphTable::For(m_font, TextCodePage());
    m_lineHeight = std::max(m_glyphs->Height(), 1);
    m_charWidth = std::max(m_glyphs->AverageCharWidth(), 1);
    m_tabWidthPx = m_charWidth * TabLength();
}

void CLumView::OnInitialUpdate() {
    CaretWatch watch(*this);
    if (g_appSettings.m_colorMode && PathIsCSource())
        m_syntaxColor = true;
    const std::string& path = m_doc.PathName();
    // Only the document's first view takes the file's attribute: a later window on the same
    // document must not undo a "Read Only" chosen when it was opened.
    if (!path.empty() && DocViews::ViewsOf(&m_doc).size() <= 1)
        m_doc.SetReadOnly(FileIsReadOnly(path));
    m_doc.SetTitle(path.empty() ? std::string(str::kUntitled) : path);
    m_knownLineBreaks = Text().LineBreaks();
    MeasureFont();
    ComputeVScrollScale();
    ResetVScrollRange();
    horizontalScrollBar()->setRange(0, kHScrollColumns);
    if (path.empty())
        setWindowTitle(str::kUntitled);
    m_commentCache.Clear();
    UpdateCaretPos();
    RepaintAll();
}

void CLumView::ResetPosition() {
    m_knownLineBreaks = Text().LineBreaks();
    m_topPos = 0;
    m_vScrollScale = 1;
    m_caretX = m_caretY = 0;
    m_caretPos = 0;
    m_caretLine = 1;
    m_caretCol = 1;
    m_hScroll = 0;
    m_caretHidden = false;
    m_selStart = m_selEnd = kNoPos;
    m_bookmarks.fill(kNoPos);
    SetHThumb(0);
}

void CLumView::OnUpdate(CLumView*, int hint, const CEditHint* edit) {
    CaretWatch watch(*this);
    if (edit != nullptr) {
        ApplyEditHint(*edit);
    } else {
        if (hint == kHintEmptied)
            ResetPosition();
        if (hint == kHintEmptied || hint == kHintReloaded || hint == kHintEncoding) {
            MeasureFont();
            m_caretPos = Text().CharStartOf(std::min(m_caretPos, Text().Length()));
            m_caretCol = Text().ColumnOf(m_caretPos);
        }
        // Whatever the text became, every mark must stay inside it.
        const TextPos length = Text().Length();
        m_caretPos = std::min(m_caretPos, length);
        for (TextPos& mark : m_bookmarks)
            if (mark > length)
                mark = kNoPos;
        m_topPos = Text().LineStartOf(std::min(m_topPos, length));
        if (Text().LineBreaks() != m_knownLineBreaks) {
            // The text changed without saying where: find the caret's line again.
            m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
            m_caretCol = Text().ColumnOf(m_caretPos);
            m_knownLineBreaks = Text().LineBreaks();
        }
        // The caret is placed only once it and the top lie inside the new text.
        if (hint == kHintReloaded)
            ComputeVScrollScale();
        if (hint == kHintEmptied || hint == kHintReloaded || hint == kHintEncoding)
            UpdateCaretPos();
        m_selStart = m_selEnd = kNoPos;
        m_commentCache.Clear();
        RepaintAll();
    }
    if (g_appSettings.m_colorMode)
        m_syntaxColor = PathIsCSource();
    if (m_caretLine > LastLine())
        OnTextEnd();
    ResetVScrollRange();
    SetVThumbToCaret();
}

void CLumView::ApplyEditHint(const CEditHint& edit) {
    const TextPos pos = edit.m_pos;
    const std::int32_t delta = edit.m_delta;
    const TextPos oldCaret = m_caretPos;
    // What the window shows changes with an edit in it or above it (a comment opened
    // there), never with one below it.
    if (pos <= EndOfWindow())
        RepaintAll();
    if (pos < m_topPos)
        m_topPos = MovedByEdit(m_topPos, pos, delta);
    m_topPos = Text().LineStartOf(std::min(m_topPos, Text().Length()));
    if (pos < m_caretPos)
        m_caretPos = MovedByEdit(m_caretPos, pos, delta);
    if (delta < 0)
        DropMarksInRange(pos, pos - delta);
    for (TextPos& mark : m_bookmarks)
        if (mark != kNoPos && mark > pos)
            mark = MovedByEdit(mark, pos, delta);
    if (delta < 0 || edit.m_indentLines > 0)
        DropMarksOffLineStarts();
    if (m_selStart != kNoPos && m_selEnd != kNoPos) {
        if (pos <= m_selStart)
            m_selStart = std::max(m_selStart + delta, pos);
        if (pos <= m_selEnd)
            m_selEnd = std::max(m_selEnd + delta, pos);
    }
    m_caretPos = std::min(m_caretPos, Text().Length());
    FollowCaretLine(pos, delta, oldCaret);
    ShiftDragSourceForEdit(pos, delta);
    NoteEditForPainter(edit);
}

// An edit in front of the caret moves its line by the line feeds it added or removed and
// may change its column; the line count is followed, never recounted, unless the caret
// stood inside a deleted range, where the line feeds between the two are not known.
void CLumView::FollowCaretLine(TextPos pos, std::int32_t delta, TextPos oldCaret) {
    const std::int32_t lineDelta = Text().LineBreaks() - m_knownLineBreaks;
    m_knownLineBreaks = Text().LineBreaks();
    if (pos >= oldCaret)
        return;
    if (delta < 0 && pos - delta > oldCaret)
        m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
    else
        m_caretLine += lineDelta;
    m_caretCol = Text().ColumnOf(m_caretPos);
}

TextPos CLumView::EndOfWindow() const {
    // The start of the first line below the window, or past the text's end when the
    // text ends inside it. Lines in front of an edit are the same before and after it,
    // so this may be asked after the edit.
    TextPos p = std::min(m_topPos, Text().Length());
    for (int row = 0; row <= RowsPerPage(); ++row) {
        const TextPos lineFeed = Text().FindForward(p, Text().Length(), '\n');
        if (lineFeed < 0)
            return Text().Length() + 1;
        p = lineFeed + 1;
    }
    return p;
}

void CLumView::NoteEditForPainter(const CEditHint& edit) {
    if (edit.ExtentUnknown()) {
        m_commentCache.NoteChangeFrom(edit.m_indentLines > 0 ? Text().LineStartOf(edit.m_pos) : edit.m_pos);
        return;
    }
    const std::int32_t removed = (edit.m_delta < 0 ? -edit.m_delta : 0) + edit.m_replaced;
    const std::int32_t inserted = (edit.m_delta > 0 ? edit.m_delta : 0) + edit.m_replaced;
    m_commentCache.NoteChange(edit.m_pos, removed, inserted);
}

void CLumView::ReloadSettings() {
    if (const FontRequest chosen = DefaultEditorFontRequest(); chosen != m_defaultFont) {
        m_defaultFont = chosen;
        m_fontCharset = chosen.charset;
        ApplyFont(CreateRequestedFont(chosen));  // measures again, tab width included
    }
    m_tabWidthPx = m_charWidth * TabLength();
    if (g_appSettings.m_colorMode && PathIsCSource())
        m_syntaxColor = true;
    if (!g_appSettings.m_colorMode)
        m_syntaxColor = false;
    RepaintAll();
    PlaceCaret(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
}

void CLumView::ApplyFont(const QFont& font) {
    m_font = font;
    m_font.setKerning(false);
    m_glyphs = CGlyphTable::For(m_font, TextCodePage());
    MeasureFont();
    if (m_caretCreated) {
        DestroyCaret();
        CreateCaret();
    }
    ShowCaret();
    UpdateCaretPos();
    ResetVScrollRange();
    RepaintAll();
}

void CLumView::OnFontCommand() {
    QFontDialog dialog(m_font, this);
    dialog.setWindowTitle(viewstr::kFontCaption);
    dialog.setObjectName("fontDialog");
    if (dialog.exec() == QDialog::Accepted)
        ApplyFont(dialog.selectedFont());
}

}  // namespace lum
