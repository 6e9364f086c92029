#pragma once
// The Outliner page of the Options sheet: which outliner library outlines the files of
// each extension. The page works on a list of "EXT=library" strings read from the
// profile when it becomes active; leaving the page replaces the profile's section by it.

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace lum {

class Profile;

class CSketch final : public QWidget {
    Q_OBJECT

public:
    explicit CSketch(Profile& profile, QWidget* parent = nullptr);

    void OnSetActive();
    void OnKillActive();
    void OnCancel() { m_entries.clear(); }

    void OnAdd();
    void OnDelete();

private:
    void ShowSelected();
    void OnEditChanged();
    void Select(int row);
    // The working-list string of extension: the whole text before "=" matches, case aside.
    std::optional<std::size_t> Find(std::string_view extension) const;
    std::string SelectedExtension() const;

    Profile& m_profile;
    std::vector<std::string> m_entries;
    bool m_showing = false;  // the edit is being filled, not typed in
    QListWidget* m_list = nullptr;
    QLineEdit* m_library = nullptr;
};

}  // namespace lum
