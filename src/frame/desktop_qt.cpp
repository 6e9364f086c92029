#include "frame/desktop_qt.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindowStateChangeEvent>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/app_hooks.h"
#include "app/doc_manager.h"
#include "app/lum_app.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "frame/desktop_placement.h"
#include "frame/desktop_session.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

// Where a sub-window keeps the rectangle it had when last shown normally: the MDI area
// keeps its own copy out of reach.
constexpr const char* kNormalGeometryProperty = "lumNormalGeometry";
// Set while the window is minimised or maximised. The MDI area lays a maximised window out
// again with its state briefly cleared, so the state alone cannot tell a normal move.
constexpr const char* kLeftNormalProperty = "lumLeftNormal";

bool IsMinOrMax(Qt::WindowStates states) { return states & (Qt::WindowMinimized | Qt::WindowMaximized); }

// The MDI area forgets that a minimised window was maximised before; it is kept here.
constexpr const char* kRestoreMaximizedProperty = "lumRestoreMaximized";

void NoteStateChange(QMdiSubWindow& window, Qt::WindowStates oldStates) {
    const Qt::WindowStates states = window.windowState();
    window.setProperty(kLeftNormalProperty, IsMinOrMax(states));
    if (!states.testFlag(Qt::WindowMinimized))
        window.setProperty(kRestoreMaximizedProperty, false);
    else if (oldStates.testFlag(Qt::WindowMaximized))
        window.setProperty(kRestoreMaximizedProperty, true);
}

void RememberNormalGeometry(QMdiSubWindow& window) {
    if (!IsMinOrMax(window.windowState()) && !window.property(kLeftNormalProperty).toBool())
        window.setProperty(kNormalGeometryProperty, window.geometry());
}

WindowPlacement FromRect(const QRect& rect, bool minimized, bool maximized) {
    WindowPlacement placement;
    placement.m_left = rect.left();
    placement.m_top = rect.top();
    placement.m_right = rect.left() + rect.width();
    placement.m_bottom = rect.top() + rect.height();
    placement.m_minimized = minimized;
    placement.m_maximized = maximized;
    return placement;
}

// The saved normal rectangle, or nothing when it is empty or turned inside out.
std::optional<QRect> NormalRect(const WindowPlacement& placement) {
    const int width = placement.m_right - placement.m_left;
    const int height = placement.m_bottom - placement.m_top;
    if (width <= 0 || height <= 0) return std::nullopt;
    return QRect(placement.m_left, placement.m_top, width, height);
}

// Lives as a child of the application, so that every run of the program has its own.
class CDesktopKeeper final : public QObject {
public:
    static constexpr const char* kName = "desktopKeeper";

    explicit CDesktopKeeper(CLumApp& app) : QObject(&app), m_app(app), m_session(app.AppProfile()) {
        setObjectName(kName);
        m_session.ReadSaveDesktopFlag();
        // The main window does not exist yet: its first show is caught on the way.
        qApp->installEventFilter(this);
    }

    DesktopSession& Session() { return m_session; }

    void Record(CMainFrame& frame);
    void Restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_mainFramePlaced && watched == m_app.MainFrame()) PlaceMainFrame();
            break;
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
            break;
        case QEvent::WindowStateChange:
            if (auto* window = qobject_cast<QMdiSubWindow*>(watched))
                NoteStateChange(*window, static_cast<QWindowStateChangeEvent*>(event)->oldState());
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) RememberNormalGeometry(*window);
            break;
        default: break;
        }
        return false;
    }

private:
    void PlaceMainFrame() {
        m_mainFramePlaced = true;
        qApp->removeEventFilter(this);
        CMainFrame& frame = *m_app.MainFrame();
        // From now on the document windows tell their normal rectangles as they move.
        if (frame.MdiArea()) frame.MdiArea()->viewport()->installEventFilter(this);
        std::optional<WindowPlacement> placement = m_session.MainFramePlacement();
        if (!placement) return;
        // Saved on a screen that is gone: the window stays where it is, but takes the state.
        if (const auto rect = NormalRect(*placement); rect && !QGuiApplication::screenAt(rect->center())) {
            const QRect here = frame.geometry();
            *placement = FromRect(here, placement->m_minimized, placement->m_maximized);
        }
        ApplyPlacement(frame, *placement);
    }

    CLumFrame* OpenSavedWindow(const DesktopSession::SavedWindow& saved, std::set<CLumDoc*>& reopened);

    CLumApp& m_app;
    DesktopSession m_session;
    bool m_mainFramePlaced = false;
};

QPointer<CDesktopKeeper> g_keeper;

// Topmost first: the order in which the saved windows are numbered.
std::vector<CLumFrame*> FramesTopmostFirst(CMainFrame& frame) {
    std::vector<CLumFrame*> frames;
    if (!frame.MdiArea()) return frames;
    const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto* child = qobject_cast<CLumFrame*>(*it)) frames.push_back(child);
    }
    return frames;
}

