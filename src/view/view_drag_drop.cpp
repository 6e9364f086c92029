// Text drag and drop. A press inside the selection followed by a move beyond the drag
// distance drags the selected text out as Unicode plain text with line feeds, with
// its exact bytes beside it (view/clip_data.h); the view is also a drop target for plain
// text from itself, other views and other programs.
// Ctrl copies, anything else moves. A move within one document is an insertion at the
// drop point followed by the deletion of the source range, which the insertion may have
// shifted: both go through the edit primitives, so each leaves its undo record and every
// view's marks follow it, the source range too.

#include <QDrag>
#include <QDropEvent>
#include <algorithm>

#include "view/clip_data.h"
#include "view/clipboard_commands.h"
#include "view/column_commands.h"
#include "view/doc_views.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// Pixels along each edge of the window where a drag over it scrolls the text.
constexpr int kDropScrollBand = 6;

Qt::DropAction RunPlatformDrag(CLumView& source, QMimeData* data, Qt::DropActions allowed) {
    auto* drag = new QDrag(&source);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(allowed, Qt::MoveAction);
    drag->deleteLater();
    return result;
}

CLumView::DragRunner& Runner() {
    static CLumView::DragRunner runner = RunPlatformDrag;
    return runner;
}

bool CopyRequested(Qt::KeyboardModifiers keys) { return keys & Qt::ControlModifier; }

// Ctrl+Shift asks for a link, which text cannot be.
bool LinkRequested(Qt::KeyboardModifiers keys) { return (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier); }

// Files from the file manager are the main window's to open, not text to insert.
bool CarriesLocalFiles(const QMimeData& data) {
    if (!data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

CLumView::DragRunner CLumView::SetDragRunner(DragRunner runner) {
    DragRunner previous = std::move(Runner());
    Runner() = runner ? std::move(runner) : DragRunner(RunPlatformDrag);
    return previous;
}

// --- dragging out ---

std::unique_ptr<QMimeData> CLumView::SelectionDragData() const {
    if (!HasSelection())
        return nullptr;
    std::optional<std::string> block = ExportSelection(*this);
    if (!block)
        return nullptr;
    auto mime = std::make_unique<QMimeData>();
    OfferClipData(*mime, TextCodePage(), *block);
    return mime;
}

void CLumView::StartTextDrag() {
    m_dragPending = false;
    if (HasColumnBlock(*this)) {
        DragColumnBlockOut();
        return;
    }
    std::unique_ptr<QMimeData> offered = SelectionDragData();
    if (!offered) {
        FinishTextDrag(Qt::IgnoreAction);
        return;
    }
    m_dragSrcStart = m_selStart;
    m_dragSrcEnd = m_selEnd;
    m_dragSrcCaret = m_caretPos;
    m_dragSrcLine = m_caretLine;
    m_oleDragActive = true;
    // A read-only document only lends its text: a move would take it away.
    const Qt::DropActions allowed = m_doc.IsReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    // A move within the document, its drop and the removal here, is undone whole.
    UndoStep step(m_doc);
    const Qt::DropAction result = Runner()(*this, offered.release(), allowed);
    // The drag has eaten the button's release.
    m_leftButtonDown = false;
    m_mouseCaptured = false;
    FinishTextDrag(m_doc.IsReadOnly() && result == Qt::MoveAction ? Qt::CopyAction : result);
}

void CLumView::DragColumnBlockOut() {
    std::unique_ptr<QMimeData> offered = ColumnDragData(*this);
    if (!offered) {
        FinishTextDrag(Qt::IgnoreAction);
        return;
    }
    m_columnDragOut = true;
    m_oleDragActive = true;
    const Qt::DropActions allowed = m_doc.IsReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    UndoStep step(m_doc);
    const Qt::DropAction result = Runner()(*this, offered.release(), allowed);
    m_leftButtonDown = false;
    m_mouseCaptured = false;
    m_oleDragActive = false;
    OwnEdit edit(*this);
    FinishColumnDrag(*this, result == Qt::MoveAction && !m_doc.IsReadOnly());
}

void CLumView::FinishTextDrag(Qt::DropAction result) {
    m_dragPending = false;
    if (result == Qt::IgnoreAction && HasColumnBlock(*this)) {
        // Released without dragging: a click inside the block ends it there.
        EndColumnBlock(*this);
        MoveCaretToPoint(m_dragPressPoint, Qt::NoModifier);
        m_oleDragActive = false;
        return;
    }
    if (result == Qt::MoveAction && IsDraggingOut()) {
        DeleteDraggedText();
    } else if (result != Qt::CopyAction) {
        // Released without dragging, or refused: a click inside the selection deselects.
        m_selStart = m_selEnd = kNoPos;
        RepaintAll();
    }
    EndDragSource();
    m_oleDragActive = false;
}

void CLumView::DeleteDraggedText() {
    const TextPos start = m_dragSrcStart;
    const TextPos end = std::min(m_dragSrcEnd, Text().Length());
    if (start < 0 || end <= start)
        return;
    const TextChange removal{start, end - start, 0};
    // The caret of the drag's start lay inside the range; its line gives the start's line.
    const TextPos srcCaret = std::clamp(m_dragSrcCaret, start, end);
    const std::int32_t startLine = m_dragSrcLine - Text().CountLineBreaks(start, srcCaret);
    DropMarksInRange(start, end);
    OwnEdit edit(*this);
    m_doc.DeleteRange(start, removal.removed, startLine, start);
    m_caretPos = MovedByChange(m_caretPos, removal);
    if (m_selStart != kNoPos && m_selEnd != kNoPos) {
        m_selStart = MovedByChange(m_selStart, removal);
        m_selEnd = MovedByChange(m_selEnd, removal);
    }
    PlaceCaret(m_caretPos);
    FollowCaretAfterEdit(*this);
}

bool CLumView::InsideDraggedText(TextPos p) const {
    // A view of this document is dragging text out: dropping it into itself would be
    // deleted together with the source.
    for (const CLumView* view : DocViews::ViewsOf(&m_doc))
        if (view->IsDraggingOut() && view->m_dragSrcStart < p && p < view->m_dragSrcEnd)
            return true;
    return false;
}

// --- the drop target ---

bool CLumView::OffersDroppableText(const QDropEvent& event) const {
    const QMimeData* mime = event.mimeData();
    return !m_doc.IsReadOnly() && mime != nullptr && mime->hasText() && !CarriesLocalFiles(*mime) &&
           !LinkRequested(event.modifiers());
}

void CLumView::AnswerDrag(QDropEvent& event) {
    // A source that only lends its text gets a copy, whatever the keys say.
    Qt::DropAction action = CopyRequested(event.modifiers()) ? Qt::CopyAction : Qt::MoveAction;
    if (!(event.possibleActions() & action))
        action = Qt::CopyAction;
    event.setDropAction(action);
    event.accept();
}

void CLumView::dragEnterEvent(QDragEnterEvent* event) {
    if (!OffersDroppableText(*event)) {
        event->ignore();
        return;
    }
    m_dropAccepting = true;
    ActivateFrame();
    setFocus(Qt::OtherFocusReason);
    // Gaining the focus asks for the next mouse move to be skipped; a drag has none.
    m_skipMouseMove = false;
    m_painted = true;
    m_oleDragActive = true;
    CaretWatch watch(*this);
    MoveCaretToPoint(event->position().toPoint(), Qt::NoModifier);
    AnswerDrag(*event);
}

void CLumView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_doc.IsReadOnly() || !m_dropAccepting) {
        event->ignore();
        return;
    }
    if (LinkRequested(event->modifiers())) {
        m_dropAccepting = false;
        event->ignore();
        return;
    }
    CaretWatch watch(*this);
    m_oleDragActive = true;
    const QPoint point = event->position().toPoint();
    ScrollAtDropEdges(point);
    MoveCaretToPoint(point, Qt::NoModifier);
    AnswerDrag(*event);
}

