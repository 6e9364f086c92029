#pragma once
// The choice of syntax beside a dialog's "Regular expression" box: "Classic" and "Perl",
// starting with the one last used, labelled "S&yntax:", and open only while the box is
// ticked.

#include "search/regex_syntax.h"

class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QWidget;

namespace lum {

// The choice (named "regexSyntax"), and the row of the box, the label and the choice.
QComboBox* MakeRegexSyntaxBox(QWidget* parent = nullptr);
QHBoxLayout* MakeRegexRow(QAbstractButton* regexBox, QComboBox* syntax);
RegexSyntax ChosenRegexSyntax(const QComboBox& box);

}  // namespace lum
