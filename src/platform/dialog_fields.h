#pragma once
// What the program's small dialogs share: the OK and Cancel buttons, and the check of a number
// field that reports a bad entry and keeps the dialog open.

#include <optional>

class QDialog;
class QDialogButtonBox;
class QLineEdit;

namespace lum {

// OK (the default button, accepting) and Cancel (rejecting) for dialog.
QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);

// The integer in field when it lies in min..max. Otherwise the problem is reported, the
// field gets the focus with its text selected, and the result is nothing.
std::optional<long> CheckIntegerField(QLineEdit& field, long min, long max);

}  // namespace lum
