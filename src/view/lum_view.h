#pragma once
// The editing view: one window onto one document's text, with its own top line, caret,
// selection, bookmarks, scroll state and font. Every key, click and command that edits or
// moves goes through it. A document can have several views; an edit made in one is
// passed to the others as a CEditHint so that all stay on the same text.
//
// The implementation is split by concern: lum_view.cpp (life cycle, events, command
// dispatch), view_update.cpp (initial update, edit notifications, settings, font),
// view_caret.cpp (caret and pixel geometry), view_scroll.cpp, view_movement.cpp,
// view_editing.cpp, view_clipboard.cpp, view_mouse.cpp, view_navigation.cpp, view_find.cpp
// (the Find and Replace dialogs and Find next), view_blocks.cpp (case, number base, blanks
// and tabs, reformat, inserting and opening files), view_context_menu.cpp (the menu of the
// right button), view_drag_drop.cpp (text dragged out of the view and dropped into it),
// view_outline.cpp (the outliner library and its list window), view_line_widths.cpp (the
// widths of lines of any length), and the painter in view/screen_painter.cpp.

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
#include <string>

#include "display/code_page.h"
#include "display/comment_scan.h"
#include "display/font_request.h"
#include "display/line_widths.h"
#include "search/find_dialog.h"
#include "services/command_target.h"
#include "text/lum_doc.h"
#include "view/edit_hint.h"

namespace lum {

class CGlyphTable;
class CScreenPainter;

// The part of one line the selection covers, for the painter: first and last selected
// character (inclusive, 0-based, -1 for none) and whether the highlight runs on to the
// right edge of the window.
struct SelectionColumns {
    std::int32_t first = -1;
    std::int32_t last = -1;
    bool runOn = false;
};

class CLumView : public QAbstractScrollArea, public ICommandTarget, public IFindDialogOwner {
    Q_OBJECT

public:
    static constexpr int kBookmarkCount = 16;

    explicit CLumView(CLumDoc& doc, QWidget* parent = nullptr);
    ~CLumView() override;

    CLumDoc& GetDocument() { return m_doc; }
    const CLumDoc& GetDocument() const { return m_doc; }
    void SetRouter(ICommandRouter* router) { m_router = router; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    void OnInitialUpdate();
    void OnUpdate(CLumView* sender, int hint, const CEditHint* edit);

    std::int32_t CaretLine() const { return m_caretLine; }
    std::int32_t CaretColumn() const { return m_caretCol; }
    bool IsOverwrite() const { return m_overwrite; }

    // --- state for tests, the painter and the later command groups ---
    TextPos CaretPos() const { return m_caretPos; }
    TextPos TopPos() const { return m_topPos; }
    TextPos SelStart() const { return m_selStart; }
    TextPos SelEnd() const { return m_selEnd; }
    bool HasSelection() const { return m_selStart >= 0 && m_selEnd >= 0 && m_selStart != m_selEnd; }
    int LineHeight() const { return m_lineHeight; }
    int CharWidth() const { return m_charWidth; }
    // The sideways offset in pixels; on lines of hundreds of megabytes it may pass what an
    // int holds, and reads as the int nearest to it.
    int HScroll() const { return static_cast<int>(std::max<std::int64_t>(m_hScroll, INT32_MIN)); }
    int VScrollScale() const { return m_vScrollScale; }
    int CaretX() const { return m_caretX; }
    int CaretY() const { return m_caretY; }
    bool IsCaretHidden() const { return m_caretHidden; }
    bool IsSyntaxColored() const { return m_syntaxColor; }
    bool IsShowingHidden() const { return m_showHidden; }
    const std::array<TextPos, kBookmarkCount>& Bookmarks() const { return m_bookmarks; }
    bool IsBookmarked(TextPos lineStart) const;
    const QFont& ViewFont() const { return m_font; }
    const CGlyphTable& Glyphs() const { return *m_glyphs; }
    const CLineWidths& LineWidths() const { return m_lineWidths; }
    // The list window of the last outline, while it is open.
    QWidget* OutlineWindow() const { return m_outlineWnd.data(); }

    // Places the caret and sets the selection as a search or a command of another group
    // would, with the line and column brought up to date.
    void SetCaretAndSelection(TextPos caret, TextPos selStart, TextPos selEnd);

    // --- the machinery the command groups share ---
    void UpdateCaretPos();
    void PlaceCaret(TextPos pos);
    void RecenterIfCaretHidden();
    TextPos PositionFromPoint(int x, TextPos lineStart, const std::string& lineText) const;
    // The same for the line at lineStart as the document holds it, read where it lies.
    TextPos PositionFromPoint(int x, TextPos lineStart) const;
    QRect LineSpanRect(TextPos a, TextPos b) const;
    SelectionColumns SelectionColumnsOnLine(TextPos lineStart, std::int32_t length) const;
    // The x of a text position: the text origin plus the width of its line up to it; far
    // outside the window it stands at the nearest of +-2^30.
    int XOfPosition(TextPos p) const;

    enum class VScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom, ThumbPosition, EndScroll };
    enum class HScrollCode { LineLeft, LineRight, PageLeft, PageRight, ThumbTrack, Other };
    void OnVScroll(VScrollCode code, int thumb = 0);
    void OnHScroll(HScrollCode code, int thumb = 0);

