#pragma once
// The choice of syntax beside a dialog's "Regular expression" box: "Classic" and "Perl",
// starting with the one last used.

#include "search/regex_syntax.h"

class QComboBox;
class QWidget;

namespace lum {

// Named "regexSyntax".
QComboBox* MakeRegexSyntaxBox(QWidget* parent = nullptr);
RegexSyntax ChosenRegexSyntax(const QComboBox& box);

}  // namespace lum
