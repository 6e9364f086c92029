#pragma once
// The go-to-line request an outline window sends to the view it belongs to: an event of
// type 1123 (the value of the original window message) carrying the 1-based line. The
// outliner plug-ins include this header and link against Qt, never against the program.

#include <QEvent>

#include "plugins/outliner.h"

namespace lum {

class CGotoLineEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(outliner::kWmGotoLine);

    explicit CGotoLineEvent(long line) : QEvent(kType), m_line(line) {}
    long Line() const { return m_line; }

private:
    long m_line;
};

}  // namespace lum
