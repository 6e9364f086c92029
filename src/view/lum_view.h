#pragma once
// The editing view: one window onto one document's text, with its own top line, caret,
// selection, bookmarks, scroll state and font. A document can have several views; each
// watches its document's text (text/text_change.h), so that every change, made through
// any of them, moves the marks of all.
//
// CLumView is the widget: it turns the window system's events into commands and shows
// the text. It is made of parts, each in a file pair of its own:
//   view/view_state.h      ViewState: caret, selection, marks, top line and their rules
//                          (core library, no Qt)
//   view/view_geometry.h   ViewGeometry: the font's measures, the client area, the
//                          scroll offset and the mappings between positions and pixels
//   view/screen_painter.h  ScreenPainter: paints the window from the text, state and geometry
//   view/view_commands.h   the command table, each kind of command in a group of its own
//                          (movement, editing, clipboard, navigation, find, blocks)
// The widget's own work is spread over these files:
//   lum_view.cpp           life cycle, key, focus and paint events, command dispatch,
//                          the commands that are the window's own
//   view_update.cpp        initial update, following the text's changes and whole-text
//                          updates, the settings reload and the font
//   view_caret.cpp         placing, showing and drawing the caret; going to a line
//   view_scroll.cpp        the scroll bars, scrolling, the wheel
//   view_wrap.cpp          long lines wrapped at the window's edge: rows on screen for
//                          the caret, scrolling, the mouse and the scroll bar
//   view_mouse.cpp         clicks, double clicks, drag selection with automatic scrolling
//   view_drag_drop.cpp     text dragged out of the view and dropped into it
//   view_input_method.cpp  input methods and the primary selection
//   view_context_menu.cpp  the menu of the right button
//   view_outline.cpp       the outliner library and its list window
//   view_help.cpp          help on the word at the caret
//   view_gutter.cpp        the line-number gutter beside the text (view/line_gutter.h)
//                          and the caret's line drawn in a background of its own
//   view_coloring.cpp      the colours by the document's grammar, shared by its views

#include <QAbstractScrollArea>
#include <QFont>
#include <QKeyEvent>
#include <QLibrary>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/code_page.h"
#include "display/comment_scan.h"
#include "display/font_request.h"
#include "search/find_dialog.h"
#include "services/command_target.h"
#include "text/gutter_marks.h"
#include "text/lum_doc.h"
#include "view/view_commands.h"
#include "view/view_geometry.h"
#include "view/view_state.h"
#include "view/wrap_rows.h"

