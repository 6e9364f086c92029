/*
 * Builds the combo box for the syntax and the row that holds it, and reads the user's pick back.
 * The list index doubles as the RegexSyntax value, so the names must stay in the enum's order.
 */
#include "search/regex_syntax_box.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace lum {
namespace {

constexpr const char* kSyntaxName = "Regular expression syntax";
constexpr const char* kSyntaxLabel = "S&yntax:";

}  // namespace

QComboBox* MakeRegexSyntaxBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("regexSyntax"));
    box->setAccessibleName(QString::fromLatin1(kSyntaxName));
    box->setToolTip(QString::fromLatin1(kSyntaxName));
    for (const char* name : kRegexSyntaxNames)
        box->addItem(QString::fromLatin1(name));
    box->setCurrentIndex(static_cast<int>(RememberedRegexSyntax()));
    return box;
}

QHBoxLayout* MakeRegexRow(QAbstractButton* regexBox, QComboBox* syntax) {
    auto* label = new QLabel(QString::fromLatin1(kSyntaxLabel));
    label->setBuddy(syntax);
    auto enable = [label, syntax](bool on) {
        label->setEnabled(on);
        syntax->setEnabled(on);
    };
    // toggled reports changes only, so the starting state is applied by hand.
    enable(regexBox->isChecked());
    // With syntax as the context object, the connection ends when the combo box is destroyed.
    QObject::connect(regexBox, &QAbstractButton::toggled, syntax, enable);
    auto* row = new QHBoxLayout;
    row->addWidget(regexBox);
    row->addSpacing(12);
    row->addWidget(label);
    row->addWidget(syntax);
    row->addStretch();
    return row;
}

// Every index but Perl's, including the -1 of a box with nothing selected, reads as Classic.
RegexSyntax ChosenRegexSyntax(const QComboBox& box) {
    return box.currentIndex() == static_cast<int>(RegexSyntax::Perl) ? RegexSyntax::Perl : RegexSyntax::Classic;
}

}  // namespace lum
