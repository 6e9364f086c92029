#pragma once
// The File Search dialog: what to look for, in which files of which directories, and how.
// OK searches with the engine, showing each file's name after "Searching:" and keeping
// the window alive between files; Cancel during a search stops it. With hits it opens a
// results window and closes.

#include <QDialog>
#include <QElapsedTimer>
#include <string>

#include "search/file_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lum {

class IAppServices;

class CFileSearch final : public QDialog {
    Q_OBJECT

public:
    explicit CFileSearch(QWidget* parent = nullptr);

    // The values of the controls as the engine takes them.
    FindInFilesRequest Request() const;
    bool IsSearching() const { return m_searching; }

    // The same as the user's clicks.
    void PressOk();
    void PressCancel();

protected:
    void reject() override;

private:
    void OnAllClicked();
    void OnExtensionBoxClicked();
    void OnCurrent();
    void OnInclude();
    void ShowSearching(const std::string& name);
    bool PollCancel();

    static constexpr int kEventsEveryMs = 50;

    std::string m_startDirectory;  // the current directory when the dialog opened
    bool m_searching = false;
    bool m_cancelRequested = false;
    QElapsedTimer m_sinceEvents;

    QLineEdit* m_searchFor = nullptr;
    QLineEdit* m_fileSpec = nullptr;
    QCheckBox* m_cAndCpp = nullptr;
    QCheckBox* m_headers = nullptr;
    QCheckBox* m_all = nullptr;
    QLineEdit* m_directory = nullptr;
    QCheckBox* m_ignoreCase = nullptr;
    QCheckBox* m_regex = nullptr;
    QLabel* m_searchingName = nullptr;
};

// Adds the command "&Find in files..." to the application; safe to call again.
void InstallFindInFiles(IAppServices& app);

}  // namespace lum
