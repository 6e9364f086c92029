/*
 * Turns numeric choices and separators from the settings into two short patterns, then expands a
 * pattern for a moment in local time. The two halves share nothing but the small pattern language:
 * what ReadDateTimePatterns writes, FormatLocalTime must understand.
 */
#include "tools/date_time_pattern.h"

#include <cstdio>

#include "settings/profile.h"

namespace lum {
namespace {

constexpr const char* kIntlSection = "Intl";
constexpr int kDefaultOrder = 99;

// The first character of a separator key; an absent or empty value takes the default,
// and '%' is doubled so that it stays a literal character of the pattern.
std::string Separator(const Profile& profile, const char* key, const char* defaultValue) {
    std::string value = profile.GetString(kIntlSection, key, defaultValue);
    if (value.empty())
        value = defaultValue;
    // The defaults passed in are one character long, so front() has something to read; a longer
    // setting such as "->" gives '-'.
    char c = value.front();
    return c == '%' ? std::string("%%") : std::string(1, c);
}

void AppendTwoDigits(std::string& out, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    out += digits;
}

}  // namespace

DateTimePatterns ReadDateTimePatterns(const Profile& systemProfile) {
    int order = systemProfile.GetInt(kIntlSection, "iDate", kDefaultOrder);
    int clock = systemProfile.GetInt(kIntlSection, "iTime", kDefaultOrder);
    std::string dateSep = Separator(systemProfile, "sDate", ".");
    std::string timeSep = Separator(systemProfile, "sTime", ":");

    DateTimePatterns patterns;
    // 1 puts the day first and 2 the year; other values, the default 99 included, put the month
    // first.
    if (order == 1)
        patterns.date = "%d" + dateSep + "%m" + dateSep + "%y";
    else if (order == 2)
        patterns.date = "%y" + dateSep + "%m" + dateSep + "%d";
    else
        patterns.date = "%m" + dateSep + "%d" + dateSep + "%y";
    patterns.time = clock == 1 ? "%H" + timeSep + "%M" : "%I" + timeSep + "%M %p";
    return patterns;
}

std::string FormatLocalTime(const std::string& pattern, std::time_t when) {
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr)
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A '%' at the very end has no letter after it and is copied.
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        switch (pattern[++i]) {
        case 'd': AppendTwoDigits(out, local.tm_mday); break;
        case 'm': AppendTwoDigits(out, local.tm_mon + 1); break;
        // tm_year counts from 1900: 105 stands for 2005 and prints 05. The second step lifts the
        // negative remainder of a year before 0, so that -1 becomes 99.
        case 'y': AppendTwoDigits(out, ((local.tm_year + 1900) % 100 + 100) % 100); break;
        case 'H': AppendTwoDigits(out, local.tm_hour); break;
        // Hours 0 and 12 both print as 12, and 13 as 01.
        case 'I': AppendTwoDigits(out, local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12); break;
        case 'M': AppendTwoDigits(out, local.tm_min); break;
        case 'p': out += local.tm_hour < 12 ? "AM" : "PM"; break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += pattern[i];
            break;
        }
    }
    return out;
}

}  // namespace lum
