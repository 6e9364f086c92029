// The application's commands: those that need no document window.
#include "app/lum_app.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>

#include <filesystem>

#include "app/about_dialog.h"
#include "app/clipboard_viewer.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "platform/file_chooser.h"
#include "platform/path_text.h"
#include "platform/program_launcher.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

constexpr const char* kOpenTitle = "Open";
constexpr const char* kRunTitle = "Execute program";
constexpr const char* kDirectoryTitle = "Change Working Directory";

}  // namespace

// True means that the id belongs to the application, even if the user cancelled or a file failed
// to open; false leaves the id to the caller.
bool CLumApp::OnCommand(int id) {
    using namespace cmd;
    // Relies on the four ids being consecutive: kMruFile1 + 2 opens the entry at index 2.
    if (id >= kMruFile1 && id <= kMruFile4) {
        OpenRecentFile(id - kMruFile1);
        return true;
    }
    switch (id) {
    case kFileNew: NewDocument(); return true;
    case kFileOpen: FileOpen(); return true;
    case kPrintSetup: PrintSetup(); return true;
    case kOpenTerminal: StartTerminal(); return true;
    case kRunProgram: RunProgram(); return true;
    case kClipboardViewer: ShowClipboardViewer(); return true;
    case kChangeDirectory: ChangeDirectory(); return true;
    case kAbout: ShowAbout(); return true;
    case kExit:
        // close() sends a close event, which a window may refuse, so the true below does not mean
        // that the program ends.
        if (m_mainFrame)
            m_mainFrame->close();
        return true;
    default: return false;
    }
}

// Claims the same ids as OnCommand, so a command added to one switch needs its case in the other.
// Apart from the recent files, the ui is left as it came.
bool CLumApp::OnUpdateCommand(CmdUI& ui) {
    using namespace cmd;
    if (ui.id >= kMruFile1 && ui.id <= kMruFile4) {
        const int index = ui.id - kMruFile1;
        const std::vector<std::string>& entries = m_recentFiles.Entries();
        // With two files in the list, indexes 0 and 1 get their names, while 2 and 3 are disabled
        // with an empty text.
        if (index < static_cast<int>(entries.size())) {
            ui.text = RecentFileList::MenuText(index, entries[index]);
        } else {
            // An empty list shows one grayed "Recent File"; unused entries vanish.
            ui.enabled = false;
            ui.text = index == 0 && entries.empty() ? "Recent File" : "";
        }
        return true;
    }
    switch (ui.id) {
    case kFileNew:
    case kFileOpen:
    case kPrintSetup:
    case kOpenTerminal:
    case kRunProgram:
    case kClipboardViewer:
    case kChangeDirectory:
    case kAbout:
    case kExit: return true;
    default: return false;
    }
}

// Several files come from one folder and open from left to right; with "Read Only" ticked
// every one of them is read-only.
void CLumApp::FileOpen() {
    OpenNamesRequest request;
    request.title = kOpenTitle;
    for (const FileFilter& filter : g_appSettings.m_fileFilters)
        request.filters.push_back(filter);
    request.filterIndex = 0;
    request.allowMultiple = true;
    request.showReadOnly = true;
    request.fileMustExist = true;
    std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (!answer)
        return;
    // Only queues a repaint of the main window; the painting itself waits for the event loop.
    if (m_mainFrame)
        m_mainFrame->update();
    // A path that gives no document is passed over, and the remaining ones are still opened.
    for (const std::string& path : answer->paths) {
        CLumDoc* doc = OpenDocumentFile(path);
        if (doc && answer->readOnly)
            doc->SetReadOnly(true);
    }
}

// A file that can no longer be opened leaves the list.
void CLumApp::OpenRecentFile(int index) {
    // A menu entry without a file behind it does nothing.
    if (index < 0 || index >= static_cast<int>(m_recentFiles.Entries().size()))
        return;
    // A copy rather than a reference, so the path stays valid should opening the file change the
    // list.
    const std::string path = m_recentFiles.Entries()[index];
    if (!OpenDocumentFile(path))
        m_recentFiles.Remove(index);
}

void CLumApp::PrintSetup() {
    // The dialog works directly on the application's printer, so accepted settings stay in force
    // for whatever uses that printer later.
    QPageSetupDialog dialog(&Printer(), m_mainFrame.get());
    dialog.exec();
}

// A name that does not exist is started by its file name alone, found on PATH.
void CLumApp::RunProgram() {
    OpenNamesRequest request;
    request.title = kRunTitle;
    request.filters.push_back({"Programs (*)", "*"});
    // Lets the user type a bare program name that is no file in the folder shown.
    request.fileMustExist = false;
    std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (!answer || answer->paths.empty())
        return;
    std::string path = answer->paths.front();
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing. A missing "/home/someone/make" thus becomes "make".
    if (!std::filesystem::exists(path, error))
        path = std::filesystem::path(path).filename().string();
    StartProgram({path});
}

void CLumApp::ChangeDirectory() {
    // The working directory belongs to the whole process, so relative paths resolve differently
    // afterwards. If the user cancels or the change fails, neither the file window nor the command
    // state is refreshed.
    std::optional<std::string> dir = FileChooser().ChooseDirectory({kDirectoryTitle, PathBytes(QDir::currentPath())});
    if (!dir || !QDir::setCurrent(PathText(*dir)))
        return;
    // The hook may be unset, in which case no file window is refreshed.
    if (g_appHooks.refreshFileWindow)
        g_appHooks.refreshFileWindow();
    if (m_mainFrame)
        m_mainFrame->UpdateCommandUi();
}

void CLumApp::ShowClipboardViewer() {
    // Made on first use and then kept: closing the viewer only hides it, as it is not set to
    // delete itself on close. The main window owns it as its parent.
    if (!m_clipboardViewer)
        m_clipboardViewer = new CClipboardViewer(m_mainFrame.get());
    m_clipboardViewer->show();
    // show() does nothing for a viewer that is already visible behind other windows; these two
    // calls bring it forward.
    m_clipboardViewer->raise();
    m_clipboardViewer->activateWindow();
}

void CLumApp::ShowAbout() {
    CAboutDialog dialog(m_mainFrame.get());
    dialog.exec();
}

}  // namespace lum
