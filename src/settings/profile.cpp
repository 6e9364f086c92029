/*
 * Keeps an INI file in memory as a list of lines, each with its own line end, answers lookups by
 * scanning that list, and saves by joining the lines and replacing the whole file. Public reads
 * and writes go through Refresh, which reads the file again only when its stamp differs from the
 * last one. FindSection, SectionEnd and FindKey turn names into line indexes without refreshing,
 * so an index holds only until the next Refresh or edit. Writers edit the lines and end in Commit,
 * which saves at once or, inside a Batch, leaves the saving to the outermost Batch's destructor.
 */
#include "settings/profile.h"

#include "platform/disk_file.h"
#include "platform/safe_save.h"
#include "settings/ascii_case.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace lum {
namespace {

// A carriage return counts as blank because Refresh strips only the one directly before a line
// feed: "[A]\r\r\n" leaves "[A]\r" as the text of its line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view s = Trim(line);
    if (s.empty() || s.front() != '[')
        return std::nullopt;
    // The first "]" ends the name and the rest of the line is ignored: "[ Search ] x" gives
    // "Search". The line starts with "[", so close is at least 1 and close - 1 cannot wrap.
    std::size_t close = s.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(s.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c"; a line without "=" is no key
// line. Both views point into the text passed in and die when that line is changed or removed.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    std::string_view s = Trim(line);
    if (s.empty() || s.front() == ';' || s.front() == '[')
        return std::nullopt;
    std::size_t eq = s.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(s.substr(0, eq)), Trim(s.substr(eq + 1))};
}

bool ReadWholeFile(const std::string& path, std::string& out, bool& exists) {
    // Only a regular file, opened without blocking: a pipe put in the profile's place must
    // not stall the start.
    const FileError error = ReadRegularFile(path, out);
    exists = error != FileError::NotFound;
    // A missing file is an empty profile; anything else must not be overwritten.
    if (error != FileError::None)
        out.clear();
    return error == FileError::None || error == FileError::NotFound;
}

// The search starts at 1 to pass over the root slash: "/a/b/c.ini" makes "/a" and then "/a/b",
// parents first. The result of mkdir is ignored because it also fails for a folder that already
// exists.
void MakeParentDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

}  // namespace

Profile::Profile(std::string path) : m_path(std::move(path)) {}

// The inode is part of the stamp because a file renamed into place may have the size and time of
// the old one. A failed stat gives the default stamp, so a profile that stays missing compares
// equal and is not read again.
Profile::FileStamp Profile::Stamp() const {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0)
        return {};
    return {true, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size), static_cast<std::uint64_t>(st.st_ino)};
}

void Profile::Refresh() const {
    if (m_batchDepth > 0 && m_loaded)
        return;  // a batch works on its own copy until it is written
    // The stamp is taken before the read. If the file changes in between, the older stamp is kept
    // with the newer data, and the next call reads once more instead of missing the change.
    FileStamp now = Stamp();
    if (m_loaded && now == m_stamp)
        return;
    m_lines.clear();
    std::string data;
    bool exists = false;
    m_unreadable = !ReadWholeFile(m_path, data, exists);
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t lf = data.find('\n', start);
        if (lf == std::string::npos) {
            // An empty eol records that the file ended without a line feed, so writing the lines
            // back adds none.
            m_lines.push_back({data.substr(start), ""});
            break;
        }
        std::size_t end = lf;
        // Without the end > start test, a file that begins with a line feed would be indexed
        // before its first byte.
        const bool crlf = end > start && data[end - 1] == '\r';
        if (crlf)
            --end;
        m_lines.push_back({data.substr(start, end - start), crlf ? "\r\n" : "\n"});
        start = lf + 1;
    }
    m_stamp = now;
    m_loaded = true;
}

// The first section of that name wins. A later duplicate is neither read nor changed until the
// first one is deleted.
long Profile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::optional<std::string_view> name = SectionName(m_lines[i].text);
        if (name && SameAsciiName(*name, Trim(section)))
            return static_cast<long>(i);
    }
    return -1;
}

