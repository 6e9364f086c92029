/*
 * Asks libeditorconfig for the properties of one path, keeps those the editor knows, and then
 * works out which ".editorconfig" each kept value came from. The values themselves come from the
 * library alone; the small reader here goes through the same folders again just to fill in the
 * sources, so a difference between the two readings can change a source but not a value.
 * LookUpEditorConfig drives this: the library's answer first, then NameSources, which reads the
 * chain once and searches it for each value, nearest file first. A failed parse returns before any
 * of that.
 */
#include "project/editor_config.h"

#include <editorconfig/editorconfig.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "platform/disk_file.h"
#include "project/editor_config_glob.h"
#include "project/fuzzy_match.h"

namespace lum {
namespace {

// In the order of EditorConfigKey: KeyNamed turns an index here into a key, and EditorConfigName
// goes the other way. The size is fixed by the constant, so a name left out would still compile,
// as an empty one.
constexpr std::array<std::string_view, kEditorConfigKeyCount> kNames = {
    "indent_style",         "indent_size", "tab_width", "end_of_line", "charset", "trim_trailing_whitespace",
    "insert_final_newline",
};

std::optional<EditorConfigKey> KeyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<EditorConfigKey>(i);
    return std::nullopt;
}

// The blanks of the C library's isspace, which the library trims with.
constexpr std::string_view kBlanks = " \t\n\v\f\r";

// The result is a view into text and lives no longer than it. The early return matters: substr
// from npos would throw for a text of blanks alone.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// One ".editorconfig" of the chain as far as telling which file set a property needs:
// its sections' globs and the properties each sets.
struct ChainFile {
    std::string path;
    std::string folder;
    // Taken from the lines before the first section; a "root" inside a section is recorded as an
    // ordinary key.
    bool root = false;
    struct Section {
        std::string glob;
        std::vector<std::string> keys;  // in small letters, without those set to "unset"
    };
    std::vector<Section> sections;
};

// Copies what it keeps into strings, so the result may outlive bytes, which the views in the loop
// point into.
ChainFile ReadChainFile(std::string path, std::string folder, const std::string& bytes) {
    ChainFile file{std::move(path), std::move(folder), false, {}};
    std::string_view text = bytes;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The library reads a line as a C string: a NUL ends it.
        std::string_view raw = text.substr(0, end);
        raw = raw.substr(0, raw.find('\0'));
        const std::string_view line = Trimmed(raw);
        // The last line may have no line feed. Without the test, npos + 1 would wrap to 0, nothing
        // would be removed and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // The last "]" closes the name, so that "[[ab].c]" gives the glob "[ab].c". With no
            // "]" at all the rest of the line is the glob.
            const std::size_t close = line.rfind(']');
            file.sections.push_back(
                {std::string(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)), {}});
            continue;
        }
        // The first of the two signs splits the line, so a value may hold the other: "a = b:c" has
        // the value "b:c".
        const std::size_t equals = line.find_first_of("=:");
        if (equals == std::string_view::npos)
            continue;
        const std::string key = FoldAscii(Trimmed(line.substr(0, equals)));
        const std::string value = FoldAscii(Trimmed(line.substr(equals + 1)));
        if (file.sections.empty())
            file.root = file.root || (key == "root" && value == "true");
        else if (value != "unset")
            file.sections.back().keys.push_back(key);
    }
    return file;
}

// The chain's files that exist, nearest first, up to the first that says "root = true".
std::vector<ChainFile> ReadChain(const std::string& fullPath) {
    std::vector<ChainFile> chain;
    // A folder whose file is missing or cannot be read is passed over and the climb goes on. The
    // stops come after the folder's own file was read, so a root file and one in "/" are part of
    // the chain.
    for (std::string folder = FolderOf(fullPath);; folder = FolderOf(folder)) {
        const std::string path = (folder == "/" ? folder : folder + "/") + ".editorconfig";
        std::string bytes;
        if (ReadRegularFile(path, bytes) == FileError::None) {
            chain.push_back(ReadChainFile(path, folder, bytes));
            if (chain.back().root)
                break;
        }
        if (folder == "/" || folder == ".")
            break;
    }
    return chain;
}

// The file's folder must lie above fullPath, as ReadChain makes sure by climbing from it. Cutting
// the folder and its slash leaves the path the globs are held against: "/src/a/main.c" below
// "/src" loses 5 characters and becomes "a/main.c". The folder "/" is its own slash, so there just
// 1 goes.
bool SetsFor(const ChainFile& file, const std::string& fullPath, std::string_view key) {
    const std::string_view relative =
        std::string_view(fullPath).substr(file.folder == "/" ? 1 : file.folder.size() + 1);
    for (const ChainFile::Section& section : file.sections)
        if (std::find(section.keys.begin(), section.keys.end(), key) != section.keys.end() &&
            EditorConfigGlobMatches(section.glob, relative))
            return true;
    return false;
}

bool SetsAnywhere(const ChainFile& file, std::string_view key) {
    return std::any_of(file.sections.begin(), file.sections.end(), [key](const ChainFile::Section& section) {
        return std::find(section.keys.begin(), section.keys.end(), key) != section.keys.end();
    });
}

