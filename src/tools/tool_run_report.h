#pragma once
// The lines the output window adds around a tool's own output: the command line as it was
// started, and how the run ended, with its time.

#include <string>
#include <vector>

namespace lum {

struct ToolEnd {
    enum class How {
        Exited,      // code is the exit status
        Signalled,   // code is the signal that ended it
        Stopped,     // Stop ended it; code is the signal that did
        NotStarted,  // reason says why, in the system's words
    };
    How how = How::Exited;
    int code = 0;
    std::string reason;
    double seconds = 0;
};

// The words as a shell would read them back: a word with blanks, quotes or other
// characters a shell treats specially stands in single quotes.
std::string ShownCommandLine(const std::vector<std::string>& words);

// "0.04 s", "12.3 s", "2 min 05 s", "1 h 02 min".
std::string ElapsedText(double seconds);

// "Finished with exit status 2 after 0.42 s", "Ended by signal 9 (Killed) after 2.00 s",
// "Stopped by signal 15 (Terminated) after 3.1 s", "Cannot start make: No such file or
// directory". program names what was to be started.
std::string ToolEndText(const ToolEnd& end, const std::string& program);

}  // namespace lum