namespace lum {

class ScreenPainter;
class CLineGutter;
struct GutterRow;
class DocColoring;

class CLumView : public QAbstractScrollArea,
                 public ICommandTarget,
                 public IFindDialogOwner,
                 public ITextWatcher,
                 public IGutterMarksWatcher,
                 private ViewState,
                 private ViewGeometry {
    Q_OBJECT

public:
    using ViewGeometry::CharWidth;
    using ViewGeometry::Glyphs;
    using ViewGeometry::LineHeight;
    using ViewState::HasSelection;
    using ViewState::IsBookmarked;
    using ViewState::IsDraggingOut;
    using ViewState::kBookmarkCount;
    using ViewState::SelectionColumnsOnLine;

    explicit CLumView(CLumDoc& doc, QWidget* parent = nullptr);
    ~CLumView() override;

    CLumDoc& GetDocument() { return m_doc; }
    const CLumDoc& GetDocument() const { return m_doc; }
    void SetRouter(ICommandRouter* router) { m_router = router; }

    // --- commands: a row of the command table, run on this view ---
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;
    // The rows of the commands that are the window's own: its font, the settings, the
    // context menu, the outline and help.
    static std::span<const ViewCommand> WindowCommands();

    // --- the document ---
    void OnInitialUpdate();
    // A change of the text (edit), or without one the whole text as hint says.
    void OnUpdate(CLumView* sender, int hint, const TextChange* edit);
    void OnTextChanged(const CLumDoc& doc, const TextChange& change) override;

    // --- the place kept across a reload or a restart ---
    ViewPlace Place() const { return PlaceIn(Text()); }
    // The caret, top line and bookmarks go where place says, kept inside the text; the
    // caret comes into the window.
    void GoToPlace(const ViewPlace& place);

    // --- the state, for the status panes, the tests and other parts ---
    std::int32_t CaretLine() const { return m_caretLine; }
    std::int32_t CaretColumn() const { return m_caretCol; }
    bool IsOverwrite() const { return m_overwrite; }
    TextPos CaretPos() const { return m_caretPos; }
    TextPos TopPos() const { return m_topPos; }
    TextPos SelStart() const { return m_selStart; }
    TextPos SelEnd() const { return m_selEnd; }
    bool IsSyntaxColored() const { return m_syntaxColor; }
    DocColoring* TreeColoring() const { return m_treeColoring.get(); }
    bool IsShowingHidden() const { return m_showHidden; }
    const std::array<TextPos, kBookmarkCount>& Bookmarks() const { return m_bookmarks; }
    TextPos LastFound() const { return m_lastFound; }
    // The sideways offset in pixels; on lines of hundreds of megabytes it may pass what an
    // int holds, and reads as the int nearest to it.
    int HScroll() const { return static_cast<int>(std::max<std::int64_t>(m_hScroll, INT32_MIN)); }
    int VScrollScale() const { return m_vScrollScale; }
    int CaretX() const { return m_caretX; }
    int CaretY() const { return m_caretY; }
    bool IsCaretHidden() const { return m_caretHidden; }
    const QFont& ViewFont() const { return m_font; }
    const LineWidths& LongLineWidths() const { return Widths(); }
    // The list window of the last outline, while it is open.
    QWidget* OutlineWindow() const { return m_outlineWnd.data(); }

    // --- what the command groups work with ---
    ViewState& State() { return *this; }
    const ViewState& State() const { return *this; }
    const ViewGeometry& Geometry() const { return *this; }
    TextBuffer& Text() { return m_doc.Buffer(); }
    const TextBuffer& Text() const { return m_doc.Buffer(); }
    CodePage TextCodePage() const { return m_doc.Encoding(); }
    std::int32_t LastLine() const { return Text().LineBreaks() + 1; }
    // 0, or behind a UTF-8 byte order mark that starts the text.
    TextPos TextStartPos() const;
    void RepaintAll();
    void RepaintRect(const QRect& rect);
    void RepaintRows(int firstRow, int lastRow);
    void RepaintCaretRow(int fromX);
    // The window's row of p: 0 above the window, and no more than the rows below it.
    int RowOf(TextPos p) const { return m_wrap ? WrappedRowOf(p) : ViewGeometry::RowOf(Text(), m_topPos, p); }

    // --- the gutter and the current line (view_gutter.cpp) ---
    // The number of the window's top line.
    std::int32_t TopLine() const;
    // The rows firstRow..lastRow of the window as the gutter numbers them, fewer below
    // the text's end.
    void GutterRows(int firstRow, int lastRow, std::vector<GutterRow>& rows) const;
    // The y of the row drawn as the caret's, -1 while the caret is outside the window.
    int CurrentRowY() const { return m_currentRowY; }
    // The gutter as the line-number setting and the text's length want it: shown or
    // hidden, as wide as the last line's number; the text area moves beside it.
    void LayOutGutter();
    const CLineGutter& Gutter() const { return *m_gutter; }
    // The gutter's width while it shows, else 0.
    int GutterWidth() const;
    // A press at y in the gutter selects that row's line; with extend (Shift, or the
    // button held down and dragged) the selection runs by whole lines from the line the
    // press began on, scrolling by a line when y lies above or below the window.
    void SelectLinesFromGutter(int y, bool extend, bool dragging);
    void OnGutterMarksChanged(std::int32_t first, std::int32_t last) override;

    // --- the caret (view_caret.cpp) ---
    void UpdateCaretPos();
    void PlaceCaret(TextPos pos);
    void RecenterIfCaretHidden();
    // Places the caret and sets the selection as a search or a command of another group
    // would, with the line and column brought up to date.
    void SetCaretAndSelection(TextPos caret, TextPos selStart, TextPos selEnd);
    void GotoLine(std::int32_t line);
    // GotoLine, then the caret column bytes into that line (1 is its start), stopping at
    // the line's end.
    void GotoLineAndColumn(std::int32_t line, std::int32_t column);

    // --- pixels (view/view_geometry.h) ---
    TextPos PositionFromPoint(int x, TextPos lineStart, const std::string& lineText) const {
        return ViewGeometry::PositionFromPoint(Text(), x, lineStart, lineText);
    }
    TextPos PositionFromPoint(int x, TextPos lineStart) const {
        return ViewGeometry::PositionFromPoint(Text(), x, lineStart);
    }
    QRect LineSpanRect(TextPos a, TextPos b) const {
        return m_wrap ? WrappedSpanRect(a, b) : ViewGeometry::LineSpanRect(Text(), m_topPos, a, b);
    }
    // The x of a text position: the text origin plus the width of its line (of its row,
    // while wrapping) up to it; far outside the window it stands at the nearest of +-2^30.
    int XOfPosition(TextPos p) const { return m_wrap ? WrappedXOf(p) : ViewGeometry::XOfPosition(Text(), p); }

    // --- scrolling (view_scroll.cpp) ---
    enum class VScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom, ThumbPosition, EndScroll };
    enum class HScrollCode { LineLeft, LineRight, PageLeft, PageRight, ThumbTrack, Other };
    void OnVScroll(VScrollCode code, int thumb = 0);
    void OnHScroll(HScrollCode code, int thumb = 0);
    int VThumb() const;
    void SetVThumb(int thumb);
    void SetVThumbToCaret();
    void ResetVScrollRange();

