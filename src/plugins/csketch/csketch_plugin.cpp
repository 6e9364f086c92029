// The C/C++ outliner library: lists the function definitions of a source in a window
// above or below the editor's document area, on the side with more room.

#include <QFile>
#include <QWidget>
#include <algorithm>

#include "plugins/csketch/csketch_scan.h"
#include "plugins/outline_list_window.h"
#include "plugins/outliner_plugin.h"

namespace lum::outliner {
namespace {

constexpr int kMinimumHeight = 200;

// As wide as the document area, from the top of the screen to just above the area, or
// from just below it to the bottom of the screen, whichever is taller.
QRect CsketchGeometry(QWidget* host) {
    const QRect area = DocumentAreaOnScreen(host);
    const QRect screen = ScreenOf(host);
    const int roomAbove = area.top() - screen.top();
    const int roomBelow = screen.bottom() - area.bottom();
    QRect placed;
    if (roomAbove > roomBelow)
        placed = QRect(area.left(), screen.top(), area.width(), roomAbove - 1);
    else
        placed = QRect(area.left(), area.bottom() + 2, area.width(), roomBelow - 1);
    placed.setHeight(std::max(placed.height(), kMinimumHeight));
    return placed;
}

ListWindowLook CsketchLook(QWidget* host, const char* path) {
    const std::string caption = CsketchCaption(path);
    return {QFile::decodeName(QByteArray(caption.data(), static_cast<qsizetype>(caption.size()))),
            CsketchGeometry(host), kCsketchTitle};
}

}  // namespace
}  // namespace lum::outliner

extern "C" QWidget* OUTLINE(QWidget* host, const char* path, const char* text, std::size_t length) {
    using namespace lum::outliner;
    return Outline(host, path, OutlineText(text, length), &CsketchLook, &ScanFunctionDefinitions);
}
