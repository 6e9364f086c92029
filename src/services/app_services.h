#pragma once
// What the parts built on top of the main window need of the application: its windows and
// bars, the open documents and their windows, the profiles, the printer, and a place to
// attach command targets. The application implements it; the parts (printing, find in
// files, tools, tabs, the desktop, the options sheet, ...) see only this, so that app/ can
// assemble them without any of them knowing it.
//
// Document windows are handed out as plain MDI children: a part that needs a window's
// document asks for it here. The main window is a plain QMainWindow for the same reason;
// its header comes along so that it can parent the parts' dialogs and bars.

#include <QMainWindow>

#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QObject;
class QPrinter;
class QToolBar;

namespace lum {

class CLumDoc;
class CLumView;
class CSearchBox;
class ICommandRouter;
class ICommandTarget;
class Profile;

class IAppServices {
public:
    virtual ~IAppServices() = default;

    // The object the parts' command objects live under, one per run; a part finds its own
    // there by class or name, so that installing it twice makes one.
    virtual QObject& Owner() = 0;
    virtual void AddCommandTarget(ICommandTarget* target) = 0;

    // --- the main window; each is nullptr before it is made or after it closed ---
    virtual QMainWindow* MainWindow() = 0;
    virtual QMdiArea* MdiArea() = 0;
    virtual QToolBar* FirstToolbar() = 0;
    virtual QToolBar* SecondToolbar() = 0;
    virtual CSearchBox* SearchBox() = 0;
    // The command chain of the main window (nullptr before it is made).
    virtual ICommandRouter* Router() = 0;
    // Asks the update handlers about every menu item, button and status pane again.
    virtual void UpdateCommandUi() = 0;
    // Puts tool items (ids 106 up, texts in table order) on both Tools menus.
    virtual void SetToolItems(const std::vector<std::string>& menuTexts) = 0;

    // --- documents and their windows ---
    virtual CLumView* ActiveView() = 0;
    virtual CLumDoc* ActiveDocument() = 0;
    // Every open document, in the order they were opened.
    virtual std::vector<CLumDoc*> OpenDocuments() = 0;
    // The open document of path, or nullptr.
    virtual CLumDoc* FindDocument(const std::string& path) = 0;
    // The document of path, already open or newly loaded (and then on the recent-file
    // list); nullptr when it could not be loaded.
    virtual CLumDoc* OpenDocumentFile(const std::string& path) = 0;
    virtual std::vector<QMdiSubWindow*> WindowsOf(const CLumDoc* doc) = 0;
    // One more window of doc, made active.
    virtual QMdiSubWindow* NewWindowOf(CLumDoc& doc) = 0;
    // The document a window shows, or nullptr when window is no document window.
    virtual CLumDoc* DocumentOfWindow(QMdiSubWindow* window) = 0;
    virtual void ActivateWindow(QMdiSubWindow* window) = 0;

    // --- settings and printing ---
    virtual Profile& AppProfile() = 0;
    virtual const Profile& SystemProfile() const = 0;
    virtual QPrinter& Printer() = 0;
    // True while a print request of the shell ("/p" or "print(") is routed: it prints on
    // the current printer without asking.
    virtual bool IsShellPrint() const = 0;
    // True when the program was started only to print a file and end.
    virtual bool PrintsAndEnds() const = 0;
};

// The services of the running application, or nullptr.
IAppServices* AppServices();

}  // namespace lum
