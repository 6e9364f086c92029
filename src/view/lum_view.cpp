// The view's life cycle, its events and the dispatch of commands to the handlers of the
// command groups.

#include "view/lum_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>

#include "base/lum_assert.h"
#include "display/font_request.h"
#include "display/glyph_table.h"
#include "plugins/outliner_event.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "view/doc_views.h"
#include "view/key_bindings.h"
#include "view/screen_painter.h"
#include "view/text_clipboard.h"
#include "view/view_messages.h"

namespace lum {

struct CLumView::CommandEntry {
    int id;
    void (CLumView::*handler)();
};

using namespace cmd;

const CLumView::CommandEntry CLumView::kCommands[] = {
    {kCharLeft, &CLumView::OnCharLeft},
    {kCharRight, &CLumView::OnCharRight},
    {kLineUp, &CLumView::OnLineUp},
    {kLineDown, &CLumView::OnLineDown},
    {kLineStart, &CLumView::OnLineStart},
    {kLineEnd, &CLumView::OnLineEnd},
    {kPageUp, &CLumView::OnPageUp},
    {kPageDown, &CLumView::OnPageDown},
    {kWordLeft, &CLumView::OnWordLeft},
    {kWordRight, &CLumView::OnWordRight},
    {kTextStart, &CLumView::OnTextStart},
    {kTextEnd, &CLumView::OnTextEnd},
    {kPreviousEmptyLine, &CLumView::OnPreviousEmptyLine},
    {kNextEmptyLine, &CLumView::OnNextEmptyLine},
    {kExtendCharLeft, &CLumView::OnExtendCharLeft},
    {kExtendCharRight, &CLumView::OnExtendCharRight},
    {kExtendLineUp, &CLumView::OnExtendLineUp},
    {kExtendLineDown, &CLumView::OnExtendLineDown},
    {kExtendLineStart, &CLumView::OnExtendLineStart},
    {kExtendLineEnd, &CLumView::OnExtendLineEnd},
    {kExtendPageUp, &CLumView::OnExtendPageUp},
    {kExtendPageDown, &CLumView::OnExtendPageDown},
    {kExtendWordLeft, &CLumView::OnExtendWordLeft},
    {kExtendWordRight, &CLumView::OnExtendWordRight},
    {kExtendTextStart, &CLumView::OnExtendTextStart},
    {kExtendTextEnd, &CLumView::OnExtendTextEnd},
    {kBackspace, &CLumView::OnBackspace},
    {kDelete, &CLumView::OnDelete},
    {kDeleteLine, &CLumView::OnDeleteLine},
    {kToggleOverwrite, &CLumView::OnToggleOverwrite},
    {kUnindent, &CLumView::OnUnindent},
    {kIndent, &CLumView::OnIndent},
    {kUndo, &CLumView::OnUndo},
    {kRedo, &CLumView::OnRedo},
    {kCut, &CLumView::OnCut},
    {kCopy, &CLumView::OnCopy},
    {kPaste, &CLumView::OnPaste},
    {kAppendToClipboard, &CLumView::OnAppendToClipboard},
    {kSelectAll, &CLumView::OnSelectAll},
    {kKeypadCopyLine, &CLumView::OnKeypadCopyLine},
    {kKeypadCutLine, &CLumView::OnKeypadCutLine},
    {kToggleBookmark, &CLumView::OnToggleBookmark},
    {kNextBookmark, &CLumView::OnNextBookmark},
    {kPreviousBookmark, &CLumView::OnPreviousBookmark},
    {kClearBookmarks, &CLumView::OnClearBookmarks},
    {kGotoLine, &CLumView::OnGotoLineDialog},
    {kLastEditPosition, &CLumView::OnLastEditPosition},
    {kMatchBrace, &CLumView::OnMatchBrace},
    {kShowHidden, &CLumView::OnShowHidden},
    {kOutline, &CLumView::OnOutline},
    {kHelp, &CLumView::OnHelp},
    {kGotoRequestedLine, &CLumView::OnGotoRequestedLine},
    {kReloadSettings, &CLumView::ReloadSettings},
    {kFont, &CLumView::OnFontCommand},
    {kFind, &CLumView::OnFind},
    {kReplace, &CLumView::OnReplace},
    {kFindNext, &CLumView::OnFindNextFromSearchBox},
    {kFindPrevious, &CLumView::OnFindPreviousFromSearchBox},
    {kContextMenu, &CLumView::OnContextMenuKey},
    {kUppercase, &CLumView::OnUppercase},
    {kLowercase, &CLumView::OnLowercase},
    {kToDecimal, &CLumView::OnToDecimal},
    {kToHexadecimal, &CLumView::OnToHexadecimal},
    {kToOctal, &CLumView::OnToOctal},
    {kBlanksToTabs, &CLumView::OnBlanksToTabs},
    {kTabsToBlanks, &CLumView::OnTabsToBlanks},
    {kReformat, &CLumView::OnReformat},
    {kInsertFile, &CLumView::OnInsertFile},
    {kOpenFileAtCaret, &CLumView::OnOpenFileAtCaret},
};

CLumView::CLumView(CLumDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc) {
    m_bookmarks.fill(kNoPos);
    DocViews::Add(&m_doc, this);
    FontRequest request = DefaultEditorFontRequest();
    m_defaultFont = request;
    m_fontCharset = request.charset;
    m_font = CreateRequestedFont(request);
    m_glyphs = CGlyphTable::For(m_font, TextCodePage());
    m_painter = std::make_unique<CScreenPainter>();

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    m_clientRect = viewport()->rect();
    SetUpScrollBars();

    connect(&m_blinkTimer, &QTimer::timeout, this, &CLumView::OnBlink);
    m_autoScrollTimer.setInterval(kAutoScrollMs);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &CLumView::OnAutoScrollTimer);
}

