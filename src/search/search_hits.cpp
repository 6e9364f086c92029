/*
 * Writes hits as text lines and reads the file name and line number back out of them.
 * FormatHitLine and ParseHitLine share kNameSeparator and the blank after the number, so a change
 * to the format must be made in both. Between them, ResultListEntry alters only tabs and the
 * line's end.
 */
#include "search/search_hits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace lum {

std::vector<std::string> g_searchResults;

namespace {

constexpr std::string_view kNameSeparator = ": ";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether entry holds, at pos, ": " followed by digits and a blank.
bool IsHitSeparator(std::string_view entry, std::size_t pos) {
    // The separator itself is not checked here: pos must come from a find of it.
    std::size_t i = pos + kNameSeparator.size();
    const std::size_t digits = i;
    while (i < entry.size() && IsDigit(entry[i]))
        ++i;
    return i > digits && i < entry.size() && entry[i] == ' ';
}

// The leading number of text, as the C library's atol reads it.
long LeadingNumber(std::string_view text) {
    // The copy gives atol the terminating null that a view lacks; text without a leading number
    // yields 0.
    const std::string digits(text.substr(0, text.find(' ')));
    return std::atol(digits.c_str());
}

}  // namespace

std::string FormatHitLine(const FileSearchHit& hit) {
    std::string line;
    // 24 covers the separator, the blank and a 64-bit number of up to 20 characters.
    line.reserve(hit.fileName.size() + hit.text.size() + 24);
    line.append(hit.fileName);
    line.append(kNameSeparator);
    line.append(std::to_string(hit.line));
    line.push_back(' ');
    line.append(hit.text);
    return line;
}

std::string ResultListEntry(std::string_view hitLine) {
    std::string entry(hitLine.substr(0, hitLine.find('\n')));
    for (char& c : entry)
        if (c == '\t')
            c = ' ';
    return entry;
}

std::optional<HitLocation> ParseHitLine(std::string_view entry) {
    const std::size_t first = entry.find(kNameSeparator);
    if (first == std::string_view::npos)
        return std::nullopt;
    std::size_t pos = first;
    while (pos != std::string_view::npos && !IsHitSeparator(entry, pos))
        pos = entry.find(kNameSeparator, pos + 1);
    if (pos == std::string_view::npos)
        pos = first;
    return HitLocation{std::string(entry.substr(0, pos)), LeadingNumber(entry.substr(pos + kNameSeparator.size()))};
}

std::string ResultsCaption(std::size_t hits, std::size_t files) {
    return "Search results - " + std::to_string(hits) + (hits == 1 ? " hit in " : " hits in ") + std::to_string(files) +
           (files == 1 ? " file" : " files");
}

std::vector<std::string> TakeResultEntries() {
    std::vector<std::string> entries;
    entries.reserve(g_searchResults.size());
    for (const std::string& line : g_searchResults)
        entries.push_back(ResultListEntry(line));
    g_searchResults.clear();
    return entries;
}

bool TouchFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The first element is the access time, which stays as it was; the second is the modification
    // time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    const bool touched = ::futimens(fd, times) == 0;
    ::close(fd);
    return touched;
}

}  // namespace lum
