#include "tools/placeholders.h"

#include <unistd.h>
#include <cerrno>
#include <vector>

#include "display/code_page.h"
#include "tools/date_time_pattern.h"

namespace lum {
namespace {

// The copy into the fixed-size work buffer: at most kExpandBufferSize - 1 bytes survive.
// Text is bytes, so any cut point is a safe one; a cut that leaves a '$' unclosed makes
// the expansion fail and the cut copy is used as it stands, as for any unpaired '$'.
std::string CopyIntoBuffer(std::string_view text) { return std::string(text.substr(0, kExpandBufferSize - 1)); }

std::string Expand(std::string_view text, PlaceholderList& list) {
    std::string buffer = CopyIntoBuffer(text);
    list.ExpandPlaceholders(buffer, kExpandBufferSize);  // on failure the copy stays as given
    list.ClearPlaceholders();
    return buffer;
}

void DefineDocument(PlaceholderList& list, const std::string& path) {
    list.DefinePlaceholder("File", path);
    if (HasDirectoryPart(path)) {
        list.DefinePlaceholder("FileName", NamePart(path));
        list.DefinePlaceholder("FileDir", DirectoryPart(path));
    }
}

void DefineWorkset(PlaceholderList& list, const std::string& workset) {
    if (!HasDirectoryPart(workset))
        return;
    std::string_view name = NamePart(workset);
    list.DefinePlaceholder("Set", name);
    std::size_t dot = name.find('.');
    if (dot != std::string_view::npos)
        list.DefinePlaceholder("Target", name.substr(0, dot));
    list.DefinePlaceholder("SetDir", DirectoryPart(workset));
}

// Text whose encoding nobody recorded (the header as the profile holds it, a date with
// the profile's separators) as UTF-8: already UTF-8 when it is valid UTF-8, else read as
// Windows-1252, in which the Printing page writes it.
std::string ShownAsUtf8(std::string_view bytes) {
    const CodePage page = GuessCodePage(bytes, CodePage::Ansi);
    return page == CodePage::Utf8 ? std::string(bytes) : EncodeText(CodePage::Utf8, DecodeText(page, bytes));
}

std::string WithTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

}  // namespace

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

PlaceholderFacts CurrentFacts(std::string worksetPath) {
    PlaceholderFacts facts;
    facts.workset = std::move(worksetPath);
    facts.currentDir = CurrentDirectory();
    facts.now = std::time(nullptr);
    return facts;
}

bool HasDirectoryPart(std::string_view path) { return path.find('/') != std::string_view::npos; }

std::string_view NamePart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
}

std::string_view DirectoryPart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string ExpandForTool(std::string_view text, const PlaceholderFacts& facts) {
    PlaceholderList list;
    if (facts.hasView)
        DefineDocument(list, facts.documentPath);
    DefineWorkset(list, facts.workset);
    list.DefinePlaceholder("Dir", WithTrailingSlash(facts.currentDir));
    if (facts.hasView) {
        list.DefinePlaceholder("Line", std::to_string(facts.caretLine));
        list.DefinePlaceholder("Col", std::to_string(facts.caretCol));
    }
    return Expand(text, list);
}

std::string ExpandForPrint(std::string_view text, const PlaceholderFacts& facts, int pageNumber,
                           const Profile& systemProfile) {
    DateTimePatterns patterns = ReadDateTimePatterns(systemProfile);
    const auto shownTime = [](const std::string& pattern, std::time_t when) {
        return ShownAsUtf8(FormatLocalTime(pattern, when));
    };
    PlaceholderList list;
    // File names are bytes, shown as UTF-8: they go in as they stand.
    DefineDocument(list, facts.documentPath);  // printing always has its document
    list.DefinePlaceholder("Page", std::to_string(pageNumber));
    list.DefinePlaceholder("Date", shownTime(patterns.date, facts.now));
    list.DefinePlaceholder("Time", shownTime(patterns.time, facts.now));
    std::string fileTime, fileDate;
    if (facts.fileTime) {
        fileTime = shownTime(patterns.time, *facts.fileTime);
        fileDate = shownTime(patterns.date, *facts.fileTime);
    }
    list.DefinePlaceholder("FileTime", fileTime);
    list.DefinePlaceholder("FileDate", fileDate);
    // The names between '$' are ASCII, which reads the same in both encodings.
    return Expand(ShownAsUtf8(text), list);
}

}  // namespace lum
