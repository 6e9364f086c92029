#include "settings/extension_filters.h"

#include <string_view>

#include "settings/profile.h"

namespace lum {
namespace {

struct BuiltInFilter {
    const char* description;
    const char* mask;
};

// The first filter is the one the open dialog starts with: sources and headers together,
// so that a header is not hidden from whoever opens a file of a C tree.
constexpr BuiltInFilter kBuiltInFilters[] = {
    {"C/C++ Sources and Headers", "*.c;*.cpp;*.h"},
    {"C/C++ Source", "*.c;*.cpp"},
    {"Headers", "*.h"},
    {"Resource Scripts", "*.rc;*.dlg"},
    {"Module Definitions", "*.def"},
    {"Make Files", "*.mak"},
    {"Ini Files", "*.ini"},
    {"Text files", "*.txt;*.doc"},
    {"All Files", "*.*"},
};

constexpr const char* kSection = "Extensions";

// The part of value that fits in room bytes of the block (its own terminating zero
// excluded). A value that fits is kept whole. A longer one loses its last patterns: it is
// cut just before a ";" of the mask, so that no pattern is kept half and turned into a
// different one. When not even the description and one whole pattern fit, nothing is kept.
std::string_view FitIntoBlock(std::string_view value, std::size_t room) {
    if (value.size() <= room)
        return value;
    std::size_t descriptionEnd = value.find(';');
    std::size_t cut = value.rfind(';', room);
    if (descriptionEnd == std::string_view::npos || cut == std::string_view::npos || cut <= descriptionEnd)
        return {};
    return value.substr(0, cut);
}

}  // namespace

std::vector<FileFilter> BuiltInFileFilters() {
    std::vector<FileFilter> filters;
    for (const BuiltInFilter& filter : kBuiltInFilters)
        filters.push_back({filter.description, filter.mask});
    return filters;
}

int LoadExtensionFilters(const Profile& profile, std::vector<FileFilter>& filters) {
    filters.clear();
    if (!profile.GetString(kSection, "1").empty()) {
        // used: bytes of the block taken so far, each entry as "description\0mask\0". The
        // character budget falls by the same amount, so entries are taken while fewer than
        // kFilterBudget bytes are used; the last one taken may pass the budget, and only a
        // value longer than the room left after them has to be fitted into the block.
        int used = 0;
        for (int n = 1; used < kFilterBudget; ++n) {
            std::string value = profile.GetString(kSection, std::to_string(n));
            if (value.empty())
                break;
            // Leave room for the value's terminating zero and the list's extra zero.
            std::size_t room = static_cast<std::size_t>(kFilterBufferSize - used - 2);
            std::string_view kept = FitIntoBlock(value, room);
            std::size_t semicolon = kept.find(';');
            // An entry without ";" ends the list; the entries before it stay.
            if (semicolon == std::string_view::npos)
                break;
            filters.push_back({std::string(kept.substr(0, semicolon)), std::string(kept.substr(semicolon + 1))});
            used += static_cast<int>(kept.size()) + 1;
        }
    }
    if (filters.empty()) {
        filters = BuiltInFileFilters();
        return 0;
    }
    return static_cast<int>(filters.size());
}

}  // namespace lum
