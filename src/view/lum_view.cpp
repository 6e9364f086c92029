// The view's life cycle, its events and the dispatch of commands to the handlers of the
// command groups.

#include "view/lum_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>

#include "base/lum_assert.h"
#include "display/font_request.h"
#include "display/glyph_table.h"
#include "plugins/outliner_event.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "view/column_commands.h"
#include "view/doc_views.h"
#include "view/editing_commands.h"
#include "view/find_commands.h"
#include "view/key_bindings.h"
#include "view/line_gutter.h"
#include "view/screen_painter.h"
#include "view/text_clipboard.h"
#include "view/view_commands.h"
#include "view/view_messages.h"

namespace lum {

using namespace cmd;

std::span<const ViewCommand> CLumView::WindowCommands() {
    // The table is static because the span returned points into it. The lambdas capture nothing
    // and so can stand in a constant table. kInsertControlChar merely sets a flag; the byte is
    // typed when TypeLiteralKey sees the next key.
    static constexpr ViewCommand kCommands[] = {
        {kOutline, [](CLumView& v) { v.OnOutline(); }},
        {kHelp, [](CLumView& v) { v.OnHelp(); }},
        {kReloadSettings, [](CLumView& v) { v.ReloadSettings(); }},
        {kFont, [](CLumView& v) { v.OnFontCommand(); }},
        {kContextMenu, [](CLumView& v) { v.OnContextMenuKey(); }},
        {kInsertControlChar, [](CLumView& v) { v.m_literalNextKey = true; }, IsWritable},
    };
    return kCommands;
}

// The steps depend on each other: the font is in use before anything is measured, and the gutter
// exists before LayOutGutter places it. The gutter is a child widget of the view, so Qt deletes it
// with the view. The watchers and the DocViews entry are taken back by the destructor.
CLumView::CLumView(CLumDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc) {
    DocViews::Add(&m_doc, this);
    m_doc.AddWatcher(*this);
    FontRequest request = DefaultEditorFontRequest();
    m_defaultFont = request;
    m_fontCharset = request.charset;
    m_font = CreateRequestedFont(request);
    UseFont(m_font, TextCodePage());
    m_painter = std::make_unique<ScreenPainter>();
    m_gutter = new CLineGutter(*this);
    m_doc.Marks().AddWatcher(*this);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // With tracking on, mouse moves arrive while no button is held too.
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    SetClientRect(viewport()->rect());
    SetUpScrollBars();
    LayOutGutter();

    connect(&m_blinkTimer, &QTimer::timeout, this, &CLumView::OnBlink);
    m_autoScrollTimer.setInterval(kAutoScrollMs);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &CLumView::OnAutoScrollTimer);
}

CLumView::~CLumView() {
    // Any view that goes takes the open Find or Replace dialog with it.
    if (g_pFindDialog)
        CFindDialog::CloseOpen();
    // The registrations end here, while the view's members still exist, so that no notice of the
    // document or its marks reaches a view that is partly gone.
    ReleaseOutliner();
    m_doc.Marks().RemoveWatcher(*this);
    m_doc.RemoveWatcher(*this);
    DocViews::Remove(&m_doc, this);
}

// The answer tells whether the command belongs to the view, not whether it ran: a disabled command
// gives true, so RouteCommand does not hand it on to the router.
bool CLumView::OnCommand(int id) {
    const ViewCommand* command = FindViewCommand(id);
    if (command == nullptr)
        return false;
    CmdUI ui;
    ui.id = id;
    // A disabled command does nothing, whichever way it arrives.
    if (OnUpdateCommand(ui) && !ui.enabled)
        return true;
    // The order of these two counts: locals are destroyed in reverse, so the edit is closed before
    // the watch compares the caret with where it was.
    CaretWatch watch(*this);
    OwnEdit edit(*this);
    // The block ends before the command runs, so a command not made for column blocks finds none.
    if (!KeepsColumnBlock(id))
        EndColumnBlock(*this);
    command->run(*this);
    return true;
}

