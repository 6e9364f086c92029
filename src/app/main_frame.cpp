/*
 * Builds the main window, places and activates the document windows, and runs the shutdown. The
 * MDI area holds the record of open windows: Frames() and ActiveFrame() ask it each time, and menu
 * bar, captions and command chain follow from their answers. OnDocumentsChanged brings the display
 * up to date after a window is added or activated. Create must run before windows are added,
 * because it makes the MDI area. On closing, m_closing marks the time in which windows go for
 * good.
 */
#include "app/main_frame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/command_icons.h"
#include "app/doc_manager.h"
#include "app/lum_app.h"
#include "app/lum_frame.h"
#include "platform/path_text.h"
#include "resources/menu_layout.h"
#include "search/search_box.h"
#include "services/app_hooks.h"
#include "settings/profile.h"
#include "settings/search_history.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum {

inline constexpr const char* kMainCaption = "TALO EDIT";

CMainFrame::CMainFrame(CLumApp& app) : m_app(app), m_router([this] { return CommandChain(); }) {
    setObjectName("mainFrame");
    setWindowTitle(kMainCaption);
    setAcceptDrops(true);
    // These are program-wide variables, not members, so a new main window has to start them over.
    g_activating = false;
    g_savedDir.clear();
    g_minuteCount = 0;
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create() {
    // Until the desktop is restored, the window takes most of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 4 / 5, area.height() * 4 / 5);
        // On a free area of 1920 x 1080 at the origin the window gets 1536 x 864 and its corner
        // goes to (192, 108), which centres it.
        move(area.center() - rect().center());
    }
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName("mdiArea");
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnDocumentsChanged(); });

    // The toolbars look up their buttons with Action(), so the actions have to be made first.
    CreateActions();
    if (!CreateToolbars())
        return false;
    CreateStatusBar();
    m_noDocumentPopups = BuildMenuBar(NoDocumentMenu());
    m_documentPopups = BuildMenuBar(DocumentMenu());
    ShowMenuBar(false);
    if (g_appHooks.createFileOpenWindow)
        g_appHooks.createFileOpenWindow(m_app);
    StartTimers();
    return true;
}

// Built anew on each call, from the most specific target to the most general. The order matters:
// the main window answers for the search box with "disabled", so the view has to come before it.
// Without a document window the chain starts at the main window.
std::vector<ICommandTarget*> CMainFrame::CommandChain() {
    std::vector<ICommandTarget*> chain;
    if (CLumFrame* frame = ActiveFrame()) {
        chain.push_back(frame->ActiveView());
        chain.push_back(m_app.Documents().CommandsOf(&frame->GetDocument()));
        chain.push_back(frame);
    }
    chain.push_back(this);
    chain.push_back(&m_app);
    for (ICommandTarget* target : m_app.CommandTargets())
        chain.push_back(target);
    return chain;
}

// --- document windows ---

