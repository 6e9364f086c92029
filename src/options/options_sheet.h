#pragma once
// The Options sheet: one modal dialog with a page for each group of settings, opened by
// every command of the Options menu on its own page. Leaving a page copies its controls
// into the settings; a page that refuses (a number out of range) keeps the sheet on it.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QTabWidget;

namespace lum {

class IAppServices;
class CExtensions;

// The sheet's pages, in tab order.
enum OptionsPage {
    kPageEditor,
    kPagePrint,
    kPageTools,
    kPageExtensions,
    kPageOutliner,
    kPageHelpfiles,
    kPageColors,
    kPageKeyboard,
    kOptionsPageCount
};

// How the sheet talks to one page; an empty function does nothing (and a missing
// onKillActive always lets the page go).
struct SheetPage {
    QWidget* widget = nullptr;
    QString caption;
    std::function<void()> onSetActive;
    std::function<bool()> onKillActive;  // the page is left: copy out; false keeps it active
    std::function<void()> onOk;          // the sheet closes with OK, for every page
    std::function<void()> onCancel;      // the sheet is cancelled, for every page
};

class COpProperties final : public QDialog {
    Q_OBJECT

public:
    COpProperties(IAppServices& app, OptionsPage start, QWidget* parent);

    OptionsPage ActivePage() const { return m_pages[static_cast<std::size_t>(m_active)].kind; }
    QWidget* PageWidget(OptionsPage page) const;
    QTabWidget* Tabs() const { return m_tabs; }
    // The Extensions page changed the list during this run and was not cancelled.
    bool ExtensionsChanged() const;

    // OK leaves the active page first and stays open when the page refuses.
    void accept() override;
    void reject() override;

private:
    struct Entry : SheetPage {
        OptionsPage kind = kPageEditor;
    };
    void AddPage(OptionsPage kind, SheetPage page);
    void OnCurrentChanged(int index);

    QTabWidget* m_tabs = nullptr;
    std::vector<Entry> m_pages;
    CExtensions* m_extensions = nullptr;
    int m_active = -1;
    bool m_switching = false;  // the sheet itself is changing the current tab
};

// Runs the sheet on start, then lets the file-open window and every view pick up the
// new settings.
void RunOptionsSheet(IAppServices& app, OptionsPage start);

// The Options menu commands; safe to call again for the same application.
void InstallOptionsSheet(IAppServices& app);

}  // namespace lum
