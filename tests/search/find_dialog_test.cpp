// The Find and Replace dialogs on their own: the choice of syntax beside "Regular
// expression", what it gives the search, and how it is remembered.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "search/find_dialog.h"
#include "settings/options.h"

namespace lum {
namespace {

// The remembered syntax lives in the global g_options, which outlives each test. It is set to 0,
// the entry "Classic", both before and after, so neither an earlier test's choice nor this one's
// can decide what a new dialog shows.
class FindDialogTest : public ::testing::Test {
protected:
    FindDialogTest() { g_options.m_regexSyntax = 0; }
    ~FindDialogTest() override { g_options.m_regexSyntax = 0; }

    template <class Widget>
    static Widget* Child(CFindDialog& dialog, const char* name) {
        // The search goes by object name and widget type together, so renaming a widget in the
        // dialog makes this null. The check only records a failure and the test runs on.
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(FindDialogTest, TheSyntaxIsOfferedBesideRegularExpressionOnBothForms) {
    for (bool replace : {false, true}) {
        CFindDialog dialog(replace, CodePage::Utf8);
        auto* syntax = Child<QComboBox>(dialog, "regexSyntax");
        ASSERT_NE(syntax, nullptr);
        EXPECT_EQ(syntax->count(), 2);
        EXPECT_EQ(syntax->itemText(0), "Classic");
        EXPECT_EQ(syntax->itemText(1), "Perl");
        EXPECT_EQ(syntax->currentText(), "Classic");
        EXPECT_FALSE(syntax->isEnabled());
        Child<QCheckBox>(dialog, "regex")->click();
        EXPECT_TRUE(syntax->isEnabled());
        syntax->setCurrentText(QStringLiteral("Perl"));
        const SearchOptions options = dialog.Options();
        EXPECT_TRUE(options.IsPerl()) << replace;
        EXPECT_EQ(options.Flags() & kSearchPerl, static_cast<unsigned>(kSearchPerl)) << "the search box keeps it";
        Child<QCheckBox>(dialog, "regex")->click();
        // Perl was chosen above and no other entry since, so the false answer has to come from the
        // unticked box.
        EXPECT_FALSE(dialog.Options().IsPerl()) << "no regular expression, no syntax";
        EXPECT_FALSE(syntax->isEnabled());
    }
}

TEST_F(FindDialogTest, ASearchWithARegularExpressionKeepsItsSyntaxForTheNextDialog) {
    {
        CFindDialog dialog(false, CodePage::Utf8);
        Child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("lua(H|V)_\\w+"));
        Child<QComboBox>(dialog, "regexSyntax")->setCurrentText(QStringLiteral("Perl"));
        // Pressed twice with the same pattern and syntax: with the box off the option stays 0,
        // with it on it becomes 1, the index of "Perl".
        dialog.PressFindNext();
        EXPECT_EQ(g_options.m_regexSyntax, 0) << "the box was not ticked: nothing to keep";
        Child<QCheckBox>(dialog, "regex")->click();
        dialog.PressFindNext();
        EXPECT_EQ(g_options.m_regexSyntax, 1);
    }
    // The first dialog is already destroyed, and this one is the other form, so the choice can
    // only have come through g_options.
    CFindDialog next(true, CodePage::Utf8);
    EXPECT_EQ(Child<QComboBox>(next, "regexSyntax")->currentText(), "Perl");
}

}  // namespace
}  // namespace lum
