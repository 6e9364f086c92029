#pragma once
// The Tools page of the Options sheet: the list of tools and the fields of the selected
// one. Edits go straight into the program's tool table; leaving the page saves the table
// and puts it on the Tools menu, cancelling the sheet reads the saved table back.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lum {

class CToolsMenu;

class CToolEdit final : public QWidget {
    Q_OBJECT

public:
    explicit CToolEdit(CToolsMenu& tools, QWidget* parent = nullptr);

    // The sheet's calls: the page became active, was left (another page, or OK while it is
    // active), or the sheet was cancelled.
    void OnSetActive();
    void OnKillActive();
    void OnCancel();

    void OnAdd();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

private:
    void BuildLayout();
    void ShowSelected();
    void UpdateMoveButtons();
    void Select(int index);
    int Selected() const;
    void StoreField(QLineEdit* edit);

    CToolsMenu& m_tools;
    bool m_showing = false;  // the fields are being filled, not edited
    QListWidget* m_list = nullptr;
    QLineEdit* m_commandLine = nullptr;
    QLineEdit* m_menuText = nullptr;
    QLineEdit* m_arguments = nullptr;
    QLineEdit* m_initialDir = nullptr;
    QCheckBox* m_ask = nullptr;
    QCheckBox* m_showOutput = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
};

}  // namespace lum
