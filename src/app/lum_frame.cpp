/*
 * Shows one document in a window as one view or two stacked views inside a vertical splitter. The
 * splitter's children are the only list of panes: Views() reads them afresh, and splitting,
 * joining and the menu states go by its count. Split and Join change that count and then call
 * UpdateSplitBox, which puts the drag handle on the view while there is just one. Joining by the
 * divider and closing the window are put off with a zero timer and guarded by a QPointer.
 */
#include "app/lum_frame.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTimer>

#include <functional>

#include "app/doc_manager.h"
#include "platform/path_text.h"
#include "resources/command_ids.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The small handle above a view's vertical scroll bar: dragging it down and letting go
// splits the window there; a double click splits it in the middle.
class CSplitBox final : public QWidget {
public:
    explicit CSplitBox(std::function<void(int globalY)> onSplit, QWidget* parent = nullptr)
        : QWidget(parent), m_onSplit(std::move(onSplit)) {
        setObjectName("splitBox");
        setCursor(Qt::SplitVCursor);
        setFixedHeight(6);
        setToolTip("Drag to split the window");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().dark().color());
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    void mousePressEvent(QMouseEvent* event) override { m_dragging = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_dragging)
            return;
        m_dragging = false;
        const int y = static_cast<int>(event->globalPosition().y());
        // The position is relative to the box, which is 6 pixels high: a release at y = 4 is still
        // on the handle and does nothing, one at y = 40 splits.
        if (event->position().y() > height())
            m_onSplit(y);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_onSplit(-1); }

private:
    std::function<void(int)> m_onSplit;
    bool m_dragging = false;
};

}  // namespace

CLumFrame::CLumFrame(CLumDoc& doc, CDocManager& documents, ICommandRouter& router, QWidget* parent)
    : QMdiSubWindow(parent),
      m_doc(doc),
      m_documents(documents),
      m_router(router),
      m_splitter(new QSplitter(Qt::Vertical, this)) {
    setObjectName("documentWindow");
    // CMainFrame::RemoveDocumentWindow deletes the frame, so Qt must not delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_splitter->setObjectName("splitter");
    // Collapsing lets the divider push a pane below its minimum height, down to 0; OnSplitterMoved
    // takes that as the wish to join.
    m_splitter->setChildrenCollapsible(true);
    connect(m_splitter, &QSplitter::splitterMoved, this, &CLumFrame::OnSplitterMoved);
    setWidget(m_splitter);
    setMinimumSize(4 * kMinPaneSize, 4 * kMinPaneSize);
    m_activeView = AddView();
    UpdateSplitBox();
    UpdateCaption(0);
}

CLumFrame::~CLumFrame() {
    // The views leave the document's view list before the document can go.
    delete m_splitter;
}

// The splitter owns the view and appends it last, so a second view becomes the lower pane.
CLumView* CLumFrame::AddView() {
    auto* view = new CLumView(m_doc, m_splitter);
    view->setMinimumSize(kMinPaneSize, kMinPaneSize);
    view->SetRouter(&m_router);
    connect(view, &CLumView::activated, this, &CLumFrame::OnViewActivated);
    m_splitter->addWidget(view);
    view->OnInitialUpdate();
    return view;
}

// Top to bottom: front() is the upper pane, and the indexes match those of the splitter's sizes().
std::vector<CLumView*> CLumFrame::Views() const {
    std::vector<CLumView*> views;
    for (int i = 0; i < m_splitter->count(); ++i) {
        if (auto* view = qobject_cast<CLumView*>(m_splitter->widget(i)))
            views.push_back(view);
    }
    return views;
}

CLumView* CLumFrame::ActiveView() const {
    // The QPointer is null once its pane has been deleted; the first remaining pane then stands
    // in.
    if (m_activeView)
        return m_activeView;
    std::vector<CLumView*> views = Views();
    return views.empty() ? nullptr : views.front();
}

