#pragma once
// The File Search dialog: what to look for, in which files of which directories, and how.
// OK searches with the engine, showing the file it is at after "Searching:" and keeping
// the window alive, both at most every 50 ms; Cancel during a search stops it. The hits
// stream into a results window opened at the first of them; with hits the dialog closes
// when the search ends. "Include subfolders" is kept in the options, as the user last left it.

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <string>

#include "search/file_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lum {

class CSearchResults;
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
    // Shows the progress and the hits so far and lets the window answer, when the last
    // time is long enough ago.
    void KeepAlive();
    void StreamResults();

    static constexpr int kEventsEveryMs = 50;

    std::string m_startDirectory;  // the current directory when the dialog opened
    bool m_searching = false;
    bool m_cancelRequested = false;
    QElapsedTimer m_sinceEvents;
    std::string m_searchingFile;

    QLineEdit* m_searchFor = nullptr;
    QLineEdit* m_filePatterns = nullptr;
    QCheckBox* m_cAndCpp = nullptr;
    QCheckBox* m_headers = nullptr;
    QCheckBox* m_all = nullptr;
    QLineEdit* m_directory = nullptr;
    QCheckBox* m_ignoreCase = nullptr;
    QCheckBox* m_regexBox = nullptr;
    QCheckBox* m_subfolders = nullptr;
    QLabel* m_searchingName = nullptr;
    QPointer<CSearchResults> m_results;  // the window this search streams into
};

// Adds the command "&Find in files..." to the application; safe to call again.
void InstallFindInFiles(IAppServices& app);

}  // namespace lum
