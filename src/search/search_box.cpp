/*
 * Keeps the search history in the combo box's own items, the text as item text and the option word
 * as item data, with no second copy elsewhere. LoadHistory fills the items and History reads them
 * back in the same order, while AddToTop and MoveToTop reorder them by removing and inserting.
 */
#include "search/search_box.h"

#include "display/code_page_qt.h"
#include "settings/app_settings.h"

namespace lum {
namespace {

// History entries written before texts were kept as UTF-8 read in the profile's code page.
QString FromHistoryBytes(const std::string& text) {
    return ShownText(GuessCodePage(text, CodePageOfCharset(g_appSettings.m_fontCharset)), text);
}

}  // namespace

CSearchBox::CSearchBox(QWidget* parent) : QComboBox(parent) {
    setObjectName("searchBox");
    setEditable(false);
    setMaxVisibleItems(10);
    // The activated signal comes from a user's choice only, so the setCurrentIndex calls below do
    // not emit entryChosen.
    connect(this, &QComboBox::activated, this, &CSearchBox::OnActivated);
}

void CSearchBox::LoadHistory(const std::vector<SearchHistoryEntry>& history) {
    clear();
    for (const SearchHistoryEntry& entry : history)
        addItem(FromHistoryBytes(entry.text), entry.optionWord);
    if (count() > 0)
        setCurrentIndex(0);
}

std::vector<SearchHistoryEntry> CSearchBox::History() const {
    std::vector<SearchHistoryEntry> history;
    for (int i = 0; i < count(); ++i)
        history.push_back({EntryText(i), EntryOptionWord(i)});
    return history;
}

void CSearchBox::AddToTop(const std::string& text, std::uint16_t optionWord, CodePage page) {
    const QString shown = ShownText(page, text);
    // Runs from the end, so that a removal does not shift the indices still to be visited.
    for (int i = count() - 1; i >= 0; --i) {
        if (itemText(i).compare(shown, Qt::CaseInsensitive) == 0)
            removeItem(i);
    }
    insertItem(0, shown, optionWord);
    setCurrentIndex(0);
}

void CSearchBox::MoveToTop(int index) {
    if (index < 0 || index >= count())
        return;
    // Both are copied out first, since removeItem discards the item with its data.
    const QString text = itemText(index);
    const QVariant word = itemData(index);
    removeItem(index);
    insertItem(0, text, word);
    setCurrentIndex(0);
}

std::string CSearchBox::EntryText(int index, CodePage page) const { return DocumentBytes(page, itemText(index)); }

std::uint16_t CSearchBox::EntryOptionWord(int index) const {
    return static_cast<std::uint16_t>(itemData(index).toUInt());
}

void CSearchBox::OnActivated(int index) {
    // Moved before the signal, so that receivers find the chosen entry at index 0.
    MoveToTop(index);
    Q_EMIT entryChosen();
}

}  // namespace lum
