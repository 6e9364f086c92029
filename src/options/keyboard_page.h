#pragma once
// The Keyboard page of the Options sheet: the keymap ([Options] Keymap) and the keys of
// every command on top of it ([Keys]). The page works on a copy of the map in use; OK makes
// the copy the map in use and writes both settings, Cancel forgets it. A key that another
// command holds is refused with a message naming that command.

#include <QWidget>

#include "view/key_bindings.h"

class QComboBox;
class QKeySequenceEdit;
class QPushButton;
class QTreeWidget;

namespace lum {

class Profile;

class CKeyboardPage final : public QWidget {
    Q_OBJECT

public:
    explicit CKeyboardPage(Profile& profile, QWidget* parent = nullptr);

    void OnSetActive();
    void OnOk();

    // The map as the page holds it now.
    const Keymap& Working() const { return m_working; }
    // The buttons' work, for the buttons and the tests: false (after the message) when
    // another command holds the key.
    bool OnAddKey();
    void OnRemoveKeys();
    void OnDefaultKeys();
    void OnKeymapChosen(int index);
    // The command of the selected row, 0 for none.
    int SelectedCommand() const;
    void SelectCommand(int id);

private:
    void FillCommands();
    void ShowKeysOf(int id);
    void EnableButtons();

    Profile& m_profile;
    Keymap m_working;
    QComboBox* m_keymap = nullptr;
    QTreeWidget* m_commands = nullptr;
    QKeySequenceEdit* m_newKey = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_default = nullptr;
};

}  // namespace lum
