// The main window's actions and its two menu bars, built from the command table and the
// menu layout, with the dynamic parts: the window list and the tools.
#include "app/main_frame.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "app/command_icons.h"
#include "app/lum_app.h"
#include "app/lum_frame.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "resources/menu_layout.h"
#include "services/app_hooks.h"
#include "text/lum_doc.h"
#include "text/modified_mark.h"
#include "view/key_bindings.h"

namespace lum {
namespace {

// Set on the disabled copies that BuildMenuBar makes, so that UpdateAction returns early and never
// enables them.
constexpr const char* kGrayedProperty = "lumGrayed";
// Frames beyond the ninth get no item, which keeps the number before each title a single digit
// that works as its mnemonic.
constexpr int kWindowListSize = 9;

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

constexpr const char* kShownKeysProperty = "lumKeys";

QList<QKeySequence> KeySequences(const std::vector<KeyChord>& chords) {
    QList<QKeySequence> sequences;
    for (const KeyChord& chord : chords) {
        // Shift+Tab is pressed as Tab with Shift.
        const int key = chord.key == Qt::Key_Backtab ? Qt::Key_Tab : chord.key;
        sequences.append(QKeySequence(QKeyCombination(chord.modifiers, static_cast<Qt::Key>(key))));
    }
    return sequences;
}

// The keys of the map in use after the menu text, and as the window's shortcuts for the
// commands that work without a view.
void ShowKeys(QAction& action, const CommandInfo& info) {
    const Keymap& map = KeymapInUse();
    const QString keys = Text(map.KeyText(info.id));
    // Setting text on every call would be wasted work, so the key text last shown is kept on the
    // action. The isValid test matters for a command without keys: a missing property also reads
    // as an empty string, and without the test its text would never be set.
    if (action.property(kShownKeysProperty).isValid() && action.property(kShownKeysProperty).toString() == keys)
        return;
    action.setProperty(kShownKeysProperty, keys);
    action.setText(Text(MenuItemText(info, keys.toStdString())));
    if (info.windowKeys)
        action.setShortcuts(KeySequences(map.KeysOf(info.id)));
}

}  // namespace

// Has to run before BuildMenuBar, which looks its actions up by id and, for grayed items,
// dereferences the result.
void CMainFrame::CreateActions() {
    m_keymapShown = KeymapGeneration();
    for (const CommandInfo& info : CommandTable())
        MakeAction(info.id);
}

QAction* CMainFrame::MakeAction(int id) {
    const CommandInfo* info = FindCommand(id);
    auto* action = new QAction(this);
    action->setObjectName(QString("command%1").arg(id));
    // UpdateAction finds the command again through this number.
    action->setData(id);
    if (info) {
        ShowKeys(*action, *info);
        action->setStatusTip(Text(PromptText(*info)));
        action->setToolTip(Text(ShortName(*info)));
        if (info->windowKeys) {
            action->setShortcutContext(Qt::WindowShortcut);
            // A shortcut works only while its action belongs to a widget. Adding it to the window
            // keeps the keys working whichever of the two menu bars is shown.
            addAction(action);
        }
    }
    // The same picture on the toolbar and beside the menu item.
    action->setIcon(CommandIcon(id));
    connect(action, &QAction::triggered, this, [this, id] { m_router.Route(id); });
    m_actions[id] = action;
    return action;
}

// Cheap enough for every idle tick: as long as the keymap generation is the one last shown,
// nothing is walked.
void CMainFrame::ShowKeysOfKeymap() {
    if (m_keymapShown == KeymapGeneration())
        return;
    m_keymapShown = KeymapGeneration();
    for (auto& [id, action] : m_actions)
        if (const CommandInfo* info = FindCommand(id))
            ShowKeys(*action, *info);
}

QAction* CMainFrame::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Turns the flat entry list into nested menus with a stack of open popups. Popup A, Item, Popup B,
// Item, End, End returns only A, with B inside it. Every Popup needs its End, and all other
// entries must stand inside a popup, because menu is null outside one.
std::vector<QMenu*> CMainFrame::BuildMenuBar(std::span<const MenuEntry> entries) {
    std::vector<QMenu*> popups;
    std::vector<QMenu*> open;
    for (const MenuEntry& entry : entries) {
        QMenu* menu = open.empty() ? nullptr : open.back();
        switch (entry.kind) {
        case MenuEntryKind::Popup: {
            auto* popup = new QMenu(Text(entry.text), this);
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { OnMenuAboutToShow(popup); });
            if (menu)
                menu->addMenu(popup);
            else
                popups.push_back(popup);
            open.push_back(popup);
            break;
        }
        case MenuEntryKind::End: open.pop_back(); break;
        case MenuEntryKind::Item:
            menu->addAction(Action(entry.id));
            // SetToolItems inserts the tools before this command, in each menu that holds it.
            if (entry.id == cmd::kOpenTerminal)
                m_toolsMenus.push_back(menu);
            break;
        case MenuEntryKind::GrayedItem: {
            // A separate action, since disabling the shared one would disable the command on the
            // toolbar and in other menus too.
            QAction* grayed = menu->addAction(Action(entry.id)->text());
            grayed->setStatusTip(Action(entry.id)->statusTip());
            grayed->setEnabled(false);
            grayed->setProperty(kGrayedProperty, true);
            break;
        }
        case MenuEntryKind::Separator: menu->addSeparator(); break;
        case MenuEntryKind::RecentFiles:
            for (int id = cmd::kMruFile1; id <= cmd::kMruFile4; ++id)
                menu->addAction(Action(id));
            break;
        case MenuEntryKind::WindowList:
            // The separator marks which menu gets the window list. FillWindowList appends its
            // items at the menu's end, so this entry has to come last in its popup.
            m_windowListAnchor = menu->addSeparator();
            m_windowListAnchor->setVisible(false);
            break;
        }
    }
    return popups;
}

