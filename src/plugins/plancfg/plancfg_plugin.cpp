// The INI-file outliner library: lists the section headers of an INI file in a narrow
// window beside the left edge of the view.

#include <QFile>
#include <QWidget>

#include "plugins/outline_list_window.h"
#include "plugins/outliner_plugin.h"
#include "plugins/plancfg/plancfg_scan.h"

namespace lum::outliner {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 300;

// Level with the view's top, to the left of it when there is room, else over its left edge.
QRect PlancfgGeometry(QWidget* host) {
    const QRect view = WidgetOnScreen(host);
    const int left = view.left() - kWidth;
    return QRect(left < 0 ? view.left() : left, view.top(), kWidth, kHeight);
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
