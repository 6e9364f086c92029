// The menu of the right button: the clipboard and conversion commands that fit the
// selection, or their fewer counterparts without one. A chosen item goes to the view
// like the key or menu command would, and on to the router when it is not the view's.

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <span>

#include "resources/command_ids.h"
#include "view/context_menu_items.h"
#include "view/lum_view.h"

namespace lum {
namespace {

using namespace cmd;

constexpr ContextMenuItem kWithoutSelection[] = {
    {kHelp, "&Help"},
    {kPaste, "&Paste"},
    {kInsertFile, "&Insert file"},
    {kSelectAll, "Select &all"},
    {0, nullptr},
    {kUppercase, "&Uppercase"},
    {kLowercase, "&Lowercase"},
    {0, nullptr},
    {kProperties, "P&roperties..."},
    {0, nullptr},
    {kGotoDefinition, "&Go to definition"},
    {kFindReferences, "Find re&ferences"},
    {kRenameSymbol, "Rena&me symbol..."},
};

constexpr ContextMenuItem kWithSelection[] = {
    {kHelp, "&Help"},
    {kCut, "Cu&t"},
    {kCopy, "&Copy"},
    {kPaste, "&Paste"},
    {kAppendToClipboard, "Appe&nd"},
    {kSelectAll, "Select &all"},
    {0, nullptr},
    {kUppercase, "&Uppercase"},
    {kLowercase, "&Lowercase"},
    {kToDecimal, "Convert to &decimal"},
    {kToHexadecimal, "Convert to he&x"},
    {kToOctal, "Convert to &octal"},
    {0, nullptr},
    {kProperties, "P&roperties..."},
    {0, nullptr},
    {kGotoDefinition, "&Go to definition"},
    {kFindReferences, "Find re&ferences"},
    {kRenameSymbol, "Rena&me symbol..."},
};

}  // namespace

std::span<const ContextMenuItem> ContextMenuItems(bool withSelection) {
    if (withSelection)
        return kWithSelection;
    return kWithoutSelection;
}

void CLumView::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->globalPos());
    event->accept();
}

void CLumView::OnContextMenuKey() {
    const QPoint caret(std::clamp(m_caretX, 0, viewport()->width() - 1),
                       std::clamp(m_caretY + LineHeight(), 0, viewport()->height() - 1));
    ShowContextMenu(viewport()->mapToGlobal(caret));
}

void CLumView::ShowContextMenu(QPoint globalCentre) {
    QMenu menu(this);
    menu.setObjectName("viewContextMenu");
    for (const ContextMenuItem& item : ContextMenuItems(HasSelection())) {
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