CLumView::~CLumView() {
    // Any view that goes takes the open Find or Replace dialog with it.
    if (g_pFindDialog)
        CFindDialog::CloseOpen();
    ReleaseOutliner();
    DocViews::Remove(&m_doc, this);
}

bool CLumView::OnCommand(int id) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.id != id)
            continue;
        CCmdUI ui;
        ui.id = id;
        // A disabled command does nothing, whichever way it arrives.
        if (OnUpdateCommand(ui) && !ui.enabled)
            return true;
        CaretWatch watch(*this);
        (this->*entry.handler)();
        return true;
    }
    return false;
}

bool CLumView::OnUpdateCommand(CCmdUI& ui) {
    const bool writable = !m_doc.IsReadOnly();
    char pane[32];
    switch (ui.id) {
    case kUndo: ui.enabled = m_doc.CanUndo(); return true;
    case kRedo: ui.enabled = m_doc.CanRedo(); return true;
    case kLastEditPosition: ui.enabled = m_doc.CanUndo(); return true;
    case kCopy:
    case kAppendToClipboard:
    case kIndent:
    case kUnindent: ui.enabled = HasSelection(); return true;
    case kCut:
    case kReformat: ui.enabled = HasSelection() && writable; return true;
    case kInsertFile: ui.enabled = writable; return true;
    case kPaste: ui.enabled = writable && TextClipboard().HasText(); return true;
    case kShowHidden: ui.enabled = true; ui.checked = m_showHidden; return true;
    case kFindNext:
    case kFindPrevious:
    case kSearchBox: ui.enabled = SearchBoxHasEntries(); return true;
    case kPaneOverwrite: ui.text = m_overwrite ? viewstr::kOverwritePane : ""; return true;
    case kPaneReadOnly: ui.text = m_doc.IsReadOnly() ? viewstr::kReadOnlyPane : ""; return true;
    case kPaneEncoding: ui.text = std::string(EncodingName(m_doc.Encoding())); return true;
    case kPaneLineEnds: ui.text = std::string(LineEndsName(m_doc.LineEndKind())); return true;
    case kPaneLine:
        std::snprintf(pane, sizeof pane, viewstr::kLinePaneFormat, static_cast<long>(m_caretLine));
        ui.text = pane;
        return true;
    case kPaneColumn:
        std::snprintf(pane, sizeof pane, viewstr::kColumnPaneFormat, static_cast<int>(m_caretCol));
        ui.text = pane;
        return true;
    default: break;
    }
    for (const CommandEntry& entry : kCommands) {
        if (entry.id == ui.id) {
            ui.enabled = true;
            return true;
        }
    }
    return false;
}

