/*
 * Finds manual pages with "man -w" and has man or groff turn them into text. A help-list item
 * becomes a ManSource in ParseManSource; FindManPage asks man about one of its sections at a time,
 * and BestPageFor turns the printed paths into pages and picks one. FormatManPage takes the path
 * of such a page and gives back either its text or a failure message. The functions share no
 * state, and both steps start programs from a list of words with limits on what they may print and
 * how long they may run.
 */
#include "outline_help/man_pages.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/program_output.h"
#include "platform/split_list.h"
#include "settings/ascii_case.h"

namespace lum {
namespace {

constexpr std::size_t kMaxSectionLength = 12;
// FormatManPage clamps the width it is asked for to this range: 5 becomes 20 and 1000 becomes 400.
constexpr int kMinColumns = 20;
constexpr int kMaxColumns = 400;
// man -w prints a few paths at once.
constexpr ProgramLimits kLookupLimits{64 * 1024, std::chrono::seconds(10)};

// Suffixes of compressed page files, which man reads through a decompressor.
constexpr std::array kCompressedSuffixes = {".gz", ".bz2", ".xz", ".lzma", ".Z", ".zst", ".br"};

// Plain comparisons do not depend on the locale and are defined for negative char values, which
// std::isalnum does not accept.
bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// At most one suffix comes off, matched with its letter case: "printf.3.gz" gives "printf.3". The
// result is a view into name, so the caller's string must outlive it.
std::string_view WithoutCompression(std::string_view name) {
    for (std::string_view suffix : kCompressedSuffixes)
        if (EndsWith(name, suffix))
            return name.substr(0, name.size() - suffix.size());
    return name;
}

// Formatting the page for a reader, not a terminal: keep bold and underline as overstrike,
// no hyphenation or justification (so names in SEE ALSO stay whole), no pager.
EnvironmentChanges FormattingEnvironment(int columns) {
    return {{"MANWIDTH", std::to_string(columns)},
            {"MAN_KEEP_FORMATTING", "1"},
            {"GROFF_NO_SGR", "1"},
            {"MANPAGER", "cat"},
            {"PAGER", "cat"}};
}

// Of the pages man -w -a names (one a line) for section, the first of exactly that section,
// else the first that section serves ("3p" asked, "3posix" found), so that a "3pm" page
// listed earlier does not win over the "3p" one.
std::optional<ManPage> BestPageFor(const std::string& section, const std::string& listed) {
    std::optional<ManPage> served;
    for (std::string& path : SplitList(listed, "\n", false)) {
        ManPage page = ManPageAt(std::move(path));
        // With no section asked for, the first path listed wins, which keeps man's own order.
        if (section.empty() || SameAsciiName(page.section, section))
            return page;
        // Only the first serving page is kept, and the loop goes on in case an exact one follows.
        // Asked for "3p" with "3pm" listed before "3p", it holds the "3pm" page until the "3p" one
        // is reached and returned.
        if (!served && ManSectionServes(section, page.section))
            served = std::move(page);
    }
    return served;
}

}  // namespace

bool IsManSection(std::string_view section) {
    return !section.empty() && section.size() <= kMaxSectionLength &&
           std::all_of(section.begin(), section.end(), IsAsciiAlnum);
}

bool IsManPageWord(std::string_view word) {
    if (word.empty() || word.size() > 200)
        return false;
    const char first = word.front();
    if (!(first == '_' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return IsAsciiAlnum(c) || c == '_' || c == '.' || c == '-' || c == '+' || c == ':';
    });
}

std::optional<ManSource> ParseManSource(std::string_view item) {
    const std::string_view name(kManSourceName);
    if (item.size() < name.size() || !SameAsciiName(item.substr(0, name.size()), name))
        return std::nullopt;
    std::string_view rest = item.substr(name.size());
    // "manual.hlp" also starts with "man", but the character after it is "u", so it is taken as a
    // help file.
    if (!rest.empty() && rest.front() != ':')
        return std::nullopt;
    ManSource source;
    // Both "man" and "man:" mean any section. "man:/" leaves two characters here and its section
    // is dropped, so it ends with no sections and anySection false, which searches nowhere.
    source.anySection = rest.size() <= 1;
    if (!rest.empty())
        for (std::string& section : SplitList(rest.substr(1), ",", true))
            if (IsManSection(section))
                source.sections.push_back(std::move(section));
    return source;
}

std::string ManSourceItem(const ManSource& source) {
    std::string item = kManSourceName;
    for (std::size_t i = 0; i < source.sections.size(); ++i)
        item += (i ? "," : ":") + source.sections[i];
    return item;
}

std::optional<std::string> ManItemForSections(std::string_view sections) {
    if (sections.find_first_not_of(" \t") == std::string_view::npos)
        return std::string(kManSourceName);
    const std::string item = std::string(kManSourceName) + ":" + std::string(sections);
    std::optional<ManSource> source = ParseManSource(item);
    // ManSourceItem writes a source without sections as plain "man", so without this test a typed
    // "/" would turn into a search of any section.
    if (!source || (!source->anySection && source->sections.empty()))
        return std::nullopt;
    return ManSourceItem(*source);
}

std::string ManPage::Title() const { return section.empty() ? name : name + "(" + section + ")"; }

ManPage ManPageAt(std::string path) {
    ManPage page;
    // When the path has no "/", rfind gives npos, and adding 1 wraps to 0, so the whole path is
    // the file name.
    std::string_view file = WithoutCompression(std::string_view(path).substr(path.rfind('/') + 1));
    std::size_t dot = file.rfind('.');
    // The last dot divides name from section: "foo.conf.5" is "foo.conf" in section "5". A dot at
    // the very start does not count, as the name would be empty.
    if (dot != std::string_view::npos && dot > 0 && IsManSection(file.substr(dot + 1))) {
        page.name = file.substr(0, dot);
        page.section = file.substr(dot + 1);
    } else {
        page.name = file;
    }
    // The path is moved only now because file is a view into it.
    page.path = std::move(path);
    return page;
}

bool ManSectionServes(std::string_view wanted, std::string_view pageSection) {
    if (wanted.empty() || pageSection.size() < wanted.size() ||
        !SameAsciiName(pageSection.substr(0, wanted.size()), wanted))
        return false;
    const char last = wanted.back();
    // Wanted "3p" ends in a letter, so "3posix" passes; wanted "3" ends in a digit, so "3perl"
    // fails.
    return pageSection.size() == wanted.size() || !(last >= '0' && last <= '9');
}

ManLookup FindManPage(std::string_view word, const ManSource& source) {
    ManLookup lookup;
    if (!IsManPageWord(word))
        return lookup;
    // One run per section, so the list's order wins over man's own.
    std::vector<std::string> sections = source.sections;
    // One empty section makes the loop run once, without "-S".
    if (source.anySection)
        sections.assign(1, std::string());
    for (const std::string& section : sections) {
        // All pages of the section: man counts "3perl" as section 3 and may name it first.
        std::vector<std::string> words = {"man", "-w", "-a"};
        if (!section.empty())
            words.insert(words.end(), {"-S", section});
        words.insert(words.end(), {"--", std::string(word)});
        const ProgramOutput output = RunProgramForOutput(words, {}, kLookupLimits);
        // If man cannot be started for one section, the others are not tried.
        if (!output.started) {
            lookup.manMissing = true;
            return lookup;
        }
        // A failed lookup only means going on to the next section.
        if (output.exitCode != 0)
            continue;
        // Exit code 0 is not enough: when "3" lists nothing but a "3perl" page, BestPageFor
        // returns nothing and the next section is tried.
        if (std::optional<ManPage> page = BestPageFor(section, output.text)) {
            lookup.page = std::move(page);
            return lookup;
        }
    }
    return lookup;
}

FormattedManPage FormatManPage(const std::string& path, int columns, const ProgramLimits& limits) {
    FormattedManPage page;
    struct stat status {};
    // This is the size on disk, before any decompression; the expanded text is bounded by limits.
    // A file that stat cannot read is not refused here but left for the formatter to fail on.
    if (stat(path.c_str(), &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > kMaxManPageFileBytes) {
        page.failure = kManTooLargeMessage + path;
        return page;
    }
    columns = std::clamp(columns, kMinColumns, kMaxColumns);
    const EnvironmentChanges environment = FormattingEnvironment(columns);
    ProgramOutput output = RunProgramForOutput({"man", "--nh", "--nj", "-l", "--", path}, environment, limits);
    // groff reads only plain files; a compressed page needs man's decompressors.
    const bool groffCanRead = WithoutCompression(path).size() == path.size();
    // groff gets its turn when man did not start or exited with an error. After too much output or
    // a timeout there is no second attempt.
    if (!output.truncated && !output.timedOut && !(output.started && output.exitCode == 0) && groffCanRead) {
        const std::string lineLength = "-rLL=" + std::to_string(columns) + "n";
        output = RunProgramForOutput({"groff", "-t", "-mandoc", "-Tutf8", "-P-c", "-rHY=0", lineLength, "--", path},
                                     environment, limits);
    }
    // These two are tested first so that their own messages win over the general one. Empty output
    // counts as a failure even with exit code 0, so either text or failure is filled in, not both.
    if (output.truncated)
        page.failure = kManTooLargeMessage + path;
    else if (output.timedOut)
        page.failure = kManTooSlowMessage + path;
    else if (!output.started || output.exitCode != 0 || output.text.empty())
        page.failure = kManNotFormattedMessage + path;
    else
        page.text = std::move(output.text);
    return page;
}

}  // namespace lum
