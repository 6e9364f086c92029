/*
 * Keeps a sorted tab model, the list widget built on it and the active window in step. Documents
 * being added, renamed, removed or selected change the model first, and the widget is then
 * refreshed or given a new column width. A click or a jump goes the other way: it only brings a
 * window to the front, and the selection follows when the MDI area reports that activation.
 * Removing the selected tab is the exception, since the model has already moved back to the
 * previous document by the time its window is activated.
 */
#include "frame/doc_tab_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include <algorithm>

#include "frame/tab_button.h"
#include "frame/tab_list_widget.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "text/modified_mark.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {
namespace {

struct ButtonCommand {
    TabJump which;
    int id;
};

// The order here is the order of the buttons from left to right. The constructor uses the same
// index for m_buttons, so the two must hold the same number of entries.
constexpr ButtonCommand kButtons[] = {
    {TabJump::kFirst, cmd::kTabFirst},
    {TabJump::kPrevious, cmd::kTabPrevious},
    {TabJump::kNext, cmd::kTabNext},
    {TabJump::kLast, cmd::kTabLast},
};

// Climbs from the widget itself through its parents to the nearest MDI window; null when it sits
// in none.
QMdiSubWindow* WindowOfView(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(widget))
            return window;
    }
    return nullptr;
}

}  // namespace

CDocTabBar::CDocTabBar(IAppServices& app) : QToolBar(app.MainWindow()), m_app(app) {
    setObjectName("DocTabBar");
    setWindowTitle("Document tabs");
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::BottomToolBarArea);
    setContentsMargins(0, 1, 0, 0);         // room for the border line along the top
    toggleViewAction()->setVisible(false);  // shown and hidden by its own command only

    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        m_buttons[i] = new CTabButton(kButtons[i].which, panel);
        // The id is copied into the handler, while the router is asked for at each click, so a
        // click does nothing as long as there is no router.
        const int id = kButtons[i].id;
        connect(m_buttons[i], &QAbstractButton::clicked, this, [this, id] {
            if (ICommandRouter* router = m_app.Router())
                router->Route(id);
        });
        layout->addWidget(m_buttons[i]);
    }
    m_list = new CTabListWidget(m_tabs, panel);
    m_list->SetOnClick([this](CLumDoc* doc) { ActivateDocument(doc); });
    layout->addWidget(m_list, 1);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // About 14 dialog units: a line of the system font with room for the tab edges.
    panel->setFixedHeight(fontMetrics().height() + 10);
    addWidget(panel);

    for (CLumDoc* doc : app.OpenDocuments())
        AddTab(doc->PathName().empty() ? str::kUntitled : TabText(doc->PathName()), *doc);
    // Adding a tab also selects it, so after the loop the last document added is selected; this
    // puts the selection on the active one.
    if (CLumDoc* active = app.ActiveDocument())
        SelectTab(*active);
    connect(app.MdiArea(), &QMdiArea::subWindowActivated, this, &CDocTabBar::FollowActivation);
    // Focus can move into a view without another window being activated, so the parents of the
    // newly focused widget are searched for a view. Focus landing elsewhere, as in the tab list,
    // leaves the selection alone.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* widget = now; widget; widget = widget->parentWidget()) {
            if (qobject_cast<CLumView*>(widget))
                return FollowActivation();
        }
    });
    LayOut();
}

void CDocTabBar::FollowActivation() {
    if (CLumDoc* doc = m_app.ActiveDocument())
        SelectTab(*doc);
}

// The buttons are squares of the panel's fixed height and the items 3 pixels lower: a font 16
// pixels high gives a panel of 26, buttons of 26 by 26 and items of 23.
void CDocTabBar::LayOut() {
    const int side = m_list->parentWidget()->height();
    for (CTabButton* button : m_buttons)
        button->setFixedSize(side, side);
    m_list->SetItemHeight(side - 3);
}

void CDocTabBar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    LayOut();
}

void CDocTabBar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, width() - 1, 0);
}

// Measures each text with the modified mark, whether or not the document has changes, so that the
// first edit needs no wider column. Without tabs the result is 0.
int CDocTabBar::WidestText() const {
    int widest = 0;
    for (const DocTab& tab : m_tabs.Tabs())
        widest = std::max(widest, m_list->TextWidth(WithModifiedMark(tab.text, true)));
    return widest;
}

// The columns only grow here: a shorter name keeps the width the others need.
void CDocTabBar::AddTab(const std::string& name, CLumDoc& doc) {
    // Measured before the tab is added; afterwards the new name would be part of the maximum and
    // could never exceed it. With a widest of 80, a name of 95 sets the column to 95 and one of 60
    // leaves it.
    const int widest = WidestText();
    if (!m_tabs.Add(name, &doc))
        return;
    const int width = m_list->TextWidth(WithModifiedMark(name, true));
    if (width > widest)
        m_list->SetColumnWidth(width);
    m_list->Refresh();
}

// Here the column may also shrink, as all the texts are measured again. A document without a tab
// gets one, because the model inserts the new name either way.
void CDocTabBar::RenameTab(CLumDoc& doc) {
    m_tabs.Rename(&doc, doc.PathName());
    m_list->SetColumnWidth(WidestText());
}

void CDocTabBar::RemoveTab(CLumDoc& doc) {
    // True means the removed tab was selected and the model has gone back to the previous
    // document. The SelectTab that follows from the activation then finds nothing to change, so
    // the refresh below is needed in any case.
    if (m_tabs.Remove(&doc))
        ActivateDocument(m_tabs.SelectedDocument());
    m_list->Refresh();
}

// While a document closes, its windows go first and the MDI area activates some other
// window before the tab is removed. The selected tab stays until then, so that removing it
// goes back to the document the user came from.
void CDocTabBar::SelectTab(CLumDoc& doc) {
    CLumDoc* selected = m_tabs.SelectedDocument();
    // Example: the user came from B to A and closes A. Its windows go, the MDI area activates C,
    // and this return keeps A selected until RemoveTab goes back to B.
    if (selected && selected != &doc && m_app.WindowsOf(selected).empty())
        return;
    if (m_tabs.Select(&doc))
        m_list->Refresh();
}

// The selection follows when the window becomes active.
void CDocTabBar::GoToTab(TabJump which) { ActivateDocument(m_tabs.JumpTarget(which)); }

void CDocTabBar::ActivateDocument(CLumDoc* doc) {
    // The pointer is only compared with the open documents before anything uses it, so a null or
    // closed document ends here.
    const std::vector<CLumDoc*> open = m_app.OpenDocuments();
    if (!doc || std::ranges::find(open, doc) == open.end())
        return;
    // The window of the document's first view is preferred; the application's own list of windows
    // is the fallback when there is no view or it sits in no MDI window.
    const std::vector<CLumView*>& views = DocViews::ViewsOf(doc);
    QMdiSubWindow* child = views.empty() ? nullptr : WindowOfView(views.front());
    if (!child) {
        std::vector<QMdiSubWindow*> windows = m_app.WindowsOf(doc);
        if (windows.empty())
            return;
        child = windows.front();
    }
    m_app.ActivateWindow(child);
}

}  // namespace lum
