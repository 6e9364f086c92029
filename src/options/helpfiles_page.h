#pragma once
// The Helpfiles page of the Options sheet: the help files searched for each extension
// ("*" for all others). Works on a HelpfilesList read when the page becomes active and
// written to the profile when the page is left.

#include <QWidget>

#include <optional>
#include <string>

#include "outline_help/helpfiles_list.h"

class QListWidget;

namespace lum {

class Profile;

class CHelpfiles final : public QWidget {
    Q_OBJECT

public:
    explicit CHelpfiles(Profile& profile, QWidget* parent = nullptr);

    void OnSetActive();
    void OnKillActive();
    void OnCancel() { m_working.Clear(); }

    void OnNewExtension();
    void OnAddHelpfile();
    // "Add man pages...": a man item with the sections asked for.
    void OnAddManPages();
    void OnDeleteHelpfile();

private:
    void ShowFiles();
    void SelectExtension(const std::string& extension);
    std::string SelectedExtension() const;

    Profile& m_profile;
    HelpfilesList m_working;
    QListWidget* m_extensions = nullptr;
    QListWidget* m_files = nullptr;
};

// "Select Helpfile": the chooser of "Browse" and "Add helpfile...".
std::optional<std::string> ChooseHelpfile();

}  // namespace lum