    // Edit bookkeeping shared by every command that changes the text.
    void ShiftMarksForEdit(TextPos pos, std::int32_t n, bool inserted);
    void DropMarksInRange(TextPos from, TextPos to);
    void DeleteSelection();
    void Notify(const CEditHint& hint);

    void GotoLine(std::int32_t line);
    // GotoLine, then the caret column bytes into that line (1 is its start), stopping at
    // the line's end.
    void GotoLineAndColumn(std::int32_t line, std::int32_t column);

    // Dragging text out: a press inside the selection waits for the mouse to move; the
    // data offered is the selected text with CR LF line ends. The runner carries a drag
    // to its end and answers the action the target took; tests put in their own.
    using DragRunner = std::function<Qt::DropAction(CLumView& source, QMimeData* data, Qt::DropActions allowed)>;
    static DragRunner SetDragRunner(DragRunner runner);
    bool IsDragPending() const { return m_dragPending; }
    bool IsDraggingOut() const { return m_dragSrcStart != kNoPos; }
    std::unique_ptr<QMimeData> SelectionDragData() const;

    // The selection decoded for other programs (the primary selection, input methods).
    QString SelectedText() const;
    // The selection's exact bytes in the program's own clipboard format (text/clip_bytes.h).
    QByteArray SelectedClipBytes() const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The open Find or Replace dialog speaks to the view that had the focus last.
    void OnFindDialogNotice(CFindDialog& dialog, FindNotice notice) override;
    TextPos LastFound() const { return m_lastFound; }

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
    friend class CScreenPainter;
    struct CommandEntry;
    static const CommandEntry kCommands[];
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
    // Milliseconds between two passes of automatic scrolling while dragging outside.
    static constexpr int kAutoScrollMs = 25;

    // A command of the key table: the view's own, or the router's.
    void RouteCommand(int id);
    // A key that types a character; Alt with a key (without Ctrl) belongs to the menus.
    static bool IsTypedCharacter(const QKeyEvent& event);

    TextBuffer& Text() { return m_doc.Buffer(); }
    const TextBuffer& Text() const { return m_doc.Buffer(); }
    // A selection end is a text position, or kNoPos when there is no selection.
    bool IsSelectionBound(TextPos p) const { return p == kNoPos || Text().IsPosition(p); }
    std::int32_t LastLine() const { return Text().LineBreaks() + 1; }
    int ClientBottom() const { return m_clientRect.bottom() + 1; }
    int ClientRight() const { return m_clientRect.right() + 1; }
    int RowsPerPage() const { return ClientBottom() / m_lineHeight; }
    std::int64_t TextOrigin() const { return m_charWidth + m_hScroll; }
    CodePage TextCodePage() const { return m_doc.Encoding(); }
    void RepaintAll();
    void RepaintRows(int firstRow, int lastRow);
    void RepaintCaretRow(int fromX);
    int RowOf(TextPos p) const;

    // view_update.cpp
    void MeasureFont();
    void ApplyFont(const QFont& font);
    void ResetPosition();
    void ApplyEditHint(const CEditHint& edit);
    void FollowCaretLine(TextPos pos, std::int32_t delta, TextPos oldCaret);
    TextPos EndOfWindow() const;
    void NoteEditForPainter(const CEditHint& edit);
    bool PathIsCSource() const;
    void ReloadSettings();
    void OnFontCommand();