void CLumFrame::Split(int top) {
    if (IsSplit())
        return;
    const int total = m_splitter->height();
    CLumView* lower = AddView();
    if (top < 0)
        top = total / 2;
    // With a height of 400, -1 gives 200 and 200, and 395 is cut to 390 and 10. The inner max
    // keeps the upper bound from falling below the lower one in a very low window, which
    // std::clamp does not allow.
    top = std::clamp(top, kMinPaneSize, std::max(kMinPaneSize, total - kMinPaneSize));
    m_splitter->setSizes({top, std::max(kMinPaneSize, total - top)});
    UpdateSplitBox();
    lower->show();
}

// keep must be one of this window's panes, or null for the active one, because every other pane is
// deleted.
void CLumFrame::Join(CLumView* keep) {
    std::vector<CLumView*> views = Views();
    if (views.size() < 2)
        return;
    if (!keep)
        keep = ActiveView();
    for (CLumView* view : views) {
        if (view != keep)
            delete view;
    }
    m_activeView = keep;
    UpdateSplitBox();
    keep->setFocus();
}

// A pane dragged down to nothing goes; the other one stays.
void CLumFrame::OnSplitterMoved() {
    std::vector<CLumView*> views = Views();
    if (views.size() < 2)
        return;
    const QList<int> sizes = m_splitter->sizes();
    for (int i = 0; i < 2; ++i) {
        if (sizes.value(i) < kMinPaneSize) {
            // Joining deletes a pane, which must not happen inside the splitter's own handler.
            QPointer<CLumView> keep = views[1 - i];
            // Several moves may queue several joins; the later ones find a single pane and return.
            // With the frame as context, the call is dropped if the frame goes first.
            QTimer::singleShot(0, this, [this, keep] {
                if (keep)
                    Join(keep);
            });
            return;
        }
    }
}

void CLumFrame::UpdateSplitBox() {
    delete m_splitBox;
    std::vector<CLumView*> views = Views();
    if (views.size() != 1)
        return;
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(views.front());
    if (!scrollArea)
        return;
    // Split counts from the splitter's top edge: with that edge at screen height 200, a release at
    // 500 gives an upper pane of 300. Negative values skip the mapping and keep their meaning of
    // "in the middle".
    auto* box = new CSplitBox(
        [this](int globalY) { Split(globalY < 0 ? -1 : m_splitter->mapFromGlobal(QPoint(0, globalY)).y()); });
    scrollArea->addScrollBarWidget(box, Qt::AlignTop);
    m_splitBox = box;
}

// Losing the focus is ignored, so the pane stays the active one while the focus is elsewhere, as
// in the search box.
void CLumFrame::OnViewActivated(CLumView* view, bool active) {
    if (active)
        m_activeView = view;
}

void CLumFrame::FocusOtherPane() {
    std::vector<CLumView*> views = Views();
    if (views.size() < 2)
        return;
    CLumView* next = views.front() == ActiveView() ? views.back() : views.front();
    m_activeView = next;
    next->setFocus();
}

void CLumFrame::UpdateCaption(int number) {
    QString title = PathText(m_doc.Title());
    if (number > 0)
        title += QString(":%1").arg(number);
    if (windowTitle() != title)
        setWindowTitle(title);
}

bool CLumFrame::OnCommand(int id) {
    switch (id) {
    case cmd::kNextPane:
    case cmd::kPreviousPane:
        // With two panes the next one and the previous one are the same.
        FocusOtherPane();
        return true;
    case cmd::kWindowSplit:
        if (IsSplit())
            Join(ActiveView());
        else
            Split();
        return true;
    default: return false;
    }
}

// The pane commands are enabled only with two panes; the split command carries a check mark then,
// since choosing it again joins.
bool CLumFrame::OnUpdateCommand(CmdUI& ui) {
    switch (ui.id) {
    case cmd::kNextPane:
    case cmd::kPreviousPane: ui.enabled = IsSplit(); return true;
    case cmd::kWindowSplit: ui.checked = IsSplit(); return true;
    default: return false;
    }
}

void CLumFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The window may go away while the close is still being delivered to it.
    QPointer<CLumFrame> self = this;
    // The event was ignored, so the window stays until the manager closes it on a later turn of
    // the event loop.
    QTimer::singleShot(0, &m_documents, [self, this] {
        if (self)
            m_documents.CloseFrame(this);
    });
}

}  // namespace lum
