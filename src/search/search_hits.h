#pragma once
// The hit lines of find in files and what the results window does with them: the line's
// format, the entry the list shows, Goto's reading of an entry, and Touch.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

// One hit: the file as searched (bare name, or directory "/" name), the line number of the
// piece, and the piece's text as read, with its line feed when it has one.
struct FileSearchHit {
    std::string_view fileName;
    long line;
    std::string_view text;
};

// The hit line: name, ": ", the line number in decimal, one blank, the text.
std::string FormatHitLine(const FileSearchHit& hit);

// What the results list shows of a hit line: the text before its line feed, every tab
// replaced by a blank.
std::string ResultListEntry(std::string_view hitLine);

struct HitLocation {
    std::string fileName;
    long line;
};

// Goto's reading of a results entry: the file name before ": " and the number after it, up
// to the next blank. The ": " taken is the first one followed by a number and a blank, as
// the hit line writes it, so that a file name holding ": " is read whole; an entry without
// such a place falls back to the first ": ". Nothing without any ": ".
std::optional<HitLocation> ParseHitLine(std::string_view entry);

// The results window's caption: "Search results - 413 hits in 27 files" ("1 hit in 1 file").
std::string ResultsCaption(std::size_t hits, std::size_t files);

// Sets the modification time of the file to now. A file that cannot be opened for reading
// and writing is left alone; the result says whether it was touched.
bool TouchFile(const std::string& path);

// The hit lines of the last search, until a results window takes them.
extern std::vector<std::string> g_searchResults;

// The start of a results window: the list entries of g_searchResults, in order, which is
// emptied.
std::vector<std::string> TakeResultEntries();

}  // namespace lum
