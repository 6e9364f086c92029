// The main window's two toolbars with the search box, and the status bar with its panes.
#include "app/main_frame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QWidgetAction>

#include <array>
#include <ctime>

#include "app/lum_app.h"
#include "resources/command_ids.h"
#include "resources/menu_layout.h"
#include "search/find_dialog.h"
#include "search/search_box.h"
#include "settings/search_history.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The panes right of the message pane, left to right, with the text that sets their width.
struct PaneInfo {
    // Serves both as the key in m_panes and as the id with which UpdatePanes asks the router for
    // the text.
    int id;
    const char* objectName;
    // Only measured, never shown: a sample about as wide as the texts expected in the pane.
    const char* widthText;
};

constexpr auto kPanes = std::to_array<PaneInfo>({
    {cmd::kPaneRecording, "paneRecording", "REC"},
    {cmd::kPaneOverwrite, "paneOverwrite", "OVR"},
    {cmd::kPaneReadOnly, "paneReadOnly", "READ"},
    {cmd::kPaneCaps, "paneCaps", "CAP"},
    {cmd::kPaneNum, "paneNum", "NUM"},
    {cmd::kPaneScroll, "paneScroll", "SCRL"},
    {cmd::kPaneLine, "paneLine", "000000"},
    {cmd::kPaneColumn, "paneColumn", "0000"},
    {cmd::kPaneEncoding, "paneEncoding", "Windows-1252"},
    {cmd::kPaneLineEnds, "paneLineEnds", "Mixed"},
    {cmd::kPaneClock, "paneClock", "00:00"},
    {cmd::kPaneLanguageServer, "paneLanguageServer", "clangd stopped"},
    {cmd::kPaneColoring, "paneColoring", "Markdown, plain"},
});

// Width of one toolbar slot that the search box stands over.
constexpr int kSearchBoxSlotWidth = 8;
// Least height in pixels of the search box's drop-down list.
constexpr int kSearchBoxListHeight = 70;

}  // namespace

// Needs the actions to exist already. The first toolbar is laid out by slot number, with the
// search box standing in for a whole range of slots; the second takes its table as it comes.
bool CMainFrame::CreateToolbars() {
    m_toolbar1 = addToolBar("Toolbar");
    m_toolbar1->setObjectName("toolbar1");
    // The break puts the second toolbar on a row of its own.
    addToolBarBreak();
    m_toolbar2 = addToolBar("Second toolbar");
    m_toolbar2->setObjectName("toolbar2");
    if (!m_toolbar1 || !m_toolbar2)
        return false;
    for (QToolBar* bar : {m_toolbar1, m_toolbar2}) {
        bar->setMovable(false);
        bar->setIconSize(QSize(16, 16));
    }

    std::span<const int> slots = FirstToolbarSlots();
    for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
        if (slot == kSearchBoxFirstSlot) {
            m_searchBox = new CSearchBox(m_toolbar1);
            m_searchBox->setFont(QFont());
            // Both end slots count, hence the + 1: a range of 20 slots would give a box 160 pixels
            // wide.
            m_searchBox->setFixedWidth((kSearchBoxLastSlot - kSearchBoxFirstSlot + 1) * kSearchBoxSlotWidth);
            m_searchBox->view()->setMinimumHeight(kSearchBoxListHeight);
            m_toolbar1->addWidget(m_searchBox);
            SetSearchBox(m_searchBox);
            // Choosing an entry gives the focus back to the text; without an open document it
            // stays where it is.
            connect(m_searchBox, &CSearchBox::entryChosen, this, [this] {
                if (CLumView* view = ActiveView())
                    view->setFocus();
            });
        }
        // The whole range is skipped, including the first slot, where the box has just been added.
        if (slot >= kSearchBoxFirstSlot && slot <= kSearchBoxLastSlot)
            continue;
        if (slots[slot] == kToolbarSeparator)
            m_toolbar1->addSeparator();
        else
            m_toolbar1->addAction(Action(slots[slot]));
    }
    for (int id : SecondToolbarSlots()) {
        if (id == kToolbarSeparator)
            m_toolbar2->addSeparator();
        else
            m_toolbar2->addAction(Action(id));
    }
    // The box exists only if the loop reached kSearchBoxFirstSlot, so the slot table must be
    // longer than that index. closeEvent saves the same history again.
    m_searchBox->LoadHistory(LoadSearchHistory(m_app.AppProfile()));
    return true;
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    m_messagePane = new QLabel(bar);
    m_messagePane->setObjectName("paneMessage");
    // The stretch of 1 gives the message pane all the room that the permanent panes on the right
    // leave over.
    bar->addWidget(m_messagePane, 1);
    for (const PaneInfo& pane : kPanes) {
        auto* label = new QLabel(bar);
        label->setObjectName(pane.objectName);
        label->setAlignment(Qt::AlignCenter);
        // A minimum, not a fixed width: short or empty texts leave the neighbours in place, and a
        // longer one can still widen the pane. A sample 30 pixels wide gives 38.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(pane.widthText) + 8);
        bar->addPermanentWidget(label);
        m_panes[pane.id] = label;
    }
}

// Asks the command chain about each pane, so the text comes from whichever target answers for its
// id; the main window itself supplies the clock. A pane that is disabled or gets no text is
// emptied, so nothing stays behind from a closed document.
void CMainFrame::UpdatePanes() {
    if (m_messagePane)
        m_messagePane->setText(IdleMessage());
    for (auto& [id, label] : m_panes) {
        CmdUI ui = m_router.Query(id);
        label->setText(ui.enabled && ui.text ? QString::fromStdString(*ui.text) : QString());
    }
    if (m_searchBox)
        m_searchBox->setEnabled(m_router.Query(cmd::kSearchBox).enabled);
}

// Id 0 means the message pane, which is kept outside m_panes. An unknown id gives an empty text.
QString CMainFrame::PaneText(int paneId) const {
    if (paneId == 0)
        return m_messagePane ? m_messagePane->text() : QString();
    auto it = m_panes.find(paneId);
    return it == m_panes.end() ? QString() : it->second->text();
}

QString CMainFrame::IdleMessage() const { return QDir::toNativeSeparators(QDir::currentPath()); }

}  // namespace lum
