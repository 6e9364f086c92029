#pragma once
// Checks a person's way in by the keyboard: in a dialog every control can be reached with
// Alt and a letter (a button by its own text, a field through its label or its group), and
// no two controls shown at the same time share the letter; in a menu no two items share one.

#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace lum {

// One line per fault, naming the texts involved; empty when the keys are sound. Only the
// controls visible in the dialog now count, so a paged dialog is checked page by page.
std::vector<std::string> DialogAccessKeyFaults(const QWidget& dialog);
// The menu and its submenus, each on its own; disabled items may go without a letter.
std::vector<std::string> MenuAccessKeyFaults(const QMenu& menu);

}  // namespace lum
