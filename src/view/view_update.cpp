// The view's set-up when its document is ready, how it follows edits made through the
// other views of its document and whole-text events, the settings command and the font
// command.

#include <sys/stat.h>
#include <unistd.h>
#include <QFontDialog>
#include <QScrollBar>
#include <algorithm>
#include <cctype>

#include "display/glyph_table.h"
#include "resources/strings.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "view/lum_view.h"

#include "view/doc_views.h"
#include "view/movement_commands.h"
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

void CLumView::OnInitialUpdate() {
    CaretWatch watch(*this);
    if (g_appSettings.m_colorMode && PathIsCSource())
        m_syntaxColor = true;
    ChooseTreeColoring();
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
    ForgetCommentScans();
    UpdateCaretPos();
    RepaintAll();
    if (g_options.m_wrapLongLines)
        SetWrapping(true);
}

void CLumView::ResetPosition() {
    ResetToStart(Text());
    m_vScrollScale = 1;
    m_caretX = m_caretY = 0;
    m_hScroll = 0;
    m_caretHidden = false;
    SetHThumb(0);
}

void CLumView::OnTextChanged(const CLumDoc&, const TextChange& change) {
    // The document's hint says what became of a whole text (OnUpdate).
    if (change.IsWholeText()) {
        m_knownLinePos = 0;
        m_knownLine = 1;
        ForgetCommentScans();
        return;
    }
    if (m_ownEdits > 0) {
        FollowChange(change);
        return;
    }
    OnUpdate(nullptr, kHintSavedAs, &change);
}

void CLumView::OnUpdate(CLumView*, int hint, const TextChange* edit) {
    if (hint == kHintReloading && edit == nullptr) {
        // Lines, not bytes: the new text may differ anywhere above the caret.
        m_placeBeforeReload = Place();
        return;
    }
    CaretWatch watch(*this);
    if (edit != nullptr) {
        FollowChange(*edit);
        if (m_caretLine > LastLine())
            MoveToTextEnd(*this);
        ResetVScrollRange();
        SetVThumbToCaret();
        return;
    }
    if (hint == kHintEmptied)
        ResetPosition();
    // A document saved into another project may count its columns anew.
    if (hint == kHintEmptied || hint == kHintReloaded || hint == kHintEncoding || TabLength() != Text().TabLength()) {
        MeasureFont();
        m_caretPos = Text().CharStartOf(std::min(m_caretPos, Text().Length()));
        m_caretCol = Text().ColumnOf(m_caretPos);
    }
    // Whatever the text became, every mark must stay inside it.
    KeepInside(Text());
    // The caret is placed only once it and the top lie inside the new text.
    if (hint == kHintReloaded)
        ComputeVScrollScale();
    if (hint == kHintEmptied || hint == kHintReloaded || hint == kHintEncoding)
        UpdateCaretPos();
    ClearSelection();
    ForgetCommentScans();
    RepaintAll();
    if (g_appSettings.m_colorMode)
        m_syntaxColor = PathIsCSource();
    ChooseTreeColoring();
    if (m_caretLine > LastLine())
        MoveToTextEnd(*this);
    ResetVScrollRange();
    SetVThumbToCaret();
    if (hint == kHintReloaded && m_placeBeforeReload) {
        GoToPlace(*m_placeBeforeReload);
        m_placeBeforeReload.reset();
    }
}

void CLumView::GoToPlace(const ViewPlace& place) {
    TakePlace(Text(), place);
    UpdateCaretPos();
    RecenterIfCaretHidden();
    ResetVScrollRange();
    SetVThumbToCaret();
    ForgetCommentScans();
    RepaintAll();
}

void CLumView::FollowChange(const TextChange& change) {
    const bool own = m_ownEdits > 0;
    if (change.pos < m_knownLinePos) {
        m_knownLinePos = 0;
        m_knownLine = 1;
    }
    const std::int32_t lineBreaks = m_knownLineBreaks;
    // What the window shows changes with an edit in it or above it (a comment opened
    // there), never with one below it. The view that made the edit repaints it itself.
    if (!own && !m_repaintAllPending && change.pos <= EndOfWindow())
        RepaintAll();
    const TextPos oldTop = m_topPos;
    const bool bookmarksChanged = ViewState::FollowChange(change, Text(), own);
    if (m_wrap)
        FollowChangeWrapped(oldTop, change);
    FollowLineCount(m_knownLineBreaks - lineBreaks, change.pos);
    // A mark moved by the view's own edit may stand on a row the edit did not repaint.
    if (own && bookmarksChanged)
        RepaintAll();
    m_uncachedChange = m_hasUncachedChange ? Merged(m_uncachedChange, change) : change;
    m_hasUncachedChange = true;
}

void CLumView::ForgetCommentScans() {
    m_commentCache.Clear();
    m_hasUncachedChange = false;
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

void CLumView::ReloadSettings() {
    if (const FontRequest chosen = DefaultEditorFontRequest(); chosen != m_defaultFont) {
        m_defaultFont = chosen;
        m_fontCharset = chosen.charset;
        ApplyFont(CreateRequestedFont(chosen));  // measures again, tab width included
    }
    MeasureTabs(Text().TabLength());
    if (g_appSettings.m_colorMode && PathIsCSource())
        m_syntaxColor = true;
    if (!g_appSettings.m_colorMode)
        m_syntaxColor = false;
    ChooseTreeColoring();
    RepaintAll();
    PlaceCaret(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
}

void CLumView::ApplyFont(const QFont& font) {
    m_font = font;
    m_font.setKerning(false);
    UseFont(m_font, TextCodePage());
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