    // view_line_widths.cpp: widths of lines of any length
    LineLayout TextLayout() const;
    // The layout the painter draws in, with the glyphs of hidden characters when shown.
    LineLayout ShownLayout() const;
    std::int64_t TextX(TextPos p) const;
    static int NearestPixel(std::int64_t x);
    // The width along a line at which a click at x hits: the hit origin lies one character
    // right of the drawing origin.
    std::int64_t HitWidth(int x) const;
    // Scrolls sideways by as many steps of five columns as the caret at pos needs, as if
    // stepped one by one; leaves the caret's x in m_caretX.
    void PageSidewaysToShow(TextPos pos);
    // CountLineBreaks(from, to), without counting along a long line known to hold none.
    std::int32_t LineBreaksBetween(TextPos from, TextPos to) const;
    // The text of the line at pos before an edit there, for RepaintIfCommentsChange; nothing
    // in a view without syntax colours or on a long line.
    std::optional<std::string> LineBeforeEdit(TextPos pos) const;
    // Whether the comment state the line at pos hands on may have changed by an edit
    // there: by comparing the line with lineBefore, or, when the line was or is long and
    // is not copied, whenever a line follows it.
    bool CommentsMayChangeBelow(TextPos pos, const std::optional<std::string>& lineBefore) const;

    // view_caret.cpp
    void CreateCaret();
    void DestroyCaret();
    void HideCaret();
    void ShowCaret();
    void SetCaretPixel(int x, int y);
    QRect CaretRect() const;
    void RestartBlink();
    void OnBlink();

    // view_scroll.cpp
    void SetUpScrollBars();
    void ComputeVScrollScale();
    void ResetVScrollRange();
    void SetVThumb(int thumb);
    void SetVThumbToCaret();
    void SetHThumb(int thumb);
    void OnVScrollAction(int action);
    void OnHScrollAction(int action);
    void ScrollContents(int dx, int dy);

    // view_movement.cpp
    void ClearUnlessExtending();
    void OnCharLeft();
    void OnCharRight();
    void OnLineUp();
    void OnLineDown();
    void OnLineStart();
    void OnLineEnd();
    void OnPageUp();
    void OnPageDown();
    void OnWordLeft();
    void OnWordRight();
    void MoveCaretByWord(TextPos target);
    void OnTextStart();
    void OnTextEnd();
    void OnNextEmptyLine();
    void OnPreviousEmptyLine();
    void GoToEmptyLine(TextPos found);
    void ExtendForward(void (CLumView::*movement)(), bool always, int repaintMargin);
    void ExtendBackward(void (CLumView::*movement)(), int repaintMargin);
    void RepaintCaretRows(TextPos from, TextPos to, int margin);
    void OnExtendCharLeft();
    void OnExtendCharRight();
    void OnExtendLineUp();
    void OnExtendLineDown();
    void OnExtendLineStart();
    void OnExtendLineEnd();
    void OnExtendPageUp();
    void OnExtendPageDown();
    void OnExtendWordLeft();
    void OnExtendWordRight();
    void OnExtendTextStart();
    void OnExtendTextEnd();

