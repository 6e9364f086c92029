#pragma once
// The changes another program makes to a file under the program's feet, each made by a
// shell as another process: the ways of changing a file that an editor must not miss.

#include <string>

namespace lum::test {

enum class OutsideChange {
    // Written in place with as many bytes, its time set back into the same second.
    RewriteInTheSameSecond,
    // Written in place.
    Rewrite,
    // A new file renamed over it, given the old one's times first (touch -r, mv).
    ReplaceKeepingTheTime,
    Delete,
};

struct OutsideChangeCase {
    const char* name;
    OutsideChange change;
};

inline constexpr OutsideChangeCase kOutsideChanges[] = {
    {"rewritten_in_the_same_second", OutsideChange::RewriteInTheSameSecond},
    {"rewritten", OutsideChange::Rewrite},
    {"replaced_by_rename_keeping_its_time", OutsideChange::ReplaceKeepingTheTime},
    {"deleted", OutsideChange::Delete},
};

// Makes bytes the content of path the given way (nothing, for Delete); false with a
// test failure when the shell failed.
bool ChangeFromOutside(OutsideChange change, const std::string& path, const std::string& bytes);

}  // namespace lum::test
