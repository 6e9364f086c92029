#pragma once
// The search box on the first toolbar: earlier search texts, newest first, each with the
// option word it was searched with. Choosing an entry moves it to the top.
//
// The box holds Unicode text. A search gives it as the bytes of the document searched, in
// that document's encoding; the history keeps it as UTF-8 (an older entry that is no valid
// UTF-8 reads in the profile's code page).

#include <QComboBox>

#include <cstdint>
#include <string>
#include <vector>

#include "display/code_page.h"
#include "settings/search_history.h"

namespace lum {

class CSearchBox final : public QComboBox {
    Q_OBJECT

public:
    explicit CSearchBox(QWidget* parent = nullptr);

    // Replaces the entries by history (entry 0 on top) and selects the top one.
    void LoadHistory(const std::vector<SearchHistoryEntry>& history);
    std::vector<SearchHistoryEntry> History() const;

    // Puts text on top with its option word and selects it; an entry with the same text,
    // letter case ignored, is removed first.
    // text is in the encoding page.
    void AddToTop(const std::string& text, std::uint16_t optionWord, CodePage page = CodePage::Utf8);
    // Moves entry index to the top, keeping its text and option word, and selects it.
    void MoveToTop(int index);

    // The entry as bytes of the encoding page.
    std::string EntryText(int index, CodePage page = CodePage::Utf8) const;
    std::uint16_t EntryOptionWord(int index) const;

Q_SIGNALS:
    // An entry was chosen from the list and moved to the top; the view takes the focus back.
    void entryChosen();

private:
    void OnActivated(int index);
};

}  // namespace lum
