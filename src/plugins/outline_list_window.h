#pragma once
// The list window of an outliner library: a small tool window, owned by the host view,
// that lists the entries in the order found and sends the host a CGotoLineEvent with an
// entry's line when the entry is pressed or activated. Compiled into each library; every
// library therefore keeps its own "last window".

#include <QRect>
#include <QString>
#include <vector>

#include "plugins/outliner.h"

class QWidget;

namespace lum::outliner {

struct ListWindowSpec {
    QString caption;
    QRect geometry;           // on the screen
    const char* emptyTitle;   // title of the "Nothing found!" message box
};

// Closes this library's list window from an earlier call, if it is still open.
void CloseLastListWindow();

// Shows entries in a new list window owned by host and remembers it as this library's
// last window. With no entries it tells the user so and returns nullptr.
QWidget* ShowListWindow(QWidget* host, const ListWindowSpec& spec, const std::vector<OutlineEntry>& entries);

// The text of an entry as the list shows it. The document's bytes are ANSI text.
QString EntryDisplayText(const std::string& entry);

// The screen rectangle of the area that holds the host's document windows: the nearest
// enclosing MDI area, else the host's top-level window, else the host itself.
QRect DocumentAreaOnScreen(QWidget* host);
// The rectangle of the host itself on the screen.
QRect WidgetOnScreen(QWidget* widget);
// The available rectangle of the screen the host is on.
QRect ScreenOf(QWidget* host);

}  // namespace lum::outliner
