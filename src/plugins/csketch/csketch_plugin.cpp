// The C/C++ outliner library: lists the function definitions of a source in a window
// beside the view, or over its lower right where the screen has no room beside it.

#include <QFile>
#include <QWidget>
#include <algorithm>

#include "plugins/csketch/csketch_scan.h"
#include "plugins/outline_list_window.h"
#include "plugins/outliner_plugin.h"

namespace lum::outliner {
namespace {

constexpr int kMinimumHeight = 200;
constexpr int kMinimumWidth = 240;
constexpr int kMaximumWidth = 420;

// A third of the view's width, as tall as the view, to its right.
QRect CsketchGeometry(QWidget* host) {
    const QRect view = WidgetOnScreen(host);
    const QSize size(std::clamp(view.width() / 3, kMinimumWidth, kMaximumWidth),
                     std::max(view.height(), kMinimumHeight));
    return PlaceBesideView(view, ScreenOf(host), size, Side::Right);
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