// A new window comes maximised when the active one is, and otherwise covers three quarters of
// the area, a step further down and right than the last one.
void CMainFrame::AddDocumentWindow(CLumFrame* frame) {
    // Read before the new window is added, since adding it can change which one is active.
    CLumFrame* previous = ActiveFrame();
    const bool maximized = previous && previous->isMaximized();
    m_mdiArea->addSubWindow(frame);
    frame->setWindowIcon(ProgramIcon());
    const QSize area = m_mdiArea->viewport()->size();
    frame->resize(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    // Frames() already counts the new window, hence the - 1: the first stands at 0, the third at
    // 48, and the ninth starts again at 0.
    const int step = 24 * (static_cast<int>(Frames().size() - 1) % 8);
    frame->move(step, step);
    if (maximized)
        frame->showMaximized();
    else
        frame->show();
    ActivateFrame(frame);
    OnDocumentsChanged();
}

// Deleting the maximised window makes the MDI area show the one it activates next at its
// normal size; it comes maximised, as when the user goes from one maximised window to another.
void CMainFrame::RemoveDocumentWindow(CLumFrame* frame) {
    // The state has to be read before the delete. While the main window closes, the next window is
    // not maximised, as it is about to go too.
    const bool maximized = frame->isMaximized();
    delete frame;
    if (!maximized || m_closing)
        return;
    if (CLumFrame* next = ActiveFrame())
        next->showMaximized();
}

CLumFrame* CMainFrame::ActiveFrame() const {
    // currentSubWindow() still gives the window when the program is not in front, where
    // activeSubWindow() would give null. Before Create there is no area, and the answer is null.
    return m_mdiArea ? qobject_cast<CLumFrame*>(m_mdiArea->currentSubWindow()) : nullptr;
}

CLumView* CMainFrame::ActiveView() const {
    CLumFrame* frame = ActiveFrame();
    return frame ? frame->ActiveView() : nullptr;
}

CLumDoc* CMainFrame::ActiveDocument() const {
    CLumFrame* frame = ActiveFrame();
    return frame ? &frame->GetDocument() : nullptr;
}

std::vector<CLumFrame*> CMainFrame::Frames() const {
    std::vector<CLumFrame*> frames;
    if (!m_mdiArea)
        return frames;
    // Creation order does not change when windows are raised, so the numbers in the captions stay
    // put.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* frame = qobject_cast<CLumFrame*>(window))
            frames.push_back(frame);
    }
    return frames;
}

void CMainFrame::ActivateFrame(CLumFrame* frame) {
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    m_mdiArea->setActiveSubWindow(frame);
    if (CLumView* view = frame->ActiveView())
        view->setFocus();
}

void CMainFrame::OnDocumentsChanged() {
    ShowMenuBar(!Frames().empty());
    UpdateCaptions();
    if (CLumDoc* doc = ActiveDocument(); doc && g_appHooks.selectTab)
        g_appHooks.selectTab(*doc);
}

// Numbers are counted per document: two windows on one document end in ":1" and ":2", while the
// only window of another has no number. When one of the two goes, the next update takes the number
// off the other.
void CMainFrame::UpdateCaptions() {
    std::map<CLumDoc*, std::vector<CLumFrame*>> byDocument;
    for (CLumFrame* frame : Frames())
        byDocument[&frame->GetDocument()].push_back(frame);
    for (auto& [doc, frames] : byDocument) {
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i]->UpdateCaption(frames.size() > 1 ? static_cast<int>(i) + 1 : 0);
    }
    CLumDoc* active = ActiveDocument();
    const QString caption =
        active ? QString("%1 - %2").arg(kMainCaption, PathText(active->Title())) : QString(kMainCaption);
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

// --- closing ---

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (g_appHooks.mayCloseMainWindow && !g_appHooks.mayCloseMainWindow(m_app)) {
        event->ignore();
        return;
    }
    m_closing = true;
    // Nothing has been closed yet, so a refusal can still call the whole thing off. m_closing must
    // be reset then, or RemoveDocumentWindow would stop passing on the maximised state.
    if (!m_app.Documents().SaveAllModified()) {
        m_closing = false;
        event->ignore();
        return;
    }
    // The desktop is recorded while the document windows still exist; after CloseAllDocuments
    // there would be none to record.
    if (g_appHooks.recordDesktop)
        g_appHooks.recordDesktop(m_app);
    m_app.Documents().CloseAllDocuments();
    if (m_searchBox)
        SaveSearchHistory(m_app.AppProfile(), m_searchBox->History());
    if (m_minuteTimer)
        m_minuteTimer->stop();
    m_timerOn = false;
    event->accept();
    // main() turns off quitting with the last window, so the end of the program hangs on this
    // signal.
    Q_EMIT closed();
}

// --- files dropped from the file manager ---

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    // One local file among the URLs is enough to accept the drag; dropEvent skips the others.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    if (isMinimized())
        showNormal();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            m_app.OpenDocumentFile(PathBytes(url.toLocalFile()));
    }
    event->acceptProposedAction();
}

}  // namespace lum
