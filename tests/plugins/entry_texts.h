#pragma once
// The texts of outline entries, for comparing a scan with the list it should give.

#include <string>
#include <vector>

#include "plugins/outliner.h"

namespace lum::outliner::test {

inline std::vector<std::string> Texts(const std::vector<OutlineEntry>& entries) {
    std::vector<std::string> texts;
    for (const OutlineEntry& e : entries)
        texts.push_back(e.text);
    return texts;
}

}  // namespace lum::outliner::test
