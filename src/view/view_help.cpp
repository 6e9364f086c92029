// Help on the word at the caret: the help files and manual pages configured for the
// document's extension are searched for it and the one that has it is shown.

#include "outline_help/help_choice_dialog.h"
#include "outline_help/help_index_window.h"
#include "outline_help/help_lookup.h"
#include "outline_help/man_page_window.h"
#include "platform/platform_paths.h"
#include "settings/profile.h"
#include "view/lum_view.h"

namespace lum {

std::string CLumView::HelpWord() const {
    if (HasSelection()) {
        // Too long a selection is no keyword; leave it unread.
        if (static_cast<std::size_t>(m_selEnd - m_selStart) > kMaxHelpWordLength)
            return {};
        return Text().GetText(m_selStart, m_selEnd);
    }
    TextPos start = kNoPos;
    TextPos last = kNoPos;
    Text().WordBounds(m_caretPos, start, last);
    if (start == kNoPos)
        return {};
    return Text().GetText(start, last + 1);
}

void CLumView::OnHelp() {
    const std::string word = HelpWord();
    if (word.empty())
        return;
    const HelpLookup lookup = LookUpHelp(Profile(ProfilePath()), m_doc.PathName(), word);
    switch (lookup.action) {
    case HelpLookup::Action::None: return;
    case HelpLookup::Action::OpenViewer:
        // The only help file of the extension is this view's help; one found among several
        // belongs to the program.
        ShowHelpIndex(lookup.file, lookup.word, lookup.helpFiles.empty() ? this : window());
        return;
    case HelpLookup::Action::ShowManPage: ShowManPage(lookup.file, ViewFont(), window()); return;
    case HelpLookup::Action::Choose:
        if (std::optional<std::size_t> chosen = CHelpChoice::Ask(lookup.word, lookup.helpTitles, window())) {
            if (lookup.kinds.at(*chosen) == HelpKind::ManPage)
                ShowManPage(lookup.helpFiles.at(*chosen), ViewFont(), window());
            else
                ShowHelpIndex(lookup.helpFiles.at(*chosen), lookup.word, window());
        }
        return;
    }
}

}  // namespace lum
