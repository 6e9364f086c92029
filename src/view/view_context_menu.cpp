// The menu of the right button: the clipboard and conversion commands that fit the
// selection, or their fewer counterparts without one. A chosen item goes to the view
// like the key or menu command would, and on to the router when it is not the view's.

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <span>

#include "resources/command_ids.h"
#include "view/lum_view.h"

namespace lum {
namespace {

using namespace cmd;

struct MenuItem {
    int id;            // 0 for a separator
    const char* text;
};

constexpr MenuItem kWithoutSelection[] = {
    {kHelp, "Help"},           {kPaste, "Paste"},         {kInsertFile, "Insert file"},
    {kSelectAll, "Select all"}, {0, nullptr},             {kUppercase, "Uppercase"},
    {kLowercase, "Lowercase"},  {0, nullptr},             {kProperties, "Properties..."},
};

constexpr MenuItem kWithSelection[] = {
    {kHelp, "Help"},
    {kCut, "Cut"},
    {kCopy, "Copy"},
    {kPaste, "Paste"},
    {kAppendToClipboard, "Append"},
    {kSelectAll, "Select all"},
    {0, nullptr},
    {kUppercase, "Uppercase"},
    {kLowercase, "Lowercase"},
    {kToDecimal, "Convert to decimal"},
    {kToHexadecimal, "Convert to hex"},
    {kToOctal, "Convert to octal"},
    {0, nullptr},
    {kProperties, "Properties..."},
};

}  // namespace

void CLumView::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->globalPos());
    event->accept();
}

void CLumView::OnContextMenuKey() {
    const QPoint caret(std::clamp(m_caretX, 0, viewport()->width() - 1),
                       std::clamp(m_caretY + m_lineHeight, 0, viewport()->height() - 1));
    ShowContextMenu(viewport()->mapToGlobal(caret));
}

void CLumView::ShowContextMenu(QPoint globalCentre) {
    QMenu menu(this);
    menu.setObjectName("viewContextMenu");
    const std::span<const MenuItem> items = HasSelection() ? std::span<const MenuItem>(kWithSelection)
                                                           : std::span<const MenuItem>(kWithoutSelection);
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        // Every item is offered; a command that cannot run now does nothing when chosen.
        const int id = item.id;
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        connect(action, &QAction::triggered, this, [this, id] {
            CaretWatch watch(*this);
            RouteCommand(id);
        });
    }
    // The caret stays where it is; the menu opens centred on the point.
    QPoint at = globalCentre;
    at.rx() -= menu.sizeHint().width() / 2;
    menu.exec(at);
}

}  // namespace lum