// The nearest file with a section that names the file and sets key. The library reads
// some broken section names its own way ("[*[*]" names every file); for a value set
// through one of those, the nearest file that sets key at all.
std::string SourceOf(const std::vector<ChainFile>& chain, const std::string& fullPath, std::string_view key) {
    // Two passes over the whole chain, not one with both tests: a farther file whose section does
    // name the path must win over a nearer one that merely mentions the key.
    for (const ChainFile& file : chain)
        if (SetsFor(file, fullPath, key))
            return file.path;
    for (const ChainFile& file : chain)
        if (SetsAnywhere(file, key))
            return file.path;
    // No file sets the key; NameSources takes the empty source as the sign of a value the library
    // filled in.
    return {};
}

// The library fills in the tab width from the indent size and the indent size from the
// tab width or from indent_style = tab; such a value comes from the file of the other.
void NameSources(EditorConfigProperties& properties, const std::string& fullPath) {
    const std::vector<ChainFile> chain = ReadChain(fullPath);
    for (std::size_t i = 0; i < kEditorConfigKeyCount; ++i)
        if (properties.values[i])
            properties.values[i]->source = SourceOf(chain, fullPath, kNames[i]);
    auto& size = properties.values[static_cast<std::size_t>(EditorConfigKey::IndentSize)];
    auto& width = properties.values[static_cast<std::size_t>(EditorConfigKey::TabWidth)];
    const auto& style = properties.values[static_cast<std::size_t>(EditorConfigKey::IndentStyle)];
    // The width goes first, since the size may borrow from it below. With "indent_size = 4" alone,
    // the width is filled in and gets the size's file.
    if (width && width->source.empty() && size)
        width->source = size->source;
    // An empty source is not worth borrowing, so the width counts only when it has one; otherwise
    // the value came from the indent style, as when "indent_style = tab" stands alone.
    if (size && size->source.empty())
        size->source = width && !width->source.empty() ? width->source : style ? style->source : "";
}

// Lets the unique_ptr in LookUpEditorConfig release the handle on both of its returns.
struct HandleFree {
    void operator()(editorconfig_handle handle) const { editorconfig_handle_destroy(handle); }
};

}  // namespace

std::string_view EditorConfigName(EditorConfigKey key) { return kNames[static_cast<std::size_t>(key)]; }

// Looks at the values alone, so it is also true after a failed lookup; problem tells the two cases
// apart.
bool EditorConfigProperties::Empty() const {
    return std::none_of(values.begin(), values.end(), [](const auto& value) { return value.has_value(); });
}

std::optional<int> EditorConfigProperties::Number(EditorConfigKey key) const {
    const std::optional<EditorConfigValue>& value = Get(key);
    if (!value)
        return std::nullopt;
    int number = 0;
    const std::string& text = value->value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so "4px" would read as 4 without
    // the test of end. A number too large for int comes back as an error, and "0" and "-2" fall to
    // the lower bound.
    if (error != std::errc() || end != text.data() + text.size() || number < 1)
        return std::nullopt;
    return number;
}

std::optional<bool> EditorConfigProperties::Flag(EditorConfigKey key) const {
    const std::optional<EditorConfigValue>& value = Get(key);
    if (value && value->value == "true")
        return true;
    if (value && value->value == "false")
        return false;
    return std::nullopt;
}

EditorConfigProperties LookUpEditorConfig(const std::string& path) {
    EditorConfigProperties properties;
    // Both the library and ReadChain work on this absolute form; the folders above the file are
    // found by cutting it.
    const std::string fullPath = AbsolutePath(path);
    std::unique_ptr<void, HandleFree> handle(editorconfig_handle_init());
    const editorconfig_handle h = handle.get();
    // The library returns 0 for success, the line number for a line it cannot parse, and a
    // negative code for other errors, which it has its own messages for.
    if (const int failure = editorconfig_parse(fullPath.c_str(), h); failure != 0) {
        // May be null, which a std::string must not be built from.
        const char* file = editorconfig_handle_get_err_file(h);
        properties.problemFile = file ? file : "";
        properties.problem = failure > 0 ? properties.problemFile + ": line " + std::to_string(failure) +
                                               " is no section, no setting and no comment"
                                         : std::string(editorconfig_get_error_msg(failure));
        return properties;
    }
    const int count = editorconfig_handle_get_name_value_count(h);
    for (int i = 0; i < count; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        // The two strings belong to the handle, so they are copied into the value while it is
        // still open.
        editorconfig_handle_get_name_value(h, i, &name, &value);
        // Properties the editor has no key for are dropped here, as is a null name, which must not
        // become a string_view.
        const std::optional<EditorConfigKey> key = name ? KeyNamed(name) : std::nullopt;
        if (key && value && std::string_view(value) != "unset")
            properties.values[static_cast<std::size_t>(*key)] = EditorConfigValue{value, {}};
    }
    // Spares reading the chain a second time when there is no value to find a source for.
    if (!properties.Empty())
        NameSources(properties, fullPath);
    return properties;
}

}  // namespace lum
