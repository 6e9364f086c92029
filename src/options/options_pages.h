#pragma once
// The Editor, Print and Extensions pages of the Options sheet. The Editor and Print pages
// edit the long-lived holders g_options, g_printOptions and the font of g_appSettings;
// the Extensions page edits [Extensions] of the profile and the open dialog's filters.

#include <QWidget>

#include <vector>

#include "platform/file_chooser.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace lum {

class Profile;

class CEditorPage final : public QWidget {
    Q_OBJECT

public:
    explicit CEditorPage(QWidget* parent = nullptr);

    void OnSetActive();
    // Copies the controls into g_options; false (after the range message) when a number
    // is out of range, with the focus on it.
    bool OnKillActive();
    // The font dialog starting from the default editor font; OK stores the font at once.
    void OnChangeFont();

private:
    void FillControls();
    void EnableAutoSaveControls();

    QLineEdit* m_tabLength = nullptr;
    QLineEdit* m_autoSaveMinutes = nullptr;
    QLineEdit* m_defaultFont = nullptr;
    QCheckBox* m_autoSave = nullptr;
    QLabel* m_every = nullptr;
    QLabel* m_minutes = nullptr;
    std::vector<QCheckBox*> m_checks;  // in the order of the check box table
};

class CPrintOptionsPage final : public QWidget {
    Q_OBJECT

public:
    explicit CPrintOptionsPage(QWidget* parent = nullptr);

    void OnSetActive();
    bool OnKillActive();

private:
    QLineEdit* m_header = nullptr;
    QLineEdit* m_footer = nullptr;
    QComboBox* m_headerStyle = nullptr;
    QComboBox* m_footerStyle = nullptr;
    std::vector<QCheckBox*> m_checks;
};

class CExtensions final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 30;
    static constexpr int kMaxText = 29;  // characters of a description or a mask

    explicit CExtensions(Profile& profile, QWidget* parent = nullptr);

    // Rebuilds the working table from the current filter list.
    void OnSetActive();
    // Writes the table to [Extensions] and rebuilds the filter list from it.
    bool OnKillActive();
    void OnCancel() { m_changed = false; }
    bool Changed() const { return m_changed; }

    void OnAddNew();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

private:
    void Select(int row);
    void ShowSelected();
    void OnDescriptionEdited(const QString& text);
    void OnMaskEdited(const QString& text);
    void SwapWith(int offset);

    Profile& m_profile;
    std::vector<FileFilter> m_entries;
    bool m_changed = false;
    bool m_showing = false;
    QListWidget* m_list = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_mask = nullptr;
};

}  // namespace lum
