#pragma once
// The modeless "Search results" window: the hit lines of the last search, from which Goto
// opens a file at its line and Touch dates a file now. It deletes itself when closed; the
// latest one is kept in g_pResultsWindow. Its caption counts the hits and their files. It
// opens large enough for its lines, within the screen, and grows as hits stream in, unless
// the user gave it a size: that size is kept in the profile for the next windows.

#include <QDialog>
#include <QPointer>
#include <set>
#include <string>
#include <vector>

class QListWidget;

namespace lum {

class CSearchResults final : public QDialog {
    Q_OBJECT

public:
    // Takes the hit lines of g_searchResults, which is emptied.
    explicit CSearchResults(QWidget* parent = nullptr);

    // Adds the hit lines g_searchResults holds now, which is emptied, after the entries
    // so far: a search streams its hits in as they come.
    void AppendResults();

    // The entries as bytes, in the list's order.
    const std::vector<std::string>& Entries() const { return m_entries; }
    void SelectEntry(int row);

    // The same as the user's clicks; nothing happens without a selected entry.
    void Goto();
    void Touch();

    // Where the size the user gives the window is kept: [Settings] in the profile.
    static constexpr const char* kSizeSection = "Settings";
    static constexpr const char* kWidthKey = "SearchResultsWidth";
    static constexpr const char* kHeightKey = "SearchResultsHeight";

protected:
    void hideEvent(QHideEvent* event) override;

private:
    const std::string* SelectedEntry() const;
    void UseRememberedSize();
    // Grows the window so that it shows every entry whole, measuring those from first on.
    void FitEntries(std::size_t first);
    QSize FittedSize() const;
    void KeepOnScreen();
    bool UserSized() const { return m_sizeRemembered || size() != m_givenSize; }

    std::vector<std::string> m_entries;
    std::set<std::string> m_files;  // the files of the entries
    QListWidget* m_list = nullptr;
    int m_widestEntry = 0;  // in pixels, of the entries measured
    QSize m_givenSize;      // the size the program gave the window; another is the user's
    bool m_sizeRemembered = false;
};

extern QPointer<CSearchResults> g_pResultsWindow;

}  // namespace lum