void CLumView::ScrollAtDropEdges(QPoint point) {
    // One line or column per drag event; the platform sends them while the pointer moves.
    const int bottom = ClientBottom();
    if (point.y() >= 0 && point.y() < kDropScrollBand)
        OnVScroll(VScrollCode::LineUp);
    else if (point.y() > bottom - kDropScrollBand && point.y() <= bottom)
        OnVScroll(VScrollCode::LineDown);
    const int right = ClientRight();
    if (point.x() >= 0 && point.x() < kDropScrollBand && m_hScroll < 0)
        OnHScroll(HScrollCode::LineLeft);
    else if (point.x() > right - kDropScrollBand && point.x() <= right)
        OnHScroll(HScrollCode::LineRight);
    viewport()->update();
}

void CLumView::dragLeaveEvent(QDragLeaveEvent* event) {
    m_dropAccepting = false;
    if (!IsDraggingOut())
        m_oleDragActive = false;
    event->accept();
}

void CLumView::dropEvent(QDropEvent* event) {
    CaretWatch watch(*this);
    if (DropText(*event)) {
        AnswerDrag(*event);
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

bool CLumView::DropText(const QDropEvent& event) {
    const bool accepting = m_dropAccepting;
    m_dropAccepting = false;
    if (!accepting || !OffersDroppableText(event))
        return false;
    m_oleDragActive = true;
    MoveCaretToPoint(event.position().toPoint(), Qt::NoModifier);
    if (!IsDraggingOut())
        m_oleDragActive = false;
    const TextPos at = m_caretPos;
    if ((HasSelection() && m_selStart <= at && at < m_selEnd) || InsideDraggedText(at))
        return false;
    const std::optional<std::string> exact = PastedBytes(*event.mimeData(), TextCodePage());
    if (!exact) {
        RefuseUnencodable(*this);
        return false;
    }
    const std::string& bytes = *exact;
    if (bytes.empty())
        return false;
    OwnEdit edit(*this);
    if (IsColumnBlock(*event.mimeData())) {
        const bool move = !CopyRequested(event.modifiers()) && (event.possibleActions() & Qt::MoveAction);
        return DropColumnRows(*this, event.position().toPoint(), bytes, move);
    }
    const std::int32_t n = m_doc.InsertVerbatim(at, bytes, m_caretLine);
    if (n <= 0)
        return false;
    m_selStart = at;
    m_caretPos = at + n;
    m_selEnd = m_caretPos;
    FollowCaretAfterEdit(*this);
    return true;
}

}  // namespace lum