std::size_t Profile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && !SectionName(m_lines[i].text))
        ++i;
    return i;
}

// Expects the index of a header line, as FindSection returns it, and stays inside that section. Of
// duplicate keys the first one counts.
long Profile::FindKey(std::size_t header, std::string_view key) const {
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        std::optional<KeyLine> line = ParseKeyLine(m_lines[i].text);
        if (line && SameAsciiName(line->key, Trim(key)))
            return static_cast<long>(i);
    }
    return -1;
}

std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const {
    Refresh();
    long header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    long at = FindKey(static_cast<std::size_t>(header), key);
    if (at < 0)
        return std::nullopt;
    // A carriage return inside a line ends the value, as it ends every value written:
    // whatever is read can be written back unchanged.
    std::string_view value = ParseKeyLine(m_lines[static_cast<std::size_t>(at)].text)->value;
    return std::string(Trim(value.substr(0, value.find('\r'))));
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> value = Find(section, key);
    return value ? *value : std::string(defaultValue);
}

// An existing key with an empty value gives 0, not defaultValue. Reading stops at the first
// character that is no digit: "12abc" gives 12.
int Profile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> value = Find(section, key);
    if (!value)
        return defaultValue;
    std::string_view s = *value;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long magnitude = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        magnitude = magnitude * 10 + (c - '0');
        // The cap of INT_MAX + 1 keeps the sum from overflowing however many digits follow, and it
        // is exactly the magnitude of INT_MIN: "-9999999999" becomes -2147483648, while without
        // the sign the check below lowers 2147483648 to 2147483647.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX)
        result = INT_MAX;
    return static_cast<int>(result);
}

// A key that occurs twice in the section is listed twice, although lookups see only its first
// line.
std::vector<std::string> Profile::KeyNames(std::string_view section) const {
    Refresh();
    std::vector<std::string> names;
    long header = FindSection(section);
    if (header < 0)
        return names;
    std::size_t end = SectionEnd(static_cast<std::size_t>(header));
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i)
        if (std::optional<KeyLine> line = ParseKeyLine(m_lines[i].text))
            names.emplace_back(line->key);
    return names;
}

bool Profile::HasSection(std::string_view section) const {
    Refresh();
    return FindSection(section) >= 0;
}

// New lines follow the first line's end. An empty profile, or a single line without an end, gives
// "\n".
std::string Profile::NewLineEnd() const { return !m_lines.empty() && m_lines.front().eol == "\r\n" ? "\r\n" : "\n"; }

// Replaces the key's line, appends to the section, or adds the section at the end of the file.
// Names are checked before anything is read, so a refused one changes nothing and leaves no write
// failure behind. Blanks around the value are written as given, but Find trims them when reading.
bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    key = Trim(key);
    section = Trim(section);
    // A key line starting with "[" reads as a section header (moving the keys after it into
    // another section) and one starting with ";" as a comment.
    if (key.empty() || key.front() == '[' || key.front() == ';' ||
        key.find_first_of("=\r\n") != std::string_view::npos ||
        section.find_first_of("]\r\n") != std::string_view::npos)
        return false;
    value = value.substr(0, value.find_first_of("\r\n"));
    Refresh();
    if (m_unreadable)
        return false;
    std::string text = std::string(key) + "=" + std::string(value);
    long header = FindSection(section);
    if (header < 0) {
        // The last line needs an end before anything is added, or the new header would continue
        // that line.
        if (!m_lines.empty() && m_lines.back().eol.empty())
            m_lines.back().eol = NewLineEnd();
        // One blank line sets the new section off, unless the file is empty or already ends with a
        // blank line.
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back({"", NewLineEnd()});
        std::string headerLine(1, '[');
        headerLine.append(section).append(1, ']');
        m_lines.push_back({headerLine, NewLineEnd()});
        m_lines.push_back({text, NewLineEnd()});
        return Commit();
    }
    long at = FindKey(static_cast<std::size_t>(header), key);
    if (at >= 0) {
        // The whole line is rebuilt: "name = x" becomes "name=x" in the caller's spelling, while
        // the line end stays.
        m_lines[static_cast<std::size_t>(at)].text = text;
        return Commit();
    }
    // Append after the section's last non-blank line, keeping the blank lines that
    // separate it from the next section.
    std::size_t insertAt = SectionEnd(static_cast<std::size_t>(header));
    // The bound stops at the line below the header, so a section of blank lines only gets its key
    // directly under the header and insertAt - 1 is always a line of this section.
    while (insertAt > static_cast<std::size_t>(header) + 1 && Trim(m_lines[insertAt - 1].text).empty())
        --insertAt;
    if (m_lines[insertAt - 1].eol.empty())
        m_lines[insertAt - 1].eol = NewLineEnd();
    m_lines.insert(m_lines.begin() + static_cast<long>(insertAt), {text, NewLineEnd()});
    return Commit();
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

