#pragma once
// The date and time patterns of the system's international settings ([Intl] of the system
// profile), and the formatting of a time value with them.

#include <ctime>
#include <string>

namespace lum {

class Profile;

struct DateTimePatterns {
    std::string date;  // for example "%d.%m.%y"
    std::string time;  // for example "%I:%M %p"
};

// Reads "iDate", "sDate", "iTime" and "sTime" of section "Intl"; absent keys take their
// defaults (99, ".", 99, ":"), so the patterns are "%m.%d.%y" and "%I:%M %p".
DateTimePatterns ReadDateTimePatterns(const Profile& systemProfile);

// Applies a pattern to a local time. Understands %d %m %y %H %I %M %p and %%; any other
// character is copied. AM and PM are always "AM" and "PM", whatever the C locale says,
// so that a header prints the same everywhere.
std::string FormatLocalTime(const std::string& pattern, std::time_t when);

}  // namespace lum
