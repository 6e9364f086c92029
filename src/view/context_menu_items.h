#pragma once
// The two menus of the right button in the editing view, as tables: the commands that fit
// a selection, and their fewer counterparts without one.

#include <span>

namespace lum {

struct ContextMenuItem {
    int id;  // 0 for a separator
    const char* text;
};

std::span<const ContextMenuItem> ContextMenuItems(bool withSelection);

}  // namespace lum
