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

#include "frame/desktop_placement.h"
#include "frame/desktop_session.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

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
    placement.left = rect.left();
    placement.top = rect.top();
    placement.right = rect.left() + rect.width();
    placement.bottom = rect.top() + rect.height();
    placement.minimized = minimized;
    placement.maximized = maximized;
    return placement;
}

// The saved normal rectangle, or nothing when it is empty or turned inside out.
std::optional<QRect> NormalRect(const WindowPlacement& placement) {
    const int width = placement.right - placement.left;
    const int height = placement.bottom - placement.top;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QRect(placement.left, placement.top, width, height);
}

// Lives as a child of the application, so that every run of the program has its own.
class CDesktopKeeper final : public QObject {
public:
    static constexpr const char* kName = "desktopKeeper";

    explicit CDesktopKeeper(IAppServices& app) : QObject(&app.Owner()), m_app(app), m_session(app.AppProfile()) {
        setObjectName(kName);
        m_session.ReadSaveDesktopFlag();
        // The main window does not exist yet: its first show is caught on the way.
        qApp->installEventFilter(this);
    }

    DesktopSession& Session() { return m_session; }

    void Record();
    void Restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_mainFramePlaced && watched == m_app.MainWindow())
                PlaceMainFrame();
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
            if (auto* window = qobject_cast<QMdiSubWindow*>(watched))
                RememberNormalGeometry(*window);
            break;
        default: break;
        }
        return false;
    }

private:
    void PlaceMainFrame() {
        m_mainFramePlaced = true;
        qApp->removeEventFilter(this);
        QMainWindow& frame = *m_app.MainWindow();
        // From now on the document windows tell their normal rectangles as they move.
        if (QMdiArea* area = m_app.MdiArea())
            area->viewport()->installEventFilter(this);
        std::optional<WindowPlacement> placement = m_session.MainFramePlacement();
        if (!placement)
            return;
        // Saved on a screen that is gone: the window stays where it is, but takes the state.
        if (const auto rect = NormalRect(*placement); rect && !QGuiApplication::screenAt(rect->center())) {
            const QRect here = frame.geometry();
            *placement = FromRect(here, placement->minimized, placement->maximized);
        }
        ApplyPlacement(frame, *placement);
    }

    QMdiSubWindow* OpenSavedWindow(const DesktopSession::SavedWindow& saved, std::set<CLumDoc*>& reopened);

    IAppServices& m_app;
    DesktopSession m_session;
    bool m_mainFramePlaced = false;
};

QPointer<CDesktopKeeper> g_keeper;

// Topmost first: the order in which the saved windows are numbered.
// The document windows with their documents, topmost first: the order in which the saved
// windows are numbered.
std::vector<std::pair<QMdiSubWindow*, CLumDoc*>> WindowsTopmostFirst(IAppServices& app) {
    std::vector<std::pair<QMdiSubWindow*, CLumDoc*>> windows;
    QMdiArea* area = app.MdiArea();
    if (!area)
        return windows;
    const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        if (CLumDoc* doc = app.DocumentOfWindow(*it))
            windows.emplace_back(*it, doc);
    }
    return windows;
}

// The place of the window's first view.
std::optional<ViewPlace> PlaceOfWindow(const QMdiSubWindow& window) {
    if (const CLumView* view = window.findChild<CLumView*>())
        return view->Place();
    return std::nullopt;
}

