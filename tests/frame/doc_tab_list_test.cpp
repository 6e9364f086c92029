/*
 * Checks the list behind the tab bar by itself, with bare documents and no widgets. The list keeps
 * its tabs sorted by text without regard to case, and remembers the selected document and the one
 * selected before it. Adding, selecting, renaming and removing must keep both attached to
 * documents and not to positions, since tabs move. The results of Select and Remove tell whether
 * the selection went to another document.
 */
#include <gtest/gtest.h>

#include "frame/doc_tab_list.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

std::vector<std::string> Texts(const DocTabList& tabs) {
    std::vector<std::string> texts;
    for (const DocTab& tab : tabs.Tabs())
        texts.push_back(tab.text);
    return texts;
}

TEST(DocTabList, TabsSortWithoutCaseAndTheNewOneIsSelected) {
    // The documents serve only as identities. They are declared before the list that points to
    // them, so they are destroyed after it.
    CLumDoc zed, alpha, beta;
    DocTabList tabs;
    EXPECT_TRUE(tabs.Add("ZED.C", &zed));
    EXPECT_TRUE(tabs.Add("alpha.c", &alpha));
    EXPECT_EQ(tabs.SelectedDocument(), &alpha);
    EXPECT_EQ(tabs.PreviousDocument(), &zed);
    EXPECT_TRUE(tabs.Add("Beta.c", &beta));
    // Sorted by character code, the capitals would come first: "Beta.c", "ZED.C", "alpha.c".
    EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"alpha.c", "Beta.c", "ZED.C"}));
    EXPECT_EQ(tabs.Selected(), 1u);
    // The document decides and not the text: a new name for a known document is refused.
    EXPECT_FALSE(tabs.Add("other", &zed)) << "one tab per document";
    EXPECT_EQ(tabs.Tabs().size(), 3u);
}

TEST(DocTabList, TwoUntitledDocumentsKeepTheirOwnTabs) {
    CLumDoc first, second;
    DocTabList tabs;
    tabs.Add("Untitled", &first);
    tabs.Add("Untitled", &second);
    ASSERT_EQ(tabs.Tabs().size(), 2u);
    EXPECT_EQ(tabs.SelectedDocument(), &second);
    // Tabs with equal texts stay in the order they were added, so only the document tells them
    // apart.
    EXPECT_EQ(*tabs.IndexOf(&first), 0u);
    EXPECT_EQ(*tabs.IndexOf(&second), 1u);
}

TEST(DocTabList, RenameTakesTheFileNameAndMovesTheTab) {
    CLumDoc untitled, middle;
    DocTabList tabs;
    tabs.Add("Untitled", &untitled);
    tabs.Add("m.c", &middle);
    // Only the part after the last slash becomes the text. NEW.TXT sorts behind m.c because case
    // is ignored.
    tabs.Rename(&untitled, "/x/y/NEW.TXT");
    EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"m.c", "NEW.TXT"}));
    EXPECT_EQ(tabs.SelectedDocument(), &untitled);
    EXPECT_EQ(TabText("plain"), "plain");
    // With nothing after the last slash the text is empty.
    EXPECT_EQ(TabText("/dir/"), "");
}

TEST(DocTabList, ClosingTheSelectedDocumentGoesBackToThePreviousOne) {
    CLumDoc a, b, c;
    DocTabList tabs;
    tabs.Add("a", &a);
    tabs.Add("b", &b);
    tabs.Add("c", &c);
    // c was selected when it was added last, so choosing a makes c the previous one.
    EXPECT_TRUE(tabs.Select(&a));
    EXPECT_FALSE(tabs.Select(&a)) << "already selected";
    EXPECT_EQ(tabs.PreviousDocument(), &c);
    EXPECT_TRUE(tabs.Remove(&a));
    EXPECT_EQ(tabs.SelectedDocument(), &c);

    // Closing another document leaves the selection where the user works.
    EXPECT_FALSE(tabs.Remove(&b));
    EXPECT_EQ(tabs.SelectedDocument(), &c);
    EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"c"}));

    // The previous document closed before: nothing to go back to.
    EXPECT_FALSE(tabs.Remove(&c));
    EXPECT_FALSE(tabs.Selected().has_value());
    EXPECT_EQ(tabs.PreviousDocument(), nullptr);
}

// Closing a document whose tab is not the selected one, while another is remembered as
// the previous one, leaves both the selection and that memory alone.
TEST(DocTabList, ClosingAnotherDocumentKeepsTheSelectionWhereItIs) {
    CLumDoc a, b, c;
    DocTabList tabs;
    tabs.Add("a", &a);
    tabs.Add("b", &b);
    tabs.Add("c", &c);
    ASSERT_TRUE(tabs.Select(&a));
    ASSERT_EQ(tabs.PreviousDocument(), &c);
    // b lies between the two tabs that matter, so removing it moves c from index 2 to 1. Selection
    // and memory must still mean the same documents.
    EXPECT_FALSE(tabs.Remove(&b));
    EXPECT_EQ(tabs.SelectedDocument(), &a);
    EXPECT_EQ(tabs.PreviousDocument(), &c);
    EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(tabs.Remove(&a)) << "the selected one still goes back";
    EXPECT_EQ(tabs.SelectedDocument(), &c);
}

TEST(DocTabList, JumpsStopAtTheEnds) {
    CLumDoc a, b, c;
    DocTabList tabs;
    for (TabJump which : {TabJump::kFirst, TabJump::kPrevious, TabJump::kNext, TabJump::kLast})
        EXPECT_EQ(tabs.JumpTarget(which), nullptr) << "no tabs";
    tabs.Add("a", &a);
    tabs.Add("b", &b);
    tabs.Add("c", &c);
    struct Case {
        CLumDoc* selected;
        TabJump which;
        CLumDoc* target;
    };
    // From the middle each jump has a different tab to reach; at the ends, previous and next give
    // the selected document itself instead of wrapping round or giving null.
    const Case cases[] = {
        {&b, TabJump::kFirst, &a}, {&b, TabJump::kPrevious, &a}, {&b, TabJump::kNext, &c},
        {&b, TabJump::kLast, &c},  {&a, TabJump::kPrevious, &a}, {&c, TabJump::kNext, &c},
    };
    for (const Case& test : cases) {
        // The result is ignored, because it is false when the wanted tab is already selected, as
        // in the cases that repeat b.
        tabs.Select(test.selected);
        EXPECT_EQ(tabs.JumpTarget(test.which), test.target) << static_cast<int>(test.which);
    }
}

}  // namespace
}  // namespace lum