// A key that is not there counts as deleted and causes no write. Only the first of duplicate keys
// goes, so the next one then becomes visible.
bool Profile::DeleteKey(std::string_view section, std::string_view key) {
    Refresh();
    if (m_unreadable)
        return false;
    long header = FindSection(section);
    if (header < 0)
        return true;
    long at = FindKey(static_cast<std::size_t>(header), key);
    if (at < 0)
        return true;
    m_lines.erase(m_lines.begin() + at);
    return Commit();
}

// Comments and blank lines up to the next header go with the section.
bool Profile::DeleteSection(std::string_view section) {
    Refresh();
    if (m_unreadable)
        return false;
    long header = FindSection(section);
    if (header < 0)
        return true;
    std::size_t end = SectionEnd(static_cast<std::size_t>(header));
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + static_cast<long>(end));
    return Commit();
}

// Inside a Batch, true means only that the change was taken into memory; the file is replaced when
// the outermost Batch ends.
bool Profile::Commit() {
    if (m_batchDepth > 0) {
        m_batchDirty = true;
        return m_batchOk;
    }
    bool ok = WriteFile();
    if (!ok)
        m_loaded = false;  // the file on disk is the truth: read it again next time
    return ok;
}

bool Profile::WriteFile() {
    std::string data;
    for (const Line& line : m_lines) {
        data += line.text;
        data += line.eol;
    }
    // Writes go to the file a symbolic link names, so the link itself survives.
    std::string target = LinkTarget(m_path);
    MakeParentDirectories(target);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    FileError error = SaveBytesSafely(target, data, exists ? -1 : 0600);
    if (error != FileError::None) {
        if (m_writeFailure == FileError::None)
            m_writeFailure = error;
        return false;
    }
    // With the stamp of the file just written, the next Refresh takes the lines in memory as
    // current and does not read them back.
    m_stamp = Stamp();
    return true;
}

Profile::Batch::Batch(Profile& profile) : m_profile(profile) {
    if (m_profile.m_batchDepth == 0) {
        // Refresh must come before the depth is raised: with a depth above 0 and a loaded copy it
        // returns at once, and the batch would start from stale lines. Nested batches share the
        // copy and the flags of the outermost one.
        m_profile.Refresh();
        m_profile.m_batchDirty = false;
        m_profile.m_batchOk = !m_profile.m_unreadable;
    }
    ++m_profile.m_batchDepth;
}

// An inner Batch only lowers the depth, and a batch without changes leaves the file alone. After a
// failure the edited copy is given up, so the next Refresh reads what is on disk.
Profile::Batch::~Batch() {
    if (--m_profile.m_batchDepth > 0 || !m_profile.m_batchDirty)
        return;
    m_profile.m_batchDirty = false;
    if (!m_profile.m_batchOk || !m_profile.WriteFile()) {
        m_profile.m_batchOk = false;
        m_profile.m_loaded = false;
    }
}

}  // namespace lum