void CDesktopKeeper::Record() {
    // The choice made on the Options sheet during this run counts already.
    m_session.SetSaveDesktop(g_options.m_restoreDesktop);
    if (!m_session.SaveDesktop() || !m_app.MainWindow())
        return;
    const auto windows = WindowsTopmostFirst(m_app);
    m_session.BeginDesktopSave(static_cast<int>(windows.size()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        m_session.SaveWindowState(static_cast<int>(i), windows[i].second->PathName(), kDocTemplateId,
                                  PlacementOfSubWindow(*windows[i].first), PlaceOfWindow(*windows[i].first));
    }
    m_session.SaveMainFramePlacement(PlacementOfMainWindow(*m_app.MainWindow()));
}

QMdiSubWindow* CDesktopKeeper::OpenSavedWindow(const DesktopSession::SavedWindow& saved, std::set<CLumDoc*>& reopened) {
    // A document that had two windows comes back with two.
    if (CLumDoc* open = m_app.FindDocument(saved.docPath); open && reopened.contains(open))
        return m_app.NewWindowOf(*open);
    CLumDoc* doc = m_app.OpenDocumentFile(saved.docPath);
    if (!doc)
        return nullptr;
    reopened.insert(doc);
    const std::vector<QMdiSubWindow*> windows = m_app.WindowsOf(doc);
    return windows.empty() ? nullptr : windows.back();
}

void CDesktopKeeper::Restore() {
    if (!m_session.SaveDesktop() || !m_app.MainWindow())
        return;
    std::set<std::string> seenKeys;
    std::set<CLumDoc*> reopened;
    for (const DesktopSession::SavedWindow& saved : m_session.SavedWindows()) {
        // A hand-edited order may name a window twice; it is reopened once.
        if (!seenKeys.insert(saved.key).second)
            continue;
        if (saved.templateId != kDocTemplateId || saved.docPath.empty())
            continue;
        // A file that cannot be opened any more was reported by the opening; the rest follow.
        QMdiSubWindow* frame = OpenSavedWindow(saved, reopened);
        if (!frame)
            continue;
        // The new window is the active one, so the topmost, opened last, ends up active.
        if (const auto placement = m_session.DocumentPlacement(saved.key))
            ApplyPlacement(*frame, *placement);
        // Once the window has its size, so that the caret is brought into it.
        if (CLumView* view = frame->findChild<CLumView*>(); view && saved.place)
            view->GoToPlace(*saved.place);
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
    const bool maximized =
        states.testFlag(Qt::WindowMaximized) || (minimized && window.property(kRestoreMaximizedProperty).toBool());
    QRect normal = window.geometry();
    if (minimized || maximized) {
        const QRect remembered = window.property(kNormalGeometryProperty).toRect();
        if (remembered.isValid())
            normal = remembered;
    }
    return FromRect(normal, minimized, maximized);
}

void ApplyPlacement(QWidget& window, const WindowPlacement& placement) {
    const PlacementShow show = ShowForPlacement(placement, 0, 0);
    if (IsMinOrMax(window.windowState()))
        window.showNormal();
    if (const auto rect = NormalRect(placement))
        window.setGeometry(*rect);
    switch (show.showCommand) {
    case ShowCommand::Maximized: window.showMaximized(); break;
    case ShowCommand::MinimizedNoActivate:
        // Minimising keeps the maximised flag, which is what restoring goes back to.
        if (show.restoreToMaximized)
            window.showMaximized();
        window.showMinimized();
        break;
    case ShowCommand::Normal: break;
    }
}

void InstallDesktop(IAppServices& app) {
    if (!app.Owner().findChild<CDesktopKeeper*>(CDesktopKeeper::kName, Qt::FindDirectChildrenOnly))
        g_keeper = new CDesktopKeeper(app);
    // A hook that is set already stays: the keeper is found through g_keeper either way.
    if (!g_appHooks.recordDesktop)
        g_appHooks.recordDesktop = [](IAppServices&) {
            if (g_keeper)
                g_keeper->Record();
        };
    if (!g_appHooks.restoreDesktop)
        g_appHooks.restoreDesktop = [](IAppServices&) {
            if (g_keeper)
                g_keeper->Restore();
        };
    g_desktopFlagHooks.onLoad = [](bool restoreDesktop) {
        if (g_keeper)
            g_keeper->Session().SetSaveDesktop(restoreDesktop);
    };
    g_desktopFlagHooks.onSave = [](Profile& profile, bool restoreDesktop) {
        if (!g_keeper)
            return WriteFlagWithoutKeeper(profile, restoreDesktop);
        g_keeper->Session().SetSaveDesktop(restoreDesktop);
        g_keeper->Session().WriteDesktopOrder();
    };
}

}  // namespace lum
