/*
 * Words a tool run for the reader: its command line, how long it took and how it ended. The
 * functions keep no state and work from their arguments alone; ToolEndText builds on ElapsedText
 * and SignalText.
 */
#include "tools/tool_run_report.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lum {
namespace {

bool NeedsQuotes(const std::string& word) {
    // Without quotes an empty argument would vanish from the shown line.
    if (word.empty())
        return true;
    for (char c : word) {
        // Anything outside this list gets quotes, including blanks, '*', '$' and the bytes of
        // non-ASCII letters.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("-_./=:,+@%", c) != nullptr;
        if (!plain)
            return true;
    }
    return false;
}

std::string SignalText(int signal) {
    const char* name = ::strsignal(signal);
    return "signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : std::string());
}

}  // namespace

std::string ShownCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        if (!NeedsQuotes(word)) {
            line += word;
            continue;
        }
        line += '\'';
        // A single quote cannot stand inside single quotes, so they are closed, an escaped quote
        // is added and they are opened again: it's becomes 'it'\''s'.
        for (char c : word)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

std::string ElapsedText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    char text[64];
    // The unit is chosen before rounding, so 59.97 still shows as "60.0 s".
    if (seconds < 10) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);  // a build that is up to date takes a moment
    } else if (seconds < 60) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else if (seconds < 3600) {
        // Fractions are cut off: 125.9 gives "2 min 05 s".
        const long whole = static_cast<long>(seconds);
        std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    } else {
        // Seconds are dropped here: 3725 is 62 whole minutes, shown as "1 h 02 min".
        const long minutes = static_cast<long>(seconds / 60);
        std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
    }
    return text;
}

// end.code is an exit status for Exited but a signal number for Signalled and Stopped. A tool that
// did not start gets the reason instead of a time.
std::string ToolEndText(const ToolEnd& end, const std::string& program) {
    const std::string after = " after " + ElapsedText(end.seconds);
    switch (end.how) {
    case ToolEnd::How::Exited: return "Finished with exit status " + std::to_string(end.code) + after;
    case ToolEnd::How::Signalled: return "Ended by " + SignalText(end.code) + after;
    case ToolEnd::How::Stopped: return "Stopped by " + SignalText(end.code) + after;
    case ToolEnd::How::NotStarted: break;
    }
    return "Cannot start " + (program.empty() ? std::string("the tool") : program) + ": " + end.reason;
}

}  // namespace lum
