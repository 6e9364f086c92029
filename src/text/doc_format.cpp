/*
 * Turns the properties found for a path into a DocFormat, leaving a field empty, 0 or false where
 * they hold no usable value. LookUpDocFormat fetches the properties, has FormatFromEditorConfig
 * convert them, then reads any problem back out of the result. The set of problems already told is
 * the one state kept between calls.
 */
#include "text/doc_format.h"

#include <mutex>
#include <set>

#include "platform/user_interface.h"
#include "resources/strings.h"
#include "text/file_reports.h"

namespace lum {
namespace {

using Key = EditorConfigKey;

std::optional<TextEncoding> EncodingOfCharset(const std::string& charset) {
    if (charset == "utf-8" || charset == "utf-8-bom")
        return TextEncoding::Utf8;
    if (charset == "latin1")
        return TextEncoding::Ansi;
    return std::nullopt;
}

// An absent value and one that matches neither word both give nothing, so callers cannot tell them
// apart.
std::optional<bool> ChoiceOf(const EditorConfigProperties& properties, Key key, const char* yes, const char* no) {
    const std::optional<EditorConfigValue>& value = properties.Get(key);
    if (!value)
        return std::nullopt;
    if (value->value == yes)
        return true;
    if (value->value == no)
        return false;
    return std::nullopt;
}

// True the first time a problem is seen, so that every document of a project with a
// damaged file does not tell it again.
bool FirstReportOf(const std::string& problem) {
    static std::mutex lock;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> hold(lock);
    // insert tests and records in one step under the lock, so two threads cannot both get true.
    return told.insert(problem).second;
}

}  // namespace

DocFormat FormatFromEditorConfig(EditorConfigProperties properties) {
    DocFormat format;
    format.tabLength = properties.Number(Key::TabWidth).value_or(0);
    format.indentSize = properties.Number(Key::IndentSize).value_or(0);
    // An indent size of 4 without a tab width gives 4 for both; a tab width of 8 beside it stays
    // 8.
    if (format.tabLength == 0 && format.indentSize > 0)
        format.tabLength = format.indentSize;
    format.useBlanks = ChoiceOf(properties, Key::IndentStyle, "space", "tab");
    format.unixLines = ChoiceOf(properties, Key::EndOfLine, "lf", "crlf");
    if (const std::optional<EditorConfigValue>& charset = properties.Get(Key::Charset))
        format.encoding = EncodingOfCharset(charset->value);
    format.trimTrailingBlanks = properties.Flag(Key::TrimTrailingWhitespace).value_or(false);
    format.finalNewline = properties.Flag(Key::InsertFinalNewline).value_or(false);
    // Moved last, because the lines above still read properties.
    format.properties = std::move(properties);
    return format;
}

DocFormat LookUpDocFormat(const std::string& path) {
    DocFormat format = FormatFromEditorConfig(LookUpEditorConfig(path));
    const EditorConfigProperties& properties = format.properties;
    // The empty test comes first, so a chain without a problem adds nothing to the set.
    if (!properties.problem.empty() && FirstReportOf(properties.problemFile + "\n" + properties.problem)) {
        Ui().ShowStatus(FormatText(str::kEditorConfigIgnored, properties.problem));
    }
    return format;
}

}  // namespace lum
