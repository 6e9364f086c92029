// The main window's own commands: closing and saving all documents, arranging the document
// windows, a new window on the active document, and showing or hiding the bars.
#include "app/main_frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include <ctime>

#include "app/doc_manager.h"
#include "app/lum_app.h"
#include "app/lum_frame.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "settings/app_settings.h"

namespace lum {
namespace {

std::string ClockText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

}  // namespace

bool CMainFrame::OnCommand(int id) {
    using namespace cmd;
    switch (id) {
    case kCloseAll: CloseAll(); return true;
    case kSaveAll: SaveAll(); return true;
    case kCascade: m_mdiArea->cascadeSubWindows(); return true;
    case kTileVertical: TileWindows(Qt::Horizontal); return true;
    case kTileHorizontal: TileWindows(Qt::Vertical); return true;
    case kArrangeIcons: ArrangeIcons(); return true;
    case kWindowNew: NewWindow(); return true;
    case kSecondToolbar: ToggleBar(m_toolbar2, &g_appSettings.m_showToolBar2); return true;
    case kViewToolbar: ToggleBar(m_toolbar1, nullptr); return true;
    case kViewStatusBar: ToggleBar(statusBar(), nullptr); return true;
    case kCreateTabBar:
        if (!g_appHooks.createTabBar)
            return false;
        g_appHooks.createTabBar(m_app);
        return true;
    default: return false;
    }
}

bool CMainFrame::OnUpdateCommand(CmdUI& ui) {
    using namespace cmd;
    switch (ui.id) {
    case kCloseAll:
    case kSaveAll:
    case kCascade:
    case kTileVertical:
    case kTileHorizontal:
    case kArrangeIcons: ui.enabled = !Frames().empty(); return true;
    case kWindowNew: ui.enabled = ActiveFrame() != nullptr; return true;
    case kSecondToolbar: ui.checked = m_toolbar2 && !m_toolbar2->isHidden(); return true;
    case kViewToolbar: ui.checked = m_toolbar1 && !m_toolbar1->isHidden(); return true;
    case kViewStatusBar: ui.checked = !statusBar()->isHidden(); return true;
    case kCreateTabBar: return static_cast<bool>(g_appHooks.createTabBar);
    case kSearchBox:
        // A view answers first while a document is open; on its own the box is disabled.
        ui.enabled = false;
        return true;
    case kPaneClock: ui.text = ClockText(); return true;
    default: return false;
    }
}

// The ToolBar and StatusBar settings are carried through unchanged; the second toolbar's
// setting follows its toggle.
void CMainFrame::ToggleBar(QWidget* bar, bool* setting) {
    if (!bar)
        return;
    bar->setVisible(bar->isHidden());
    if (setting)
        *setting = !bar->isHidden();
}

void CMainFrame::SaveAll() { m_app.Documents().SaveAll(); }

void CMainFrame::CloseAll() { m_app.Documents().CloseAllDocuments(true); }

void CMainFrame::NewWindow() {
    if (CLumFrame* frame = ActiveFrame())
        m_app.Documents().CreateFrame(frame->GetDocument());
}

// Side by side (Qt::Horizontal) or one above the other (Qt::Vertical); minimised windows
// keep their place.
void CMainFrame::TileWindows(Qt::Orientation orientation) {
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isMinimized() || window->isHidden())
            continue;
        if (window->isMaximized())
            window->showNormal();
        windows.push_back(window);
    }
    if (windows.empty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QRect cell;
        if (orientation == Qt::Horizontal) {
            int left = area.width() * i / n;
            cell = QRect(left, 0, area.width() * (i + 1) / n - left, area.height());
        } else {
            int top = area.height() * i / n;
            cell = QRect(0, top, area.width(), area.height() * (i + 1) / n - top);
        }
        windows[i]->setGeometry(cell);
    }
}

// Minimised windows in a row along the bottom of the area.
void CMainFrame::ArrangeIcons() {
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= size.height();
        }
        window->move(x, bottom - size.height());
        x += size.width();
    }
}

}  // namespace lum