    // --- long lines wrapped at the window's edge (view_wrap.cpp) ---
    // While the view wraps, m_topPos is the start of the window's top row, which may lie
    // inside a line; the sideways offset stays 0 and the horizontal scroll bar is hidden.
    bool IsWrapping() const { return m_wrap; }
    void SetWrapping(bool on);
    // The rows of the text as the window's width wraps it now.
    WrapRows& Rows() const;
    WrapRow TopRow() const { return Rows().RowAt(Text(), std::min(m_topPos, Text().Length())); }
    WrapRow RowAt(TextPos p) const { return Rows().RowAt(Text(), p); }
    void SetTopRow(const WrapRow& row) { m_topPos = row.start; }
    // The caret on the row count rows away (Up, Down, Page Up, Page Down), at the x the
    // caret had when such moves began.
    void MoveCaretByRows(std::int64_t count);
    // The top row moved so that the caret's row shows at the window's last row.
    void ShowCaretRowAtBottom();
    // The text position a click at point hits.
    TextPos WrappedPositionAt(QPoint point) const;

    // --- text dragged out (view_drag_drop.cpp) ---
    // A press inside the selection waits for the mouse to move; the data offered is the
    // selected text with line feeds. The runner carries a drag to its end and answers
    // the action the target took; tests put in their own.
    // What a feature draws over the text of every view (a language server's underlines),
    // after the text and before the caret. Returns the painter it replaces.
    using OverlayPainter = std::function<void(const CLumView& view, QPainter& painter, const QRect& clip)>;
    static OverlayPainter SetOverlayPainter(OverlayPainter painter);

    using DragRunner = std::function<Qt::DropAction(CLumView& source, QMimeData* data, Qt::DropActions allowed)>;
    static DragRunner SetDragRunner(DragRunner runner);
    bool IsDragPending() const { return m_dragPending; }
    std::unique_ptr<QMimeData> SelectionDragData() const;

    // --- other programs (view_input_method.cpp) ---
    // The selection decoded for other programs (the primary selection, input methods).
    QString SelectedText() const;
    // The selection's exact bytes in the program's own clipboard format (text/clip_bytes.h).
    QByteArray SelectedClipBytes() const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The open Find or Replace dialog speaks to the view that had the focus last.
    void OnFindDialogNotice(CFindDialog& dialog, FindNotice notice) override;

Q_SIGNALS:
    void activated(lum::CLumView* view, bool active);
    void caretMoved();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Emits caretMoved when the caret's position, line or column changed meanwhile.
    class CaretWatch {
    public:
        explicit CaretWatch(CLumView& view);
        ~CaretWatch();
        CaretWatch(const CaretWatch&) = delete;
        CaretWatch& operator=(const CaretWatch&) = delete;

    private:
        CLumView& m_view;
        TextPos m_pos;
        std::int32_t m_line;
        std::int32_t m_col;
    };
    // While it lives, the text changes the document announces are this view's own: its
    // command places the caret and the selection, and repaints what it changed. They are
    // one undo step: a command is undone whole, a typed key by itself.
    class OwnEdit {
    public:
        explicit OwnEdit(CLumView& view) : m_view(view), m_step(view.m_doc) { ++m_view.m_ownEdits; }
        ~OwnEdit() { --m_view.m_ownEdits; }
        OwnEdit(const OwnEdit&) = delete;
        OwnEdit& operator=(const OwnEdit&) = delete;

