#pragma once
// The document tab bar along the bottom of the main window: four buttons that jump to the
// first, previous, next and last tab, then one tab per open document in alphabetical
// order, the active document's tab selected. Clicking a tab brings its document's window
// to the front.

#include <QToolBar>

#include <array>
#include <string>

#include "frame/doc_tab_list.h"

namespace lum {

class CLumDoc;
class IAppServices;
class CTabButton;
class CTabListWidget;

class CDocTabBar final : public QToolBar {
    Q_OBJECT

public:
    explicit CDocTabBar(IAppServices& app);

    void AddTab(const std::string& name, CLumDoc& doc);
    void RenameTab(CLumDoc& doc);
    void RemoveTab(CLumDoc& doc);
    void SelectTab(CLumDoc& doc);
    void GoToTab(TabJump which);

    const DocTabList& Tabs() const { return m_tabs; }
    CTabListWidget& TabList() { return *m_list; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings doc's window to the front (restored when it was minimised).
    void ActivateDocument(CLumDoc* doc);
    void FollowActivation();
    void LayOut();
    int WidestText() const;

    IAppServices& m_app;
    DocTabList m_tabs;
    CTabListWidget* m_list = nullptr;
    std::array<CTabButton*, 4> m_buttons{};
};

}  // namespace lum