    // view_editing.cpp
    // Where an edit of delta characters at pos (a deletion when negative) moves p.
    static TextPos MovedByEdit(TextPos p, TextPos pos, std::int32_t delta);
    void KeepTopAfterEdit(TextPos pos, std::int32_t delta);
    bool DropMarksOffLineStarts();
    // The lines of the bookmarks and of the top line inside an indented block.
    struct BlockMarks {
        std::array<std::int32_t, kBookmarkCount> offsets{};
        std::int32_t topOffset = -1;
        std::int32_t lines = 0;
    };
    BlockMarks NoteBlockMarks(TextPos blockStart, std::int32_t lines) const;
    void RestoreBlockMarks(const BlockMarks& saved, TextPos blockStart, std::int32_t delta);
    std::string LineTextAt(TextPos p) const;
    // After an edit that put the caret somewhere new: its line and column, the window
    // and the scroll range follow, and the whole window is repainted.
    void FollowCaretAfterEdit();
    // lineBefore: the line's text before the edit, or nothing for a long line, which is
    // not copied (LineBeforeEdit).
    void RepaintIfCommentsChange(TextPos pos, const std::optional<std::string>& lineBefore);
    void OnChar(unsigned char c);
    void TypeText(const QString& text);
    // Types one character of several bytes (UTF-8) as one edit.
    void OnTypeSequence(std::string_view bytes);
    // Removes the character at `at` (all its bytes) with the marks and the other views
    // following; gives its first byte.
    unsigned char RemoveCharacterAt(TextPos at);
    void RefuseUnencodable();
    // The caret steps behind count typed bytes; a selection left over is dropped.
    void CaretPastTyped(std::int32_t count);
    // 0, or behind a UTF-8 byte order mark that starts the text.
    TextPos TextStartPos() const;
    void StepOverByteOrderMark();
    // Pastes bytes (view/clip_data.h) at the caret as one block, as Paste does; refuses
    // nothing (a text the document's encoding cannot hold) before the selection goes.
    // False when nothing went in.
    bool InsertPasted(const std::optional<std::string>& bytes);
    // Input methods and the primary selection (view_input_method.cpp).
    void OnInputMethod(QInputMethodEvent& event);
    void PaintPreedit(QPainter& painter) const;
    void ClaimPrimarySelection();
    void PastePrimarySelection(const QPoint& point);
    void RepaintAfterCharChange(unsigned char ch);
    void OnDelete();
    void OnBackspace();
    void OnDeleteLine();
    void OnToggleOverwrite();
    void OnIndent();
    void OnUnindent();
    void ChangeIndent(bool indent);
    void OnUndo();
    void OnRedo();
    void Replay(bool undo);

    // view_clipboard.cpp
    void OnSelectAll();
    bool CopySelection();
    // The selection's bytes; nothing when the copy cannot be made, ExportSelection after
    // saying "Insufficient memory" (another program asking for the primary selection gets
    // nothing, without a message).
    std::optional<std::string> SelectionBytes() const;
    std::optional<std::string> ExportSelection() const;
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnAppendToClipboard();
    void OnKeypadCopyLine();
    void OnKeypadCutLine();
    void SelectCaretLine();

    // view_mouse.cpp
    bool MoveCaretToPoint(QPoint point, Qt::KeyboardModifiers keys);
    void ApplyEdgeRule();
    void ApplyInsideRule(TextPos oldCaret);
    void KeepAnchorInSelection();
    bool AutoScrollPass();
    void OnAutoScrollTimer();
    bool InMargin(int x) const { return m_hScroll == 0 && x < m_charWidth; }
    void UpdateMouseCursor(int x);

    // view_drag_drop.cpp
    void StartTextDrag();
    void FinishTextDrag(Qt::DropAction result);
    void DeleteDraggedText();
    void ShiftDragSourceForEdit(TextPos pos, std::int32_t delta);
    bool InsideDraggedText(TextPos p) const;
    bool OffersDroppableText(const QDropEvent& event) const;
    void ScrollAtDropEdges(QPoint point);
    void AnswerDrag(QDropEvent& event);
    bool DropText(const QDropEvent& event);

    // view_navigation.cpp
    void ActivateFrame();
    bool CaretOnBracket() const;
    void OnToggleBookmark();
    void OnNextBookmark();
    void OnPreviousBookmark();
    void GoToBookmark(TextPos target);
    void OnClearBookmarks();
    void OnGotoLineDialog();
    void OnGotoRequestedLine();
    void OnGotoLineEvent(std::int32_t line);
    void OnLastEditPosition();
    void OnMatchBrace();
    void OnShowHidden();

    // view_find.cpp
    void OnFind();
    void OnReplace();
    void OpenFindDialog(bool replace);
    void OnFindNextFromSearchBox();
    void OnFindPreviousFromSearchBox();
    // The search box's current entry, with its direction turned round when reverse.
    void FindSearchBoxEntry(bool reverse);
    // The context menu from the keyboard: at the caret, as the right button would open it.
    void OnContextMenuKey();
    void ShowContextMenu(QPoint globalCentre);
    bool SearchBoxHasEntries() const;
    // Searches from the caret and selects the match; false when nothing was found.
    bool FindAndSelect(const std::string& text, const SearchOptions& options);
    void ReplaceSelection(CFindDialog& dialog);
    void ReplaceAllMatches(CFindDialog& dialog);
    // One replacement of Replace All: removed bytes at pos gave way to inserted ones.
    void FollowReplacement(TextPos pos, std::int32_t removed, std::int32_t inserted);
    // view_blocks.cpp
    void OnUppercase();
    void OnLowercase();
    void ChangeCase(bool upper);
    void OnToDecimal();
    void OnToHexadecimal();
    void OnToOctal();
    void ConvertSelectedNumber(int base);
    void OnBlanksToTabs();
    void OnTabsToBlanks();
    void ConvertBlanks(bool toBlanks);
    void OnReformat();
    void OnInsertFile();
    void OnOpenFileAtCaret();

