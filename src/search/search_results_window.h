#pragma once
// The modeless "Search results" window: the hit lines of the last search, from which Goto
// opens a file at its line and Touch dates a file now. It deletes itself when closed; the
// latest one is kept in g_pSearchResults.

#include <QDialog>
#include <QPointer>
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

private:
    const std::string* SelectedEntry() const;

    std::vector<std::string> m_entries;
    QListWidget* m_list = nullptr;
};

extern QPointer<CSearchResults> g_pSearchResults;

}  // namespace lum