    private:
        CLumView& m_view;
        UndoStep m_step;
    };
    // Milliseconds between two passes of automatic scrolling while dragging outside.
    static constexpr int kAutoScrollMs = 25;

    // lum_view.cpp
    // A command of the key table: the view's own, or the router's.
    void RouteCommand(int id);
    static OverlayPainter& Overlay();
    // A key that types a character. Alt with a key (without Ctrl) belongs to the menus, Ctrl
    // with a key (without Alt, which some keyboards add for their third characters) is a
    // command or nothing, and a control character is typed only by Tab and Enter, never
    // as the text some keyboards give a key with Ctrl.
    static bool IsTypedCharacter(const QKeyEvent& event);
    // The next key is typed as its control character (Insert control character); true when
    // the key was taken so.
    bool TypeLiteralKey(const QKeyEvent& event);
    // A selection end is a text position, or kNoPos when there is no selection.
    bool IsSelectionBound(TextPos p) const { return p == kNoPos || Text().IsPosition(p); }
    void ActivateFrame();
    void OnGotoLineEvent(std::int32_t line);

    // view_update.cpp
    void MeasureFont() {
        MeasureTabs(Text().TabLength());
        Measure(m_font, TextCodePage());
        LayOutGutter();
    }
    void ApplyFont(const QFont& font);
    void ResetPosition();
    // Every view follows every change; the one whose command made it keeps placing its
    // own caret and selection.
    void FollowChange(const TextChange& change);
    TextPos EndOfWindow() const;
    void ForgetCommentScans();
    bool PathIsCSource() const;
    // view_coloring.cpp: after the scanner's flag is decided, whether the document's
    // grammar colours the view instead.
    void ChooseTreeColoring();
    // The language whose grammar colours the view, with ", plain" while it cannot.
    std::string ColoringPaneText() const;
    void ReloadSettings();
    void OnFontCommand();

    // view_caret.cpp
    void StepOverByteOrderMark();
    void CreateCaret();
    void DestroyCaret();
    void HideCaret();
    void ShowCaret();
    void SetCaretPixel(int x, int y);
    // Scrolls sideways by as many steps of five columns as the caret at pos needs, as if
    // stepped one by one; leaves the caret's x in m_caretX.
    void PageSidewaysToShow(TextPos pos);
    QRect CaretRect() const;
    void RestartBlink();
    void OnBlink();

    // view_scroll.cpp
    void SetUpScrollBars();
    void ComputeVScrollScale();
    void SetHThumb(int thumb);
    void OnVScrollAction(int action);
    void OnHScrollAction(int action);
    void ScrollContents(int dx, int dy);

    // view_wrap.cpp
    int WrappedRowOf(TextPos p) const;
    QRect WrappedSpanRect(TextPos a, TextPos b) const;
    int WrappedXOf(TextPos p) const;
    std::int64_t RowsFromTop(TextPos p) const;
    void OnVScrollWrapped(VScrollCode code, int thumb);
    void RecenterWrapped();
    void SetVThumbWrapped(const WrapRow& row, std::int32_t lineIndex);
    std::int64_t WrapScrollRows() const;
    // The 0-based index of the line at lineStart.
    std::int32_t LineIndexOf(TextPos lineStart) const;
    void FollowChangeWrapped(TextPos oldTop, const TextChange& change);

    // view_mouse.cpp
    bool MoveCaretToPoint(QPoint point, Qt::KeyboardModifiers keys);
    bool AutoScrollPass();
    void OnAutoScrollTimer();
    void UpdateMouseCursor(int x);

    // view_drag_drop.cpp
    void StartTextDrag();
    void DragColumnBlockOut();
    void FinishTextDrag(Qt::DropAction result);
    void DeleteDraggedText();
    bool InsideDraggedText(TextPos p) const;
    bool OffersDroppableText(const QDropEvent& event) const;
    void ScrollAtDropEdges(QPoint point);
    void AnswerDrag(QDropEvent& event);
    bool DropText(const QDropEvent& event);

    // view_input_method.cpp
    void OnInputMethod(QInputMethodEvent& event);
    void PaintPreedit(QPainter& painter) const;
    void ClaimPrimarySelection();
    void PastePrimarySelection(const QPoint& point);