CLumView::CaretWatch::CaretWatch(CLumView& view)
    : m_view(view), m_pos(view.m_caretPos), m_line(view.m_caretLine), m_col(view.m_caretCol) {}

CLumView::CaretWatch::~CaretWatch() {
    LUM_ASSERT(m_view.Text().IsPosition(m_view.m_caretPos));
    LUM_ASSERT(m_view.IsSelectionBound(m_view.m_selStart) && m_view.IsSelectionBound(m_view.m_selEnd));
    if (m_view.m_caretPos != m_pos || m_view.m_caretLine != m_line || m_view.m_caretCol != m_col) {
        m_view.ClaimPrimarySelection();
        Q_EMIT m_view.caretMoved();
    }
}

void CLumView::RouteCommand(int id) {
    LUM_ASSERT(FindCommand(id) != nullptr);  // the key table and the menus give rows only
    if (!OnCommand(id) && m_router != nullptr)
        m_router->Route(id);
}

// --- events ---

bool CLumView::event(QEvent* event) {
    if (event->type() == CGotoLineEvent::kType) {
        if (auto* request = dynamic_cast<CGotoLineEvent*>(event)) {
            CaretWatch watch(*this);
            OnGotoLineEvent(static_cast<std::int32_t>(request->Line()));
        }
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys of the key table and typed characters belong to the view, not to
        // shortcuts of the window around it; Alt with a letter stays the menus'.
        auto* key = static_cast<QKeyEvent*>(event);
        if (CommandForKey(key->key(), key->modifiers()) || IsTypedCharacter(*key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CLumView::IsTypedCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool menuKey = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    return !menuKey && !event.text().isEmpty();
}

void CLumView::keyPressEvent(QKeyEvent* event) {
    if (std::optional<int> command = CommandForKey(event->key(), event->modifiers())) {
        RouteCommand(*command);
        event->accept();
        return;
    }
    if (!IsTypedCharacter(*event)) {
        event->ignore();
        return;
    }
    CaretWatch watch(*this);
    TypeText(event->text());
    event->accept();
}

void CLumView::inputMethodEvent(QInputMethodEvent* event) { OnInputMethod(*event); }

bool CLumView::focusNextPrevChild(bool) { return false; }

void CLumView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    CreateCaret();
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
    ShowCaret();
    UpdateCaretPos();
    SetCaretPixel(m_caretX, m_caretY);
    m_painted = true;
    m_skipMouseMove = true;
    if (g_pFindDialog)
        g_pFindDialog->SetOwner(this);
    Q_EMIT activated(this, true);
    Q_EMIT caretMoved();
}

void CLumView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    DestroyCaret();
    Q_EMIT activated(this, false);
}

void CLumView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_painted = false;
    m_clientRect = viewport()->rect();
    ResetVScrollRange();
}

void CLumView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    m_painter->Paint(*this, painter, clip);
    PaintPreedit(painter);
    if (m_caretCreated && !m_caretHidden && m_blinkOn) {
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(CaretRect(), Qt::white);
    }
}

void CLumView::scrollContentsBy(int, int) {
    // The view moves its contents itself when it scrolls (OnVScroll, OnHScroll).
}

// --- repainting ---

void CLumView::RepaintAll() { viewport()->update(); }

int CLumView::RowOf(TextPos p) const { return p < m_topPos ? 0 : Text().CountLineBreaks(m_topPos, p); }

void CLumView::RepaintRows(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    if (lastRow < firstRow)
        return;
    const int top = firstRow * m_lineHeight;
    const int bottom = std::min(ClientBottom(), (lastRow + 1) * m_lineHeight);
    if (bottom > top)
        viewport()->update(QRect(0, top, ClientRight(), bottom - top));
}

void CLumView::RepaintCaretRow(int fromX) {
    fromX = std::max(fromX, 0);
    const int y = RowOf(m_caretPos) * m_lineHeight;
    if (y < ClientBottom() && fromX < ClientRight())
        viewport()->update(QRect(fromX, y, ClientRight() - fromX, m_lineHeight));
}

}  // namespace lum