    // view_outline.cpp
    void OnOutline();
    void ReleaseOutliner();

    // view_help.cpp
    void OnHelp();
    // The selected text, or the word at or just before the caret; empty when there is none
    // or the selection is too long for a keyword.
    std::string HelpWord() const;

    CLumDoc& m_doc;
    ICommandRouter* m_router = nullptr;

    // Where the last search of this view found its match; -1 when it found nothing or no
    // search was made since a dialog was opened.
    TextPos m_lastFound = kNoPos;
    // A replacement has just put the caret behind the match, so the next search starts
    // at the caret itself.
    bool m_caretPastMatch = false;
    // The last match consumed nothing; its selection is the one character after it.
    bool m_lastMatchEmpty = false;

    TextPos m_topPos = 0;
    TextPos m_caretPos = 0;
    std::int32_t m_caretLine = 1;
    // The document's line feeds as this view last saw them: an edit hint from another view
    // moves the caret line by the difference when the edit lies in front of the caret.
    std::int32_t m_knownLineBreaks = 0;
    std::int32_t m_caretCol = 1;
    int m_caretX = 0;
    int m_caretY = 0;
    bool m_caretHidden = false;
    bool m_caretCreated = false;
    TextPos m_selStart = kNoPos;
    TextPos m_selEnd = kNoPos;
    bool m_extendSelection = false;
    TextPos m_mouseAnchor = 0;
    bool m_mouseCaptured = false;
    bool m_overwrite = false;
    std::array<TextPos, kBookmarkCount> m_bookmarks;
    bool m_showHidden = false;
    bool m_syntaxColor = false;
    QFont m_font;
    // The default editor font as this view last took it: a new default, chosen in the
    // options, reaches the view with the settings reload.
    FontRequest m_defaultFont;
    int m_fontCharset = 0;
    std::shared_ptr<const CGlyphTable> m_glyphs;
    int m_lineHeight = 7;
    int m_charWidth = 1;
    int m_tabWidthPx = 8;
    QRect m_clientRect;
    std::int64_t m_hScroll = 0;
    int m_vScrollScale = 1;
    bool m_painted = false;
    bool m_skipMouseMove = false;

    // The caret is drawn by the view; it blinks while the view has the focus.
    QTimer m_blinkTimer;
    bool m_blinkOn = true;
    QString m_preedit;  // an input method's text not yet committed, shown at the caret
    int m_caretShownX = 0;
    int m_caretShownY = 0;

    // Drag selection: the button is held, the last point the mouse was seen at and the
    // keys then held; passes of automatic scrolling run while it is outside the window.
    bool m_leftButtonDown = false;
    TextPos m_dragAnchor = 0;
    bool m_marginCursorShown = false;
    QPoint m_lastMousePoint;
    Qt::KeyboardModifiers m_lastMouseKeys;
    QTimer m_autoScrollTimer;

    // Drag and drop of text. While the selection is dragged out, the range, the caret and
    // its line at the start (-1 while idle); they follow insertions a drop makes meanwhile.
    // m_oleDragActive is set while a drag is over the view and while it drags text out.
    bool m_dragPending = false;
    QPoint m_dragPressPoint;
    bool m_oleDragActive = false;
    bool m_dropAccepting = false;
    TextPos m_dragSrcStart = kNoPos;
    TextPos m_dragSrcEnd = kNoPos;
    TextPos m_dragSrcCaret = kNoPos;
    std::int32_t m_dragSrcLine = -1;
    int m_wheelRemainder = 0;
    CCommentScanCache m_commentCache;
    mutable CLineWidths m_lineWidths;
    std::unique_ptr<CScreenPainter> m_painter;

    // The outliner library this view loaded first; it stays until the view goes, and so
    // does the list window it returned last, unless the user closes it.
    std::unique_ptr<QLibrary> m_outliner;
    QPointer<QWidget> m_outlineWnd;
};

}  // namespace lum