    // view_context_menu.cpp: the context menu from the keyboard opens at the caret, as the
    // right button would open it there.
    void OnContextMenuKey();
    void ShowContextMenu(QPoint globalCentre);

    // view_outline.cpp
    void OnOutline();
    void ReleaseOutliner();

    // view_gutter.cpp
    // The caret's row is the one at y now (-1 outside the window): the rows it left and
    // reached are painted again, in the text and in the gutter.
    void FollowCaretRow(int y);
    void RepaintRowAt(int y);
    // Beside the text area, as high as it.
    void PlaceGutter();
    // A change at pos made the text delta line feeds longer: the gutter follows.
    void FollowLineCount(std::int32_t delta, TextPos pos);

    // view_help.cpp
    void OnHelp();
    // The selected text, or the word at or just before the caret; empty when there is none
    // or the selection is too long for a keyword.
    std::string HelpWord() const;

    CLumDoc& m_doc;
    ICommandRouter* m_router = nullptr;
    // How many OwnEdit scopes are open.
    int m_ownEdits = 0;
    // The place taken just before the document reloads its file, for after the reload.
    std::optional<ViewPlace> m_placeBeforeReload;

    int m_caretX = 0;
    int m_caretY = 0;
    bool m_caretHidden = false;
    bool m_caretCreated = false;
    QFont m_font;
    // The default editor font as this view last took it: a new default, chosen in the
    // options, reaches the view with the settings reload.
    FontRequest m_defaultFont;
    int m_fontCharset = 0;
    bool m_painted = false;
    bool m_skipMouseMove = false;
    // The whole window is to be painted again; cleared by the paint.
    bool m_repaintAllPending = false;
    // Insert control character is waiting for the key to type as its byte.
    bool m_literalNextKey = false;

    // The caret is drawn by the view; it blinks while the view has the focus.
    QTimer m_blinkTimer;
    bool m_blinkOn = true;
    QString m_preedit;  // an input method's text not yet committed, shown at the caret
    int m_caretShownX = 0;
    int m_caretShownY = 0;

    // Drag selection: the button is held, the last point the mouse was seen at and the
    // keys then held; passes of automatic scrolling run while it is outside the window.
    bool m_leftButtonDown = false;
    bool m_marginCursorShown = false;
    QPoint m_lastMousePoint;
    Qt::KeyboardModifiers m_lastMouseKeys;
    QTimer m_autoScrollTimer;

    // Drag and drop of text; the range dragged out is the state's. m_oleDragActive is set
    // while a drag is over the view and while it drags text out.
    bool m_dragPending = false;
    QPoint m_dragPressPoint;
    bool m_oleDragActive = false;
    bool m_dropAccepting = false;
    int m_wheelRemainder = 0;
    CommentScanCache m_commentCache;
    // The changes of the text since the last paint, merged into one: the cache hears of
    // them when the painter is about to ask it.
    TextChange m_uncachedChange;
    bool m_hasUncachedChange = false;
    std::unique_ptr<ScreenPainter> m_painter;
    // The document's colours by its grammar, shared with its other views; null when the
    // scanner colours the view or nothing does.
    std::shared_ptr<DocColoring> m_treeColoring;

    // Wrapping long lines: on or off, the rows it found, the scale the scroll bar had
    // before, and the x that Up and Down keep (valid while the caret stands at m_goalPos).
    bool m_wrap = false;
    mutable WrapRows m_wrapRows;
    int m_unwrappedScale = 1;
    TextPos m_goalPos = kNoPos;
    std::int64_t m_goalX = 0;
    // The gutter, a child widget beside the text area; hidden while line numbers are off.
    CLineGutter* m_gutter = nullptr;
    // The y of the row painted as the caret's line, -1 when it lies outside the window.
    int m_currentRowY = -1;
    // A line start whose line number is known, to count the top line's number from.
    mutable TextPos m_knownLinePos = 0;
    mutable std::int32_t m_knownLine = 1;
    // The line a selection by the gutter's numbers started from.
    TextPos m_gutterAnchor = 0;

    // The outliner library this view loaded first; it stays until the view goes, and so
    // does the list window it returned last, unless the user closes it.
    std::unique_ptr<QLibrary> m_outliner;
    QPointer<QWidget> m_outlineWnd;
};

}  // namespace lum
