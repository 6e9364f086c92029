/*
 * Turns the user's tools into profile values and back, and edits the table of them in memory.
 * NextField cuts a value at its semicolons for ParseToolValue, FormatToolValue joins the fields
 * again, and LoadTools and SaveTools apply the two key by key. The edits keep used entries in
 * front of empty ones, because UsedToolCount stops at the first empty entry and the index checks
 * rest on that count. They change only the table passed in; SaveTools must be called to keep the
 * result.
 */
#include "tools/tool_table.h"

#include <algorithm>
#include <cctype>

#include "platform/user_interface.h"
#include "settings/profile.h"

namespace lum {
namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kNoSpaceMessage = "No space for additional tools available";
constexpr const char* kPathTooLongMessage = "The program's path is too long for a tool (at most 259 characters).";
constexpr const char* kPathSeparatorMessage = "A tool's program path cannot contain ';' or a line break.";

std::string Cut(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

// The text up to the next ';' (or the end), moving value past it.
std::string_view NextField(std::string_view& value) {
    // Without a semicolon, npos as the length takes the whole rest and value becomes empty, so
    // further calls give empty fields and a short value needs no check of its own.
    std::size_t semicolon = value.find(';');
    std::string_view field = value.substr(0, semicolon);
    value = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
    return field;
}

// What atoi reads: blanks, a sign, then digits; anything else ends the number.
bool ReadsNonZero(std::string_view text) {
    // Only looks for a digit other than 0 and builds no number, so a long run of digits cannot
    // overflow. "007" and "-1" read as true, "0x1" as false because the x ends the number.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (text[i] != '0')
            return true;
    return false;
}

std::size_t Width(ToolField field) { return field == ToolField::MenuText ? kToolMenuTextMax : kToolFieldMax; }

std::string& FieldOf(ToolEntry& entry, ToolField field) {
    switch (field) {
    case ToolField::MenuText: return entry.menuText;
    case ToolField::CommandLine: return entry.commandLine;
    case ToolField::Arguments: return entry.arguments;
    case ToolField::InitialDirectory: break;
    }
    return entry.initialDir;
}

bool IsUsedIndex(const ToolTable& table, int index) { return index >= 0 && index < UsedToolCount(table); }

void ShowToolError(const char* text) {
    Ui().MessageBox(text, kErrorCaption, MessageIcon::Exclamation, MessageButtons::Ok);
}

}  // namespace

std::string ToolKey(int index) { return "Tools" + std::to_string(index + 1); }

ToolEntry ParseToolValue(std::string_view value) {
    ToolEntry entry;
    // Each call moves value on, so these statements must stay in the order of the stored fields.
    // "Make;make;;$FileDir$;0;1" gives empty arguments, false for asking and true for showing
    // output.
    entry.menuText = Cut(NextField(value), kToolMenuTextMax);
    entry.commandLine = Cut(NextField(value), kToolFieldMax);
    entry.arguments = Cut(NextField(value), kToolFieldMax);
    entry.initialDir = Cut(NextField(value), kToolFieldMax);
    entry.askForArguments = ReadsNonZero(NextField(value));
    entry.showOutput = ReadsNonZero(NextField(value));
    return entry;
}

std::string FormatToolValue(const ToolEntry& entry) {
    // The fields are joined without escaping, so semicolons have to be kept out of them
    // beforehand, which is what FitsToolField checks.
    return entry.menuText + ";" + entry.commandLine + ";" + entry.arguments + ";" + entry.initialDir + ";" +
           (entry.askForArguments ? "1" : "0") + (entry.showOutput ? ";1" : "");
}

ToolTable DefaultTools() {
    ToolTable table{};
    table[0] = ToolEntry{"Make", "make", "", "$FileDir$", false, true};
    table[1] = ToolEntry{"Make clean", "make", "clean", "$FileDir$", false, true};
    return table;
}

void LoadTools(ToolTable& table, const Profile& profile) {
    if (!profile.HasSection(kToolsSection)) {
        table = DefaultTools();
        return;
    }
    ToolTable loaded{};
    int next = 0;
    for (int i = 0; i < kToolCount; ++i) {
        ToolEntry entry = ParseToolValue(profile.GetString(kToolsSection, ToolKey(i)));
        // next advances only for used entries: with Tools1 and Tools3 filled and Tools2 missing,
        // they land at indices 0 and 1.
        if (!entry.IsEmpty())
            loaded[next++] = std::move(entry);
    }
    table = std::move(loaded);
}

bool SaveTools(const ToolTable& table, Profile& profile) {
    Profile::Batch batch(profile);
    for (int i = 0; i < kToolCount; ++i) {
        if (table[i].IsEmpty())
            profile.DeleteKey(kToolsSection, ToolKey(i));
        else
            profile.WriteString(kToolsSection, ToolKey(i), FormatToolValue(table[i]));
    }
    // Has to follow the loop, which has just deleted Tools1 for an empty table.
    if (UsedToolCount(table) == 0)
        profile.WriteString(kToolsSection, ToolKey(0), "");
    return batch.Ok();
}

int UsedToolCount(const ToolTable& table) {
    auto firstEmpty = std::find_if(table.begin(), table.end(), [](const ToolEntry& entry) { return entry.IsEmpty(); });
    return static_cast<int>(firstEmpty - table.begin());
}

int FirstEmptyTool(const ToolTable& table) {
    int used = UsedToolCount(table);
    return used < kToolCount ? used : -1;
}

bool FitsToolField(std::string_view text) {
    // The length 4 is given because the set contains a zero byte, at which a plain literal would
    // end.
    return text.find_first_of(std::string_view(";\r\n\0", 4)) == std::string_view::npos;
}

int AddTool(ToolTable& table, std::string_view programPath, bool askForArguments) {
    int index = FirstEmptyTool(table);
    if (index < 0) {
        ShowToolError(kNoSpaceMessage);
        return -1;
    }
    // A cut path would name another program, so a path that does not fit is refused.
    if (programPath.size() > kToolFieldMax) {
        ShowToolError(kPathTooLongMessage);
        return -1;
    }
    if (!FitsToolField(programPath)) {
        ShowToolError(kPathSeparatorMessage);
        return -1;
    }
    std::size_t slash = programPath.rfind('/');
    // For "/usr/bin/make" the last slash is at 8 and the name is "make"; a path ending in a slash
    // leaves an empty name.
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    if (name.empty())
        name = programPath;  // a folder path chosen by hand: keep the entry non-empty
    ToolEntry& entry = table[index];
    entry = ToolEntry{};
    entry.menuText = Cut(name, kToolMenuTextMax);
    entry.commandLine = std::string(programPath);
    entry.askForArguments = askForArguments;
    entry.showOutput = true;
    // An empty programPath passes the checks above but leaves the menu text empty, so the slot
    // still counts as free and no index is given.
    return entry.IsEmpty() ? -1 : index;
}

bool DeleteTool(ToolTable& table, int index) {
    if (!IsUsedIndex(table, index))
        return false;
    // For index 2, entries 3 to 9 go to 2 to 8. The last place is then reset, as a moved-from
    // entry has no certain content and must read as empty.
    std::move(table.begin() + index + 1, table.end(), table.begin() + index);
    table.back() = ToolEntry{};
    return true;
}

bool MoveToolUp(ToolTable& table, int index) {
    if (!IsUsedIndex(table, index) || index == 0)
        return false;
    std::swap(table[index], table[index - 1]);
    return true;
}

bool MoveToolDown(ToolTable& table, int index) {
    // The entry below must be used too, since swapping with an empty one would open a gap. For the
    // last place, index + 1 lies past the table and fails the same test.
    if (!IsUsedIndex(table, index) || !IsUsedIndex(table, index + 1))
        return false;
    std::swap(table[index], table[index + 1]);
    return true;
}

bool StoreToolField(ToolTable& table, int index, ToolField field, std::string_view text) {
    if (!IsUsedIndex(table, index) || !FitsToolField(text))
        return false;
    if (field == ToolField::MenuText && text.empty())
        return false;
    FieldOf(table[index], field) = Cut(text, Width(field));
    return true;
}

bool StoreAskForArguments(ToolTable& table, int index, bool ask) {
    if (!IsUsedIndex(table, index))
        return false;
    table[index].askForArguments = ask;
    return true;
}

bool StoreShowOutput(ToolTable& table, int index, bool show) {
    if (!IsUsedIndex(table, index))
        return false;
    table[index].showOutput = show;
    return true;
}

}  // namespace lum
