/*
 * Maps the Options menu commands to a start page, builds the modal sheet for it and turns tab
 * changes, OK and Cancel into calls of each page's callbacks. The sheet itself knows no page's
 * controls, only those callbacks. m_active names the page in use and lags behind the tab bar
 * during a change, which is how a page that refuses can be brought back. Once the sheet has
 * closed, by either button, the theme, the document area and the open views are refreshed.
 */
#include "options/options_sheet.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMdiArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/theme_palette.h"
#include "options/color_page.h"
#include "options/helpfiles_page.h"
#include "options/keyboard_page.h"
#include "options/options_pages.h"
#include "options/outliner_page.h"
#include "options/tool_edit_page.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "tools/tools_menu.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {
namespace {

using namespace cmd;

struct OptionsCommand {
    int id;
    OptionsPage page;
};

constexpr OptionsCommand kOptionsCommands[] = {
    {kOptionsSettings, kPageEditor},       {kOptionsPrinting, kPagePrint},    {kOptionsTools, kPageTools},
    {kOptionsExtensions, kPageExtensions}, {kOptionsOutliner, kPageOutliner}, {kOptionsHelpfiles, kPageHelpfiles},
    {kOptionsColors, kPageColors},         {kOptionsKeyboard, kPageKeyboard},
};

// The result points into the static table and stays valid; null means that the id is not an
// Options command, which both handlers below report as false.
const OptionsCommand* FindOptionsCommand(int id) {
    for (const OptionsCommand& command : kOptionsCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

class COptionsCommands final : public QObject, public ICommandTarget {
public:
    // The application's owner object becomes the parent and so deletes this target. The object
    // name is what InstallOptionsSheet looks for, so the two strings must stay equal.
    explicit COptionsCommands(IAppServices& app) : QObject(&app.Owner()), m_app(app) {
        setObjectName("optionsCommands");
    }

    bool OnCommand(int id) override {
        const OptionsCommand* command = FindOptionsCommand(id);
        if (!command)
            return false;
        RunOptionsSheet(m_app, command->page);
        // True means the command was handled, also when the user cancelled the sheet.
        return true;
    }
    bool OnUpdateCommand(CmdUI& ui) override {
        if (!FindOptionsCommand(ui.id))
            return false;
        ui.enabled = true;
        return true;
    }

private:
    IAppServices& m_app;
};

// Every view reads the settings it caches (tab width, syntax colouring) again.
void ReloadAllViews(IAppServices& app) {
    ApplyColorTheme(DesktopPalette());
    // The area behind the document windows took its colour from the palette it was made with.
    if (QMdiArea* area = app.MdiArea())
        area->setBackground(QApplication::palette().brush(QPalette::Dark));
    for (CLumDoc* doc : app.OpenDocuments()) {
        // A copy: a view may not leave the list while it reloads, but be safe about it.
        const std::vector<CLumView*> views = DocViews::ViewsOf(doc);
        for (CLumView* view : views)
            view->OnCommand(kReloadSettings);
    }
}

}  // namespace

// The pages are made without a parent, since the tab widget adopts them in AddPage. Each lambda
// holds a plain pointer to its page, which lives as long as the sheet does.
COpProperties::COpProperties(IAppServices& app, OptionsPage start, QWidget* parent) : QDialog(parent) {
    setObjectName("optionsSheet");
    setWindowTitle("Options");
    m_tabs = new QTabWidget(this);
    // Only OK and Cancel: the pages take effect when the sheet closes.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COpProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COpProperties::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // Keeps OnCurrentChanged quiet until the start page is chosen: selecting it would otherwise
    // count as leaving page 0, whose onKillActive would copy out controls that were never filled.
    m_switching = true;
    auto* editor = new CEditorPage;
    AddPage(
        kPageEditor,
        {editor, "Editor", [editor] { editor->OnSetActive(); }, [editor] { return editor->OnKillActive(); }, {}, {}});
    auto* print = new CPrintOptionsPage;
    AddPage(kPagePrint,
            {print, "Print", [print] { print->OnSetActive(); }, [print] { return print->OnKillActive(); }, {}, {}});
    // Without a tools menu there is no Tools page, and the later pages move up one tab: Extensions
    // is then at index 2 although kPageExtensions is 3. Pages must therefore be found by kind, not
    // by using the enum as an index.
    if (CToolsMenu* menu = ToolsMenuOf(app)) {
        auto* tools = new CToolEdit(*menu);
        AddPage(kPageTools, {tools,
                             "Tools",
                             [tools] { tools->OnSetActive(); },
                             [tools] {
                                 // This page cannot refuse to be left, so the wrapper answers true
                                 // for it. The Outliner and Helpfiles pages are wrapped in the
                                 // same way.
                                 tools->OnKillActive();
                                 return true;
                             },
                             {},
                             [tools] { tools->OnCancel(); }});
    }
    m_extensions = new CExtensions(app.AppProfile());
    CExtensions* extensions = m_extensions;
    AddPage(kPageExtensions, {extensions,
                              "Extensions",
                              [extensions] { extensions->OnSetActive(); },
                              [extensions] { return extensions->OnKillActive(); },
                              {},
                              [extensions] { extensions->OnCancel(); }});
    auto* outliner = new CSketch(app.AppProfile());
    AddPage(kPageOutliner, {outliner,
                            "Outliner",
                            [outliner] { outliner->OnSetActive(); },
                            [outliner] {
                                outliner->OnKillActive();
                                return true;
                            },
                            {},
                            [outliner] { outliner->OnCancel(); }});
    auto* helpfiles = new CHelpfiles(app.AppProfile());
    AddPage(kPageHelpfiles, {helpfiles,
                             "Helpfiles",
                             [helpfiles] { helpfiles->OnSetActive(); },
                             [helpfiles] {
                                 helpfiles->OnKillActive();
                                 return true;
                             },
                             {},
                             [helpfiles] { helpfiles->OnCancel(); }});
    auto* colors = new CColor;
    AddPage(kPageColors, {colors,
                          "Colors",
                          [colors] { colors->OnSetActive(); },
                          [colors] { return colors->OnKillActive(); },
                          [colors] { colors->OnOk(); },
                          {}});
    // Has no onKillActive, so leaving the tab is always allowed and only OK calls back into the
    // page.
    auto* keyboard = new CKeyboardPage(app.AppProfile());
    AddPage(kPageKeyboard,
            {keyboard, "Keyboard", [keyboard] { keyboard->OnSetActive(); }, {}, [keyboard] { keyboard->OnOk(); }, {}});
    connect(m_tabs, &QTabWidget::currentChanged, this, &COpProperties::OnCurrentChanged);

    // Page 0 stays the choice when the requested page was not added, as with kPageTools when there
    // is no tools menu.
    m_active = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].kind == start)
            m_active = static_cast<int>(i);
    m_tabs->setCurrentIndex(m_active);
    m_switching = false;
    // The tab signal was ignored above, so the first page has to be activated by hand.
    if (auto& setActive = m_pages[static_cast<std::size_t>(m_active)].onSetActive)
        setActive();
}

