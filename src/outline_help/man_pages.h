#pragma once
// Manual pages as a source of keyword help. A help list (the value of a [Help] key) may
// name "man" (the man program's own section order) or "man:SECTIONS" ("man:3,2,3p") beside
// help files. Pages are found with "man -w" and formatted by the system: man itself, or
// groff when man cannot format the file. Nothing here runs a shell, and only words that
// are plain identifiers or file names ever reach man, so a word cannot become an option
// or a command.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_output.h"

namespace lum {

inline constexpr const char* kManSourceName = "man";
inline constexpr const char* kNoManualEntryMessage = "No manual entry for ";
// Why a page is not shown; each is followed by the page file.
inline constexpr const char* kManNotFormattedMessage = "The manual page could not be formatted: ";
inline constexpr const char* kManTooLargeMessage = "The manual page is too large to show: ";
inline constexpr const char* kManTooSlowMessage = "The manual page took too long to format: ";
// A page file larger than this is not given to the formatter at all; the largest pages
// of a system are far below it.
inline constexpr std::size_t kMaxManPageFileBytes = std::size_t{4} << 20;

// One "man" item of a help list.
struct ManSource {
    // Searched in this order.
    std::vector<std::string> sections;
    // No sections named ("man"): wherever man looks by itself. A list whose sections
    // were all unusable searches nowhere.
    bool anySection = false;
};

// The man source an item names ("man", "man:3,2"; "MAN" as well), or nothing when the
// item is a help file. Sections that are not plain section names are dropped.
std::optional<ManSource> ParseManSource(std::string_view item);
// The item that names source ("man" or "man:3,2").
std::string ManSourceItem(const ManSource& source);
// The item for sections as a person types them ("3, 2,3p"): "man:3,2,3p", "man" for none
// at all, nothing when none of them is a section name.
std::optional<std::string> ManItemForSections(std::string_view sections);

// "3", "3p", "1ssl", "n": letters and digits, at most 12 of them.
bool IsManSection(std::string_view section);
// A word man may be asked about: it starts with a letter or "_", and goes on with letters,
// digits and "_.-+:" only (so no "/", no blank, no shell character, no leading "-").
bool IsManPageWord(std::string_view word);

// A page found by man -w.
struct ManPage {
    std::string path;     // the page file, possibly compressed
    std::string name;     // "printf"
    std::string section;  // "3"; empty when the file name does not say
    // "printf(3)", or the name alone.
    std::string Title() const;
};

// The name and section a page file's name gives: /usr/share/man/man3/printf.3.gz is
// printf(3).
ManPage ManPageAt(std::string path);

struct ManLookup {
    std::optional<ManPage> page;
    bool manMissing = false;  // the man program could not be started
};

// Whether a page of section pageSection serves a request for section wanted: the same
// section, or for a wanted section with letters ("3p") one that goes on from it
// ("3posix"). A plain number wants that section only, so "3" is not served by a Perl
// module's "3perl" page of the same name.
bool ManSectionServes(std::string_view wanted, std::string_view pageSection);

// The first page for word in the source's sections, in order. A word that is not a plain
// identifier or file name is refused without running anything.
ManLookup FindManPage(std::string_view word, const ManSource& source);

struct FormattedManPage {
    // The page with the man formatting (overstrike or SGR) left in.
    std::string text;
    // Why there is no text: one of the messages above and the page file; empty on success.
    std::string failure;
};

// The page formatted for a width of columns by man, or by groff when man cannot. A page
// file over kMaxManPageFileBytes, a formatter that prints more than the limits allow or
// runs too long (a hostile page can loop forever), is refused.
FormattedManPage FormatManPage(const std::string& path, int columns, const ProgramLimits& limits = {});

}  // namespace lum