// The search box and the status panes are answered first, as they need no row in the command
// table. For the rest, false means that the view does not know the command, and ui is left as it
// came.
bool CLumView::OnUpdateCommand(CmdUI& ui) {
    char pane[32];
    switch (ui.id) {
    case kSearchBox: ui.enabled = SearchBoxHasEntries(); return true;
    case kPaneOverwrite: ui.text = m_overwrite ? viewstr::kOverwritePane : ""; return true;
    case kPaneReadOnly: ui.text = m_doc.IsReadOnly() ? viewstr::kReadOnlyPane : ""; return true;
    case kPaneEncoding: ui.text = std::string(EncodingName(m_doc.Encoding())); return true;
    case kPaneLineEnds: ui.text = std::string(LineEndsName(m_doc.LineEndKind())); return true;
    case kPaneColoring: ui.text = ColoringPaneText(); return true;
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
    const ViewCommand* command = FindViewCommand(ui.id);
    if (command == nullptr)
        return false;
    // A command without an enabled test can be used at any time.
    ui.enabled = command->enabled == nullptr || command->enabled(*this);
    if (command->checked != nullptr)
        ui.checked = command->checked(*this);
    return true;
}

// Remembers the caret at the start of an action and compares at its end, so a handler that moves
// the caret in several steps causes one caretMoved signal from this watch, and none when the caret
// ends where it began.
CLumView::CaretWatch::CaretWatch(CLumView& view)
    : m_view(view), m_pos(view.m_caretPos), m_line(view.m_caretLine), m_col(view.m_caretCol) {}

CLumView::CaretWatch::~CaretWatch() {
    // Whatever the action did, it must leave the caret and both ends of the selection at valid
    // positions in the text as it now is.
    LUM_ASSERT(m_view.Text().IsPosition(m_view.m_caretPos));
    LUM_ASSERT(m_view.IsSelectionBound(m_view.m_selStart) && m_view.IsSelectionBound(m_view.m_selEnd));
    if (m_view.m_caretPos != m_pos || m_view.m_caretLine != m_line || m_view.m_caretCol != m_col) {
        m_view.ClaimPrimarySelection();
        Q_EMIT m_view.caretMoved();
    }
}

void CLumView::RouteCommand(int id) {
    LUM_ASSERT(FindCommand(id) != nullptr);  // the key table and the menus give rows only
    // The view has the first say; what it does not know goes to the router, and is dropped when
    // none is set.
    if (!OnCommand(id) && m_router != nullptr)
        m_router->Route(id);
}

void CLumView::OnFindDialogNotice(CFindDialog& dialog, FindNotice notice) {
    CaretWatch watch(*this);
    switch (notice) {
    case FindNotice::FindNext:
        // The dialog goes away after a match when its replacement is empty. With a replacement
        // entered it stays open, so that Replace can follow.
        if (FindNextFromDialog(*this, dialog) && dialog.ReplaceWith().empty()) {
            CFindDialog::DismissOpen();
            activateWindow();
            setFocus();
        }
        return;
    case FindNotice::Replace: {
        // The braces end the edit before the watch, declared further out, looks at the caret. Find
        // next changes no text and needs no OwnEdit.
        OwnEdit edit(*this);
        ReplaceSelection(*this, dialog);
        return;
    }
    case FindNotice::ReplaceAll: {
        OwnEdit edit(*this);
        ReplaceAllMatches(*this, dialog);
        return;
    }
    case FindNotice::Closing: CFindDialog::DismissOpen(); return;
    }
}

// --- events ---

void CLumView::OnGotoLineEvent(std::int32_t line) {
    ActivateFrame();
    GotoLine(line);
}

bool CLumView::event(QEvent* event) {
    if (event->type() == CGotoLineEvent::kType) {
        if (auto* request = dynamic_cast<CGotoLineEvent*>(event)) {
            // The event arrives outside OnCommand, so it needs a watch of its own for the caret's
            // move to be announced.
            CaretWatch watch(*this);
            OnGotoLineEvent(static_cast<std::int32_t>(request->Line()));
        }
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys of the key table and typed characters belong to the view, not to
        // shortcuts of the window around it; Alt with a letter stays the menus'.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // firing a shortcut. The tests are those of keyPressEvent, so a key claimed here is also
        // used there.
        if (CommandForKey(key->key(), key->modifiers()) || IsTypedCharacter(*key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CLumView::IsTypedCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Alt or Ctrl alone makes a key a menu key or a command, but both together count as typing:
    // AltGr arrives that way on Windows, where a German keyboard gives "@" for AltGr+Q.
    const bool menuKey = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    const bool controlKey = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    const QString text = event.text();
    if (menuKey || controlKey || text.isEmpty())
        return false;
    // The text of these three keys is itself a control character, which the test below would
    // refuse.
    const bool ownControlCharacter =
        event.key() == Qt::Key_Tab || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return ownControlCharacter ||
           std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Takes the key after kInsertControlChar. True means that the key is used up. For Ctrl+A, the
// press of Ctrl has no byte and is swallowed with the flag still set; A with Ctrl then gives byte
// 1. An arrow key has no byte either, but gives false and is handled as usual.
bool CLumView::TypeLiteralKey(const QKeyEvent& event) {
    if (!m_literalNextKey)
        return false;
    std::optional<unsigned char> byte = ControlByteOfKey(event.key(), event.modifiers(), event.text());
    if (!byte)
        return IsModifierKey(event.key());  // Ctrl on its own: the key is still to come
    m_literalNextKey = false;
    CaretWatch watch(*this);
    OwnEdit edit(*this);
    TypeByteAsIs(*this, *byte);
    return true;
}

void CLumView::keyPressEvent(QKeyEvent* event) {
    if (TypeLiteralKey(*event)) {
        event->accept();
        return;
    }
    // Cleared before the command runs, not after: the command may be kInsertControlChar, which
    // sets the flag for the next key.
    m_literalNextKey = false;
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
    OwnEdit edit(*this);
    TypeText(*this, event->text());
    event->accept();
}

void CLumView::inputMethodEvent(QInputMethodEvent* event) { OnInputMethod(*event); }

// Keeps Qt from using Tab and Shift+Tab to move the focus, so that both reach keyPressEvent.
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
    // The open dialog sends its notices to its owner, so it follows the focus from view to view.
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
    SetClientRect(viewport()->rect());
    PlaceGutter();
    // The scroll range depends on the new client size, so it comes after SetClientRect and
    // PlaceGutter.
    ResetVScrollRange();
    // The rows follow the new width, and the numbers beside them.
    if (m_wrap) {
        UpdateCaretPos();
        m_gutter->update();
    }
}

// One painter for all views, made at its first use. It may be empty, which paintEvent tests before
// calling it.
CLumView::OverlayPainter& CLumView::Overlay() {
    static OverlayPainter painter;
    return painter;
}

// Gives back the painter that was set before, so that a caller can restore it.
CLumView::OverlayPainter CLumView::SetOverlayPainter(OverlayPainter painter) {
    return std::exchange(Overlay(), std::move(painter));
}

void CLumView::paintEvent(QPaintEvent* event) {
    m_repaintAllPending = false;
    // The cache must learn of the last change before the text is painted, since the painter reads
    // it to colour comments.
    if (m_hasUncachedChange) {
        m_commentCache.NoteChange(m_uncachedChange.pos, m_uncachedChange.removed, m_uncachedChange.inserted);
        m_hasUncachedChange = false;
    }
    QPainter painter(viewport());
    const QRect clip = event->rect();
    if (m_wrap)
        SetTopRow(TopRow());  // a new width may have moved the rows' starts
    // From here on the order is that of the layers: the text, the column block, the overlay, the
    // text being composed by the input method, and the caret on top.
    const bool painted =
        m_wrap
            ? m_painter->PaintWrapped(Text(), *this, *this, Rows(), m_commentCache, m_treeColoring.get(), painter, clip)
            : m_painter->Paint(Text(), *this, *this, m_commentCache, m_treeColoring.get(), painter, clip);
    if (painted)
        m_painted = true;
    if (HasColumnBlock(*this))
        PaintColumnBlock(*this, painter, clip);
    if (m_wrap)
        ResetVScrollRange();  // the rows seen so far make the estimate
    if (OverlayPainter& overlay = Overlay())
        overlay(*this, painter, clip);
    PaintPreedit(painter);
    if (m_caretCreated && !m_caretHidden && m_blinkOn) {
        // Difference with white inverts what is there: a white background turns black under the
        // caret and black text white. The caret must come last, or later painting would cover it.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(CaretRect(), Qt::white);
    }
}

void CLumView::scrollContentsBy(int, int) {
    // The view moves its contents itself when it scrolls (OnVScroll, OnHScroll).
}

void CLumView::ActivateFrame() {
    // Climbs to the nearest MDI window around the view and stops there; a view in no such window
    // is left as it is. A minimized window is restored before it is made active.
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

// --- repainting ---

void CLumView::RepaintAll() {
    viewport()->update();
    m_gutter->update();
    // Stays set until the next paintEvent clears it.
    m_repaintAllPending = true;
}

void CLumView::RepaintRect(const QRect& rect) { viewport()->update(rect); }

void CLumView::RepaintRows(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    if (lastRow < firstRow)
        return;
    const int top = firstRow * LineHeight();
    const int bottom = std::min(ClientBottom(), (lastRow + 1) * LineHeight());
    if (bottom > top)
        viewport()->update(QRect(0, top, ClientRight(), bottom - top));
    // Wrapped, a row may now belong to another line than before: its number goes with it.
    if (m_wrap && bottom > top)
        m_gutter->RepaintRows(firstRow, lastRow);
}

void CLumView::RepaintCaretRow(int fromX) {
    fromX = std::max(fromX, 0);
    // The row is counted from the top of the window. A caret below the window repaints nothing, as
    // the tests of y show.
    const int y = RowOf(m_caretPos) * LineHeight();
    // A wrapped line flows on into the rows below, and may push the lines below down.
    const int height = m_wrap ? ClientBottom() - y : LineHeight();
    // Wrapped, the area starts at the left edge whatever fromX is, because the rows below the
    // caret's may change over their whole width.
    if (y < ClientBottom() && fromX < ClientRight())
        viewport()->update(QRect(m_wrap ? 0 : fromX, y, ClientRight() - (m_wrap ? 0 : fromX), height));
    if (m_wrap && y < ClientBottom())
        m_gutter->update(QRect(0, y, m_gutter->width(), height));
}

}  // namespace lum
