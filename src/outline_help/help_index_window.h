#pragma once
// The program's own help viewer: no Windows help viewer exists here, so a lookup shows a
// window of the chosen help file, titled with its help title, that lists the topic titles
// of its title tree containing the word, the first of them selected.

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace lum {

inline constexpr const char* kHelpKeywordLabel = "Help &Keyword:";

class CHelpIndexWindow final : public QWidget {
    Q_OBJECT
public:
    CHelpIndexWindow(const std::string& file, const std::string& helpTitle, const std::string& word,
                     const std::vector<std::string>& topics, QWidget* owner);

    const std::string& File() const { return m_file; }
    QListWidget* Topics() const { return m_topics; }

private:
    std::string m_file;
    QLineEdit* m_keyword = nullptr;
    QListWidget* m_topics = nullptr;
};

// The read-only "Help Keyword:" field and a list of titles with the first selected, as
// the help windows show them.
QLineEdit* NewHelpKeywordField(const std::string& word, QWidget* parent);
QListWidget* NewHelpTitleList(const std::vector<std::string>& titles, const char* objectName, QWidget* parent);

// Shows help file at word in a help index window owned by owner, as the help viewer
// would with a partial key. A file that cannot be read, or has no topic with the word,
// gets a message instead. Like the help viewer, there is one window: a new lookup
// replaces the one shown before. Returns the window, or nothing.
CHelpIndexWindow* ShowHelpIndex(const std::string& file, const std::string& word, QWidget* owner);

// The window the last lookup showed, while it is open.
CHelpIndexWindow* CurrentHelpIndexWindow();

}  // namespace lum