void CDesktopKeeper::Record(CMainFrame& frame) {
    // The choice made on the Options sheet during this run counts already.
    m_session.SetSaveDesktop(g_options.m_restoreDesktop);
    if (!m_session.SaveDesktop()) return;
    const std::vector<CLumFrame*> frames = FramesTopmostFirst(frame);
    m_session.BeginDesktopSave(static_cast<int>(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        m_session.SaveWindowState(static_cast<int>(i), frames[i]->GetDocument().PathName(), kDocTemplateId,
                                  PlacementOfSubWindow(*frames[i]));
    }
    m_session.SaveMainFramePlacement(PlacementOfMainWindow(frame));
}

CLumFrame* CDesktopKeeper::OpenSavedWindow(const DesktopSession::SavedWindow& saved,
                                           std::set<CLumDoc*>& reopened) {
    CDocManager& documents = m_app.Documents();
    // A document that had two windows comes back with two.
    if (CLumDoc* open = documents.FindDocument(DocumentPathKey(saved.m_docPath)); open && reopened.contains(open))
        return documents.CreateFrame(*open);
    CLumDoc* doc = m_app.OpenDocumentFile(saved.m_docPath);
    if (!doc) return nullptr;
    reopened.insert(doc);
    const std::vector<CLumFrame*> frames = documents.FramesOf(doc);
    return frames.empty() ? nullptr : frames.back();
}

void CDesktopKeeper::Restore() {
    if (!m_session.SaveDesktop() || !m_app.MainFrame()) return;
    std::set<std::string> seenKeys;
    std::set<CLumDoc*> reopened;
    for (const DesktopSession::SavedWindow& saved : m_session.SavedWindows()) {
        // A hand-edited order may name a window twice; it is reopened once.
        if (!seenKeys.insert(saved.m_key).second) continue;
        if (saved.m_templateId != kDocTemplateId || saved.m_docPath.empty()) continue;
        // A file that cannot be opened any more was reported by the opening; the rest follow.
        CLumFrame* frame = OpenSavedWindow(saved, reopened);
        if (!frame) continue;
        // The new window is the active one, so the topmost, opened last, ends up active.
        if (const auto placement = m_session.DocumentPlacement(saved.m_key)) ApplyPlacement(*frame, *placement);
    }
}

void WriteFlagWithoutKeeper(Profile& profile, bool restoreDesktop) {
    profile.WriteInt(DesktopSession::kSettingsSection, DesktopSession::kSaveDesktopKey, restoreDesktop ? 1 : 0);
}

}  // namespace

WindowPlacement PlacementOfMainWindow(const QMainWindow& window) {
    const bool minimized = window.isMinimized();
    const bool maximized = window.windowState().testFlag(Qt::WindowMaximized);
    const QRect normal = (minimized || maximized) ? window.normalGeometry() : window.geometry();
    return FromRect(normal.isValid() ? normal : window.geometry(), minimized, maximized);
}

WindowPlacement PlacementOfSubWindow(const QMdiSubWindow& window) {
    const Qt::WindowStates states = window.windowState();
    const bool minimized = states.testFlag(Qt::WindowMinimized);
    const bool maximized = states.testFlag(Qt::WindowMaximized) ||
                           (minimized && window.property(kRestoreMaximizedProperty).toBool());
    QRect normal = window.geometry();
    if (minimized || maximized) {
        const QRect remembered = window.property(kNormalGeometryProperty).toRect();
        if (remembered.isValid()) normal = remembered;
    }
    return FromRect(normal, minimized, maximized);
}

void ApplyPlacement(QWidget& window, const WindowPlacement& placement) {
    const PlacementShow show = ShowForPlacement(placement, 0, 0);
    if (IsMinOrMax(window.windowState())) window.showNormal();
    if (const auto rect = NormalRect(placement)) window.setGeometry(*rect);
    switch (show.m_showCommand) {
    case ShowCommand::Maximized: window.showMaximized(); break;
    case ShowCommand::MinimizedNoActivate:
        // Minimising keeps the maximised flag, which is what restoring goes back to.
        if (show.m_restoreToMaximized) window.showMaximized();
        window.showMinimized();
        break;
    case ShowCommand::Normal: break;
    }
}

void InstallDesktop(CLumApp& app) {
    if (!app.findChild<CDesktopKeeper*>(CDesktopKeeper::kName, Qt::FindDirectChildrenOnly))
        g_keeper = new CDesktopKeeper(app);
    // A hook that is set already stays: the keeper is found through g_keeper either way.
    if (!g_appHooks.m_recordDesktop)
        g_appHooks.m_recordDesktop = [](CMainFrame& frame) {
            if (g_keeper) g_keeper->Record(frame);
        };
    if (!g_appHooks.m_restoreDesktop)
        g_appHooks.m_restoreDesktop = [](CLumApp&) {
            if (g_keeper) g_keeper->Restore();
        };
    g_desktopFlagHooks.m_onLoad = [](bool restoreDesktop) {
        if (g_keeper) g_keeper->Session().SetSaveDesktop(restoreDesktop);
    };
    g_desktopFlagHooks.m_onSave = [](Profile& profile, bool restoreDesktop) {
        if (!g_keeper) return WriteFlagWithoutKeeper(profile, restoreDesktop);
        g_keeper->Session().SetSaveDesktop(restoreDesktop);
        g_keeper->Session().WriteDesktopOrder();
    };
}

}  // namespace lum
