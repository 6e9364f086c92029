#pragma once
// What a view tells the other views of its document after one edit.

#include <cstdint>

#include "text/text_pos.h"

namespace lum {

struct CEditHint {
    TextPos m_pos = 0;
    // Characters inserted at m_pos when positive, deleted from m_pos when negative (the
    // range [m_pos, m_pos - m_delta) is gone), 0 when characters were replaced in place.
    std::int32_t m_delta = 0;
    // Bytes from m_pos on (after the insertion or deletion) that were replaced in place.
    // With m_delta 0, 0 means the extent is not known: anything from m_pos on may differ;
    // kReplacedToEnd says the same for any edit.
    std::int32_t m_replaced = 0;
    // For an indentation or its undoing: the number of lines, from the line holding m_pos
    // on, that each gained or may have lost one leading character; 0 for any other edit.
    std::int32_t m_indentLines = 0;

    static constexpr std::int32_t kReplacedToEnd = INT32_MAX;

    // True when nothing says exactly which bytes changed.
    bool ExtentUnknown() const {
        return m_indentLines > 0 || m_replaced == kReplacedToEnd || (m_delta == 0 && m_replaced == 0);
    }
};

}  // namespace lum
