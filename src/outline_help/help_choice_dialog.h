#pragma once
// "Search": the choice among several help files that mention the word, by their help
// titles, the first selected.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace lum {

class CHelpChoice final : public QDialog {
    Q_OBJECT
public:
    CHelpChoice(const std::string& word, const std::vector<std::string>& titles, QWidget* parent);

    QListWidget* Titles() const { return m_titles; }
    // The row of the chosen title.
    int Chosen() const;

    // Runs the dialog; the index of the chosen title, or nothing on "Cancel".
    static std::optional<std::size_t> Ask(const std::string& word, const std::vector<std::string>& titles,
                                          QWidget* parent);

private:
    QListWidget* m_titles = nullptr;
};

}  // namespace lum
