#pragma once
// The list window of an outliner library: a small tool window, owned by the host view,
// that lists the entries in the order found and sends the host a CGotoLineEvent with an
// entry's line when the entry is pressed or activated. Compiled into each library; every
// library therefore keeps its own "last window".
//
// The scan runs on a worker thread over a copy of the text, so the program stays
// responsive on a text of hundreds of megabytes; the wait cursor shows meanwhile and the
// window appears, filled in one step from a model, when the scan is done. A window closed
// (or whose view goes) during the scan stops it within a few thousand lines.

#include <QRect>
#include <QString>
#include <string_view>
#include <vector>

#include "plugins/outliner.h"
#include "plugins/scan_stop.h"

class QWidget;

namespace lum::outliner {

struct ListWindowLook {
    QString caption;
    QRect geometry;          // on the screen
    const char* emptyTitle;  // title of the "Nothing found!" message box
};

using LookFunction = ListWindowLook (*)(QWidget* host, const char* path);
using ScanFunction = std::vector<OutlineEntry> (*)(std::string_view text, ScanStop* stop);

// What OUTLINE does in every library: closes this library's list window from an earlier
// call and returns a new list window owned by host, placed and captioned by look, which
// becomes the library's last window. It shows itself with the entries once the scan is
// done; with no entries it tells the user so and deletes itself instead.
QWidget* Outline(QWidget* host, const char* path, std::string_view text, LookFunction look, ScanFunction scan);

// The model role that gives an entry's line.
inline constexpr int kLineRole = Qt::UserRole;

// The text of an entry as the list shows it: UTF-8 when its bytes are valid UTF-8 (as in a
// UTF-8 document), else ANSI text, byte by byte.
QString EntryDisplayText(const std::string& entry);

// Where a list window of size goes for a view at view on the screen: beside the view,
// level with its top, on the preferred side when the screen has room there, else on the
// other; where neither side has room, over the view's lower right, at most half its width
// and two thirds of its height. The view's left half and top third stay in sight, so the
// line a jump puts at the top and the caret at its start are never hidden; the menus
// above the view are never covered either. Always within the screen.
enum class Side { Left, Right };
QRect PlaceBesideView(const QRect& view, const QRect& screen, QSize size, Side preferred);

// The rectangle of the host itself on the screen.
QRect WidgetOnScreen(QWidget* widget);
// The available rectangle of the screen the host is on.
QRect ScreenOf(QWidget* host);

}  // namespace lum::outliner
