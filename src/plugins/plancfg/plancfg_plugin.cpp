// The INI-file outliner library: lists the section headers of an INI file in a narrow
// window beside the left edge of the view, or its right edge, or over its lower right.

#include <QFile>
#include <QWidget>

#include "plugins/outline_list_window.h"
#include "plugins/outliner_plugin.h"
#include "plugins/plancfg/plancfg_scan.h"

namespace lum::outliner {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 300;

// Level with the view's top, to the left of it when there is room.
QRect PlancfgGeometry(QWidget* host) {
    return PlaceBesideView(WidgetOnScreen(host), ScreenOf(host), QSize(kWidth, kHeight), Side::Left);
}

ListWindowLook PlancfgLook(QWidget* host, const char* path) {
    return {QFile::decodeName(path), PlancfgGeometry(host), kPlancfgTitle};
}

}  // namespace
}  // namespace lum::outliner

extern "C" QWidget* OUTLINE(QWidget* host, const char* path, const char* text, std::size_t length) {
    using namespace lum::outliner;
    return Outline(host, path, OutlineText(text, length), &PlancfgLook, &ScanSectionHeaders);
}
