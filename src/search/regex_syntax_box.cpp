#include "search/regex_syntax_box.h"

#include <QComboBox>

namespace lum {
namespace {

constexpr const char* kSyntaxName = "Regular expression syntax";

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

RegexSyntax ChosenRegexSyntax(const QComboBox& box) {
    return box.currentIndex() == static_cast<int>(RegexSyntax::Perl) ? RegexSyntax::Perl : RegexSyntax::Classic;
}

}  // namespace lum
