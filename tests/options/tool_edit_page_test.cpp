// The Tools page: the list follows the table through edits, adds, deletes and moves;
// leaving the page saves the table and puts it on the menu, cancelling reads it back.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "options/tool_edit_page.h"
#include "resources/command_ids.h"
#include "tools/tools_menu.h"

namespace lum::test {
namespace {

// Drives the Tools page through its child widgets, which are found by object name, and compares
// the three places where a tool shows: the list, the edit fields and the table behind the menu. A
// test writes a [Tools] profile section, starts the application and activates the page, so the
// page works on the same table that Table() returns. Edits are checked in that table at once;
// OnKillActive is checked through the profile text and the menu action, OnCancel through the
// table. StartWithTools has to run before the other helpers, since it creates m_page.
class ToolEditPageTest : public AppTest {
protected:
    // The profile has to be written before Start, because the tools are expected in the table as
    // soon as the application runs.
    void StartWithTools(const std::string& tools) {
        WriteProfile("[Tools]\n" + tools);
        ASSERT_TRUE(Start({}));
        m_page = std::make_unique<CToolEdit>(*ToolsMenuOf(*app));
        m_page->OnSetActive();
    }
    // A missing widget is reported by its object name, so a renamed child in the page shows up
    // here under the name the test asked for.
    template <typename T>
    T* Child(const char* name) {
        T* child = m_page->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QStringList ListTexts() {
        auto* list = Child<QListWidget>("menuContents");
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    QString FieldText(const char* name) { return Child<QLineEdit>(name)->text(); }
    int SelectedRow() { return Child<QListWidget>("menuContents")->currentRow(); }
    bool Enabled(const char* button) { return Child<QPushButton>(button)->isEnabled(); }
    void Click(const char* button) { Child<QPushButton>(button)->click(); }
    ToolTable& Table() { return ToolsMenuOf(*app)->Table(); }

    std::unique_ptr<CToolEdit> m_page;
};

TEST_F(ToolEditPageTest, EditsGoIntoTheTableAndTheListFollows) {
    // The stored fields are menu text, command line, arguments, initial directory and the ask
    // flag, split by ';'. Tools1 thus starts with "-k" as its arguments and askForArguments off,
    // which the click below turns on.
    StartWithTools("Tools1=Make;make;-k;$FileDir$;0\nTools2=Lint;lint;;;1\n");
    EXPECT_EQ(ListTexts(), (QStringList{"Make", "Lint"}));
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(FieldText("commandLine"), "make");
    EXPECT_EQ(FieldText("initialDirectory"), "$FileDir$");
    EXPECT_FALSE(Enabled("moveUp"));
    EXPECT_TRUE(Enabled("moveDown"));

    QTest::keyClicks(Child<QLineEdit>("menuText"), "!");
    QTest::keyClicks(Child<QLineEdit>("arguments"), " -j");
    Child<QCheckBox>("askForArguments")->click();
    EXPECT_EQ(Table()[0].menuText, "Make!");
    EXPECT_EQ(Table()[0].arguments, "-k -j");
    EXPECT_TRUE(Table()[0].askForArguments);
    EXPECT_EQ(ListTexts(), (QStringList{"Make!", "Lint"}));
    QTest::keyClicks(Child<QLineEdit>("arguments"), ";");
    EXPECT_EQ(Table()[0].arguments, "-k -j") << "a ';' would split the stored value";

    // Make! goes from row 0 to row 1 and the selection goes with it. Row 1 is the last of two, so
    // moveDown goes grey and moveUp becomes available.
    Click("moveDown");
    EXPECT_EQ(ListTexts(), (QStringList{"Lint", "Make!"}));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(FieldText("commandLine"), "make") << "the fields keep showing the moved tool";
    EXPECT_TRUE(Enabled("moveUp"));
    EXPECT_FALSE(Enabled("moveDown"));
    Click("moveUp");
    EXPECT_EQ(Table()[0].commandLine, "make");
    EXPECT_EQ(SelectedRow(), 0);

    // Deleting closes the gap: Lint moves up from slot 1 to slot 0, slot 1 becomes empty, and the
    // fields turn to Lint, the tool now at the selected row.
    Click("delete");
    EXPECT_EQ(ListTexts(), QStringList{"Lint"});
    EXPECT_EQ(Table()[0].menuText, "Lint");
    EXPECT_TRUE(Table()[1].IsEmpty());
    EXPECT_EQ(FieldText("commandLine"), "lint");
    Click("delete");
    EXPECT_TRUE(ListTexts().isEmpty());
    EXPECT_TRUE(FieldText("commandLine").isEmpty());
    // with an empty list nothing changes
    QTest::keyClicks(Child<QLineEdit>("menuText"), "X");
    Click("delete");
    Click("moveDown");
    // A count of zero also proves that the typed "X" did not create a tool in the empty slot 0.
    EXPECT_EQ(UsedToolCount(Table()), 0);
}

TEST_F(ToolEditPageTest, AddTakesTheProgramsNameAndRefusesAnEleventhTool) {
    StartWithTools("");
    // The answer must be queued before the click, since the chooser is asked while the click is
    // being handled.
    chooser.QueueOpenNames(OpenNamesAnswer{{"/usr/bin/make"}, false});
    Click("add");
    ASSERT_EQ(chooser.openRequests.size(), 1u);
    EXPECT_EQ(chooser.openRequests[0].title, "Add tool");
    // The menu text is the last part of the path, "make" from "/usr/bin/make", while the command
    // line keeps the whole path.
    EXPECT_EQ(ListTexts(), QStringList{"make"});
    EXPECT_EQ(Table()[0].commandLine, "/usr/bin/make");
    EXPECT_EQ(FieldText("menuText"), "make");
    EXPECT_TRUE(Table()[0].showOutput) << "a new tool shows its output";
    EXPECT_TRUE(Child<QCheckBox>("showOutput")->isChecked());
    // The loop starts at 1 because the first add already took a slot; together they fill the table
    // to exactly kToolCount tools.
    for (int i = 1; i < kToolCount; ++i) {
        chooser.QueueOpenNames(OpenNamesAnswer{{"/bin/t" + std::to_string(i)}, false});
        Click("add");
    }
    EXPECT_EQ(ListTexts().size(), kToolCount);
    EXPECT_EQ(SelectedRow(), kToolCount - 1);
    // An answer is queued here too, so the refusal cannot be put down to a chooser with nothing to
    // give.
    chooser.QueueOpenNames(OpenNamesAnswer{{"/bin/one-too-many"}, false});
    Click("add");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No space for additional tools available");
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ListTexts().size(), kToolCount);
}

TEST_F(ToolEditPageTest, ShowOutputFollowsTheSelectedToolAndIsSaved) {
    // The sixth field is showOutput. Tools2 lacks it, as older profiles do, and reads as off.
    StartWithTools("Tools1=Make;make;;;0;1\nTools2=Lint;lint;;;1\n");
    auto* show = Child<QCheckBox>("showOutput");
    EXPECT_TRUE(show->isChecked());
    Child<QListWidget>("menuContents")->setCurrentRow(1);
    EXPECT_FALSE(show->isChecked()) << "a tool of an older profile keeps running detached";
    show->click();
    EXPECT_TRUE(Table()[1].showOutput);
    EXPECT_TRUE(Table()[1].askForArguments);
    m_page->OnKillActive();
    // Both lines are searched for as one string, so they must stand in order and next to one
    // another. Tools1 still ends in 1, which shows that changing the selection did not carry the
    // second tool's state into the first.
    EXPECT_NE(ProfileText().find("Tools1=Make;make;;;0;1\nTools2=Lint;lint;;;1;1\n"), std::string::npos)
        << ProfileText();
}

TEST_F(ToolEditPageTest, LeavingSavesAndRebuildsTheMenuAndCancelDiscardsLaterEdits) {
    StartWithTools("Tools1=Make;make;;;0\n");
    QTest::keyClicks(Child<QLineEdit>("menuText"), "2");
    m_page->OnKillActive();
    EXPECT_NE(ProfileText().find("Tools1=Make2;make;;;0"), std::string::npos);
    // The menu action has the new text without a restart, so leaving the page updates the menu as
    // well as the profile.
    EXPECT_EQ(Frame().Action(cmd::kToolFirst)->text(), "Make2");

    m_page->OnSetActive();
    // The delete changes the live table at once. Cancelling then brings back "Make2" rather than
    // the original "Make", because the earlier OnKillActive had already saved that edit.
    Click("delete");
    m_page->OnCancel();
    EXPECT_EQ(Table()[0].menuText, "Make2") << "the saved table is read back";
}

}  // namespace
}  // namespace lum::test