// Adds the tab and the entry together, so that a tab index is also an index into m_pages;
// OnCurrentChanged and m_active rely on this. The tab must be added before the entry is moved
// from.
void COpProperties::AddPage(OptionsPage kind, SheetPage page) {
    Entry entry;
    static_cast<SheetPage&>(entry) = std::move(page);
    entry.kind = kind;
    m_tabs->addTab(entry.widget, entry.caption);
    m_pages.push_back(std::move(entry));
}

QWidget* COpProperties::PageWidget(OptionsPage page) const {
    for (const Entry& entry : m_pages)
        if (entry.kind == page)
            return entry.widget;
    return nullptr;
}

bool COpProperties::ExtensionsChanged() const { return m_extensions && m_extensions->Changed(); }

// Leaves the old page before the new one is activated. With Editor at 0 and Print at 1, a click on
// Print arrives here as index 1 while m_active is still 0; if Editor refuses, the tab goes back to
// 0 and Print never gets its onSetActive.
void COpProperties::OnCurrentChanged(int index) {
    if (m_switching || index < 0)
        return;
    Entry& leaving = m_pages[static_cast<std::size_t>(m_active)];
    if (leaving.onKillActive && !leaving.onKillActive()) {
        // The tab bar has moved on already: put it back on the page that refused.
        m_switching = true;
        m_tabs->setCurrentIndex(m_active);
        m_switching = false;
        return;
    }
    m_active = index;
    if (auto& setActive = m_pages[static_cast<std::size_t>(index)].onSetActive)
        setActive();
}

// Only the active page is asked to copy out, because the pages visited earlier did so when they
// were left. The onOk calls come after it, so a refusal leaves them all undone; they also reach
// pages that were never shown.
void COpProperties::accept() {
    Entry& active = m_pages[static_cast<std::size_t>(m_active)];
    if (active.onKillActive && !active.onKillActive())
        return;
    for (Entry& entry : m_pages)
        if (entry.onOk)
            entry.onOk();
    QDialog::accept();
}

// No page is asked through onKillActive, so a number out of range cannot block Cancel. The
// onCancel of the Extensions page also resets its changed flag, which makes ExtensionsChanged
// false afterwards.
void COpProperties::reject() {
    for (Entry& entry : m_pages)
        if (entry.onCancel)
            entry.onCancel();
    QDialog::reject();
}

void RunOptionsSheet(IAppServices& app, OptionsPage start) {
    bool extensionsChanged = false;
    {
        // The inner block destroys the sheet and its pages before anything is refreshed, so the
        // changed flag has to be copied out while the sheet still exists.
        COpProperties sheet(app, start, app.MainWindow());
        sheet.exec();
        extensionsChanged = sheet.ExtensionsChanged();
    }
    if (extensionsChanged && g_appHooks.refreshFileWindow)
        g_appHooks.refreshFileWindow();
    // Runs after Cancel as well, since a page left by a tab change has already copied its
    // controls: going from Editor to Print and then cancelling still leaves the new values in
    // g_options.
    ReloadAllViews(app);
}

void InstallOptionsSheet(IAppServices& app) {
    // The first call leaves a named direct child under the owner, so a second call finds it and
    // adds no duplicate target.
    if (!app.Owner().findChild<QObject*>("optionsCommands", Qt::FindDirectChildrenOnly))
        app.AddCommandTarget(new COptionsCommands(app));
}

}  // namespace lum
