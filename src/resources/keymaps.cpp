#include "resources/keymaps.h"

#include <array>

#include "resources/command_ids.h"

namespace lum {
namespace {

using namespace cmd;

struct KeymapRow {
    KeymapKind kind;
    std::string_view name;
};

constexpr KeymapRow kKeymaps[] = {
    {KeymapKind::Classic, "Classic"},
    {KeymapKind::Common, "Common"},
};

constexpr std::array<KeymapKind, 2> kKinds = {KeymapKind::Classic, KeymapKind::Common};

// The keys Kate, gedit and VS Code agree on, and what Qt gives these commands as standard
// keys on this desktop. The Classic keys they take are given to other keys here, so that
// no command is lost: select all moves from Ctrl+F to Ctrl+A, redo from Ctrl+A to Ctrl+Y,
// delete line from Ctrl+Y to Ctrl+Shift+K, the outline from Ctrl+W to Ctrl+Shift+O.
// clang-format off
constexpr CommandKeys kCommonKeys[] = {
    {kFind,             "Ctrl+F, Alt+F3"},
    {kSelectAll,        "Ctrl+A"},
    {kRedo,             "Ctrl+Y, Ctrl+Shift+Z, Shift+Backspace"},
    {kGotoLine,         "Ctrl+G"},
    {kFileClose,        "Ctrl+W, Ctrl+F4"},
    {kDeleteLine,       "Ctrl+Shift+K"},
    {kDuplicateLine,    "Ctrl+D"},
    {kTabNext,          "Ctrl+Tab"},
    {kTabPrevious,      "Ctrl+Shift+Tab"},
    {kOutline,          "Ctrl+Shift+O"},
    {kFileSaveAs,       "Ctrl+Shift+S"},
    {kToggleComment,    "Ctrl+/"},
};
// clang-format on

}  // namespace

std::string_view KeymapName(KeymapKind kind) {
    for (const KeymapRow& row : kKeymaps)
        if (row.kind == kind)
            return row.name;
    return {};
}

std::span<const KeymapKind> Keymaps() { return kKinds; }

std::span<const CommandKeys> ChangedKeys(KeymapKind kind) {
    if (kind == KeymapKind::Common)
        return kCommonKeys;
    return {};
}

}  // namespace lum