void CMainFrame::ShowMenuBar(bool documents) {
    // The separate built flag lets the first call through even when the wanted bar equals the
    // initial value of m_showsDocumentMenu.
    if (m_menuBarBuilt && documents == m_showsDocumentMenu)
        return;
    m_menuBarBuilt = true;
    m_showsDocumentMenu = documents;
    // Clearing only takes the popups off the bar. The window owns them, so they can be put back at
    // the next switch.
    menuBar()->clear();
    for (QMenu* popup : documents ? m_documentPopups : m_noDocumentPopups)
        menuBar()->addMenu(popup);
}

std::vector<QMenu*> CMainFrame::MenuBarPopups() const {
    return m_showsDocumentMenu ? m_documentPopups : m_noDocumentPopups;
}

// The order matters: new key texts come first, because UpdateAction may replace them with the
// router's text, and the tools and the window list are refreshed before the loop, so that it walks
// the menu as it will appear.
void CMainFrame::OnMenuAboutToShow(QMenu* menu) {
    ShowKeysOfKeymap();
    if (g_appHooks.rebuildToolsMenu)
        g_appHooks.rebuildToolsMenu(m_app);
    if (m_windowListAnchor && menu->actions().contains(m_windowListAnchor))
        FillWindowList(menu);
    for (QAction* action : menu->actions()) {
        if (!action->menu())
            UpdateAction(action);
    }
}

void CMainFrame::UpdateAction(QAction* action) {
    if (action->isSeparator() || action->property(kGrayedProperty).toBool())
        return;
    bool isCommand = false;
    // Window list items carry no data, so the conversion fails and they keep the state
    // FillWindowList gave them.
    const int id = action->data().toInt(&isCommand);
    if (!isCommand || !m_actions.contains(id))
        return;
    CmdUI ui = m_router.Query(id);
    action->setEnabled(ui.enabled);
    // An action becomes checkable the first time the router reports it checked and stays so; from
    // then on a false answer clears the mark.
    if (ui.checked)
        action->setCheckable(true);
    if (action->isCheckable())
        action->setChecked(ui.checked);
    // No text leaves the item as it is, an empty text hides it, and any other text shows and
    // renames it.
    if (ui.text) {
        action->setVisible(!ui.text->empty());
        action->setText(QString::fromStdString(*ui.text));
    }
}

void CMainFrame::FillWindowList(QMenu* menu) {
    // Deleting an action also removes it from its menu, so the old list is gone before the new one
    // is appended.
    for (QAction* item : m_windowListItems)
        delete item;
    m_windowListItems.clear();
    std::vector<CLumFrame*> frames = Frames();
    CLumFrame* active = ActiveFrame();
    m_windowListAnchor->setVisible(!frames.empty());
    for (std::size_t i = 0; i < frames.size() && i < kWindowListSize; ++i) {
        CLumFrame* frame = frames[i];
        QString title =
            frame->windowTitle() + QString::fromStdString(WithModifiedMark({}, frame->GetDocument().IsModified()));
        // A single & would be taken as a mnemonic mark: "R&D" has to become "R&&D" to show as
        // "R&D".
        title.replace("&", "&&");
        auto* item = new QAction(QString("&%1 %2").arg(i + 1).arg(title), menu);
        item->setCheckable(true);
        item->setChecked(frame == active);
        // The frame may be destroyed while its item still exists; the guarded pointer then turns
        // null instead of dangling.
        QPointer<CLumFrame> target = frame;
        connect(item, &QAction::triggered, this, [this, target] { ActivateFrame(target); });
        menu->addAction(item);
        m_windowListItems.push_back(item);
    }
}

// Takes all tools out of each menu, then puts back one per text. Inserting each before the same
// terminal command keeps their order: first, second, terminal. Texts beyond kToolLast are dropped,
// and the removed actions live on in m_actions.
void CMainFrame::SetToolItems(const std::vector<std::string>& menuTexts) {
    for (QMenu* menu : m_toolsMenus) {
        for (int id = cmd::kToolFirst; id <= cmd::kToolLast; ++id)
            menu->removeAction(Action(id));
    }
    QAction* dos = Action(cmd::kOpenTerminal);
    for (std::size_t i = 0; i < menuTexts.size() && cmd::kToolFirst + static_cast<int>(i) <= cmd::kToolLast; ++i) {
        QAction* tool = Action(cmd::kToolFirst + static_cast<int>(i));
        tool->setText(QString::fromStdString(menuTexts[i]));
        for (QMenu* menu : m_toolsMenus)
            menu->insertAction(dos, tool);
    }
}

// Runs on the idle timer, so toolbar buttons and shortcuts follow the commands' state without a
// menu being opened.
void CMainFrame::UpdateCommandUi() {
    ShowKeysOfKeymap();
    for (auto& [id, action] : m_actions)
        UpdateAction(action);
    UpdatePanes();
    UpdateCaptions();
}

}  // namespace lum
