// The application's side of IAppServices: each service is the main window's or the
// document manager's, asked for here so that the parts never see either.
#include <QMdiArea>

#include "app/doc_manager.h"
#include "app/lum_app.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "search/search_box.h"

namespace lum {

IAppServices* AppServices() { return LumApp(); }

// Null while there is no main window. The getters below pass this on as null, so their callers
// must check the result.
QMainWindow* CLumApp::MainWindow() { return m_mainFrame.get(); }

QMdiArea* CLumApp::MdiArea() { return m_mainFrame ? m_mainFrame->MdiArea() : nullptr; }

QToolBar* CLumApp::FirstToolbar() { return m_mainFrame ? m_mainFrame->FirstToolbar() : nullptr; }

QToolBar* CLumApp::SecondToolbar() { return m_mainFrame ? m_mainFrame->SecondToolbar() : nullptr; }

CSearchBox* CLumApp::SearchBox() { return m_mainFrame ? m_mainFrame->SearchBox() : nullptr; }

ICommandRouter* CLumApp::Router() { return m_mainFrame ? &m_mainFrame->Router() : nullptr; }

void CLumApp::UpdateCommandUi() {
    if (m_mainFrame)
        m_mainFrame->UpdateCommandUi();
}

void CLumApp::SetToolItems(const std::vector<std::string>& menuTexts) {
    if (m_mainFrame)
        m_mainFrame->SetToolItems(menuTexts);
}

CLumView* CLumApp::ActiveView() { return m_mainFrame ? m_mainFrame->ActiveView() : nullptr; }

CLumDoc* CLumApp::ActiveDocument() { return m_mainFrame ? m_mainFrame->ActiveDocument() : nullptr; }

// Unlike the window getters, this has no null test: the document manager must exist before this
// and the functions below that use it are called.
std::vector<CLumDoc*> CLumApp::OpenDocuments() { return m_documents->Documents(); }

// The lookup goes by the key made from the path, not by the path as the caller spelled it.
CLumDoc* CLumApp::FindDocument(const std::string& path) { return m_documents->FindDocument(DocumentPathKey(path)); }

std::vector<QMdiSubWindow*> CLumApp::WindowsOf(const CLumDoc* doc) {
    const std::vector<CLumFrame*> frames = m_documents->FramesOf(doc);
    // Vectors of different pointer types do not convert, so the range constructor converts each
    // frame pointer. The result is a snapshot that does not follow windows opened or closed later.
    return {frames.begin(), frames.end()};
}

QMdiSubWindow* CLumApp::NewWindowOf(CLumDoc& doc) { return m_documents->CreateFrame(doc); }

// The cast gives null both for a null window and for one that is not a CLumFrame, so either yields
// no document.
CLumDoc* CLumApp::DocumentOfWindow(QMdiSubWindow* window) {
    auto* frame = qobject_cast<CLumFrame*>(window);
    return frame ? &frame->GetDocument() : nullptr;
}

void CLumApp::ActivateWindow(QMdiSubWindow* window) {
    auto* frame = qobject_cast<CLumFrame*>(window);
    // A window of another kind is ignored, as is the call when there is no main window.
    if (frame && m_mainFrame)
        m_mainFrame->ActivateFrame(frame);
}

}  // namespace lum
