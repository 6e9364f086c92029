#pragma once
// What every window that names a document (its tab, the Window menu, the file-open
// window) shows behind the name while the document holds changes not saved.

#include <string>
#include <string_view>

namespace lum {

inline constexpr std::string_view kModifiedMark = " *";

inline std::string WithModifiedMark(std::string name, bool modified) {
    if (modified)
        name += kModifiedMark;
    return name;
}

}  // namespace lum
