/*
 * Turns the word at the caret into a HelpLookup that tells the caller what to show. LookUpHelp
 * turns away unusable words, gets the source list from HelpFilesFor, and either hands a lone help
 * file straight on or passes the list to SearchHelpFiles. There one SourceSearch gathers the hits
 * from manual pages and help files, and the number of hits decides between a message, showing the
 * hit directly and a choice. Messages to the user are shown along the way; the caller only gets
 * the resulting action.
 */
#include "outline_help/help_lookup.h"

#include "platform/split_list.h"

#include "outline_help/help_file.h"
#include "outline_help/man_pages.h"
#include "platform/user_interface.h"
#include "settings/ascii_case.h"

namespace lum {
namespace {

// The result is a view into s, so s must outlive it. Blanks alone give an empty view. In "  man:3
// " the first non-blank is at 2 and the last at 6, which gives the 5 characters "man:3".
std::string_view TrimBlanks(std::string_view s) {
    std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// What one search over the sources found, and what it could not do.
struct SourceSearch {
    HelpLookup lookup;
    // Turns false at the first help file searched, whether or not it mentions the word; it only
    // selects the wording when nothing was found.
    bool onlyManSources = true;
    bool manMissing = false;

    // The three vectors grow together, so one index means the same hit in each of them. Adding to
    // one alone would pair files with wrong titles or kinds.
    void Found(std::string file, std::string title, HelpKind kind) {
        lookup.helpFiles.push_back(std::move(file));
        lookup.helpTitles.push_back(std::move(title));
        lookup.kinds.push_back(kind);
    }
    void SearchManPages(std::string_view word, const ManSource& source) {
        // Once man could not be started, the remaining man sources are skipped; help files later
        // in the list are still searched.
        if (manMissing)
            return;
        ManLookup found = FindManPage(word, source);
        manMissing = found.manMissing;
        if (found.page)
            Found(found.page->path, ManPageChoiceTitle(found.page->path), HelpKind::ManPage);
    }
    void SearchHelpFile(std::string_view word, const std::string& name) {
        onlyManSources = false;
        std::string title;
        HelpIndex::Status status = HelpIndex::Status::Ok;
        const bool mentions = HelpFileMentions(name, word, title, &status);
        // A file that is not a help file at all is passed over without a word.
        if (status == HelpIndex::Status::CannotOpen || status == HelpIndex::Status::NoTitleTree)
            ShowMessage(HelpIndexProblem(status), MessageIcon::None);
        if (mentions)
            Found(name, std::move(title), HelpKind::HelpFile);
    }
    std::string NothingFoundMessage(std::string_view word) const {
        if (!onlyManSources)
            return kNoHelpFoundMessage + std::string(word);
        return kNoManualEntryMessage + std::string(word) + (manMissing ? kManMissingNote : "");
    }
};

}  // namespace

std::string DefaultHelpSourcesFor(std::string_view extension) {
    for (const DefaultHelpSources& entry : kDefaultHelpSources)
        if (SameAsciiName(entry.extension, extension))
            return entry.sources;
    // The "*" entry has to stay last in the table, because an empty or unlisted extension ends up
    // here.
    return kDefaultHelpSources.back().sources;
}

std::string ManPageChoiceTitle(const std::string& pagePath) { return "Manual page " + ManPageAt(pagePath).Title(); }

std::string DocumentExtension(std::string_view docPath) {
    // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name. "/a.b/notes" gives "" since only the folder has a dot, and ".profile" gives "profile".
    std::string_view name = docPath.substr(docPath.rfind('/') + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string HelpFilesFor(const Profile& profile, std::string_view docPath) {
    std::string extension = DocumentExtension(docPath);
    if (!profile.HasSection(kHelpSection))
        return DefaultHelpSourcesFor(extension);
    std::string files = extension.empty() ? std::string() : profile.GetString(kHelpSection, extension);
    // An extension whose key is there but has an empty value also falls back to "*".
    if (files.empty())
        files = profile.GetString(kHelpSection, kDefaultHelpKey);
    return files;
}

std::vector<std::string> SplitHelpFiles(std::string_view files) { return SplitList(files, ";", true); }

HelpLookup SearchHelpFiles(std::string_view word, std::string_view files) {
    SourceSearch search;
    search.lookup.word = word;
    for (const std::string& item : SplitHelpFiles(files)) {
        if (std::optional<ManSource> source = ParseManSource(item))
            search.SearchManPages(word, *source);
        else
            search.SearchHelpFile(word, item);
    }
    HelpLookup& lookup = search.lookup;
    // The action is still None at this point and stays None when there are no hits.
    if (lookup.helpFiles.empty()) {
        ShowMessage(search.NothingFoundMessage(word), MessageIcon::None);
    } else if (lookup.helpFiles.size() == 1) {
        lookup.action = lookup.kinds.front() == HelpKind::ManPage ? HelpLookup::Action::ShowManPage
                                                                  : HelpLookup::Action::OpenViewer;
        lookup.file = lookup.helpFiles.front();
    } else {
        lookup.action = HelpLookup::Action::Choose;
    }
    return lookup;
}

HelpLookup LookUpHelp(const Profile& profile, std::string_view docPath, std::string_view word) {
    if (word.empty() || word.size() > kMaxHelpWordLength)
        return {};
    std::string files = HelpFilesFor(profile, docPath);
    // A list of blanks alone counts as no help files.
    if (TrimBlanks(files).empty()) {
        ShowMessage(kNoHelpFilesMessage, MessageIcon::Exclamation);
        return {};
    }
    // A single help file goes to the viewer unread; manual pages must be looked for.
    if (files.find(';') != std::string::npos || ParseManSource(TrimBlanks(files)))
        return SearchHelpFiles(word, files);
    HelpLookup lookup;
    lookup.action = HelpLookup::Action::OpenViewer;
    lookup.word = word;
    // SplitHelpFiles trims the names on the search path; this path bypasses it and has to trim for
    // itself.
    lookup.file = std::string(TrimBlanks(files));
    return lookup;
}

}  // namespace lum
