// The tips of the day: the dialog walks the tip file and wraps, "Next tip", Escape and the
// close button all show the next tip, OK with the box cleared switches the tips off, and
// start-up shows the shipped tip file.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <fstream>

#include "app/app_fixture.h"
#include "display/code_page_qt.h"
#include "frame/tips.h"
#include "frame/tips_dialog.h"
#include "platform/program_folders.h"
#include "services/app_hooks.h"
#include "settings/profile.h"

namespace lum::test {
namespace {

// Tests the dialog by itself, with its own tip file and profile and without starting the program.
class TipsDialogTest : public ::testing::Test {
protected:
    // A missing button ends only this helper, not the test that called it; the failure names the
    // button.
    void Click(CTipsDialog& dialog, const char* button) {
        auto* target = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // The default "unset" tells a value never written from one that was written.
    std::string ShowValue() const { return profile.GetString("Tips", "Show", "unset"); }

    // The order matters: members are initialised as declared, and both the tip file's path and the
    // profile are built from dir.
    TempDir dir;
    std::string tipFile = TipFilePath(dir.Path());
    Profile profile{dir.File("LUM.INI")};
};

TEST_F(TipsDialogTest, NextTipEscapeAndCloseShowTheFollowingTipsAndWrap) {
    WriteFileBytes(tipFile, "A\nB\nC\nD\n");
    CTipsDialog dialog(profile, tipFile);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Tips and Tricks");
    // The first tip is there as soon as the dialog is constructed, without any button.
    EXPECT_EQ(dialog.TipText(), "A");
    Click(dialog, "nextTip");
    EXPECT_EQ(dialog.TipText(), "B");
    // A plain QDialog would be rejected by Escape; this one takes the key as a request for the
    // next tip.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.TipText(), "C");
    EXPECT_TRUE(dialog.isVisible()) << "Escape does not close the dialog";
    dialog.close();
    EXPECT_EQ(dialog.TipText(), "D");
    EXPECT_TRUE(dialog.isVisible()) << "neither does the close button";
    Click(dialog, "nextTip");
    EXPECT_EQ(dialog.TipText(), "A") << "after the last tip comes the first";
    // Walking through the tips leaves the start-up setting alone.
    EXPECT_EQ(ShowValue(), "unset");
}

TEST_F(TipsDialogTest, EachDialogStartsWithTheTipAfterTheLastOneShown) {
    WriteFileBytes(tipFile, "A\nB\nC\n");
    {
        CTipsDialog first(profile, tipFile);
        EXPECT_EQ(first.TipText(), "A");
    }
    // A second Profile on the same path stands for the next start of the program. It has to find
    // the position in the file, so B shows that the first dialog saved it.
    Profile nextStart(profile.Path());
    CTipsDialog second(nextStart, tipFile);
    EXPECT_EQ(second.TipText(), "B");
}

TEST_F(TipsDialogTest, ABarBreaksTheLine) {
    WriteFileBytes(tipFile, "First line|Second line\n");
    CTipsDialog dialog(profile, tipFile);
    EXPECT_EQ(dialog.TipText(), "First line\nSecond line");
}

TEST_F(TipsDialogTest, WithoutATipFileTheTipStaysEmpty) {
    // The tip file is never written in this test, so its path leads nowhere.
    CTipsDialog dialog(profile, tipFile);
    dialog.show();
    EXPECT_EQ(dialog.TipText(), "");
    Click(dialog, "nextTip");
    EXPECT_EQ(dialog.TipText(), "");
    // With no tip shown there is no position to remember, and the profile is left as it was.
    EXPECT_EQ(profile.GetString("Tips", "LastPos", "unset"), "unset");
}

TEST_F(TipsDialogTest, OkWithTheBoxClearedSwitchesTheTipsOffAndATickedBoxWritesNothing) {
    WriteFileBytes(tipFile, "A\n");
    // The ticked case has to run first. The cleared one writes 0 to the profile shared by both
    // passes, after which "unset" could no longer be seen.
    for (bool ticked : {true, false}) {
        CTipsDialog dialog(profile, tipFile);
        dialog.show();
        auto* box = dialog.findChild<QCheckBox*>("showAtStartup");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "&Show tips at each startup of TALO EDIT");
        EXPECT_TRUE(box->isChecked()) << "the box starts ticked";
        if (!ticked)
            QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Return);  // Enter is OK
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ShowValue(), ticked ? "unset" : "0") << ticked;
    }
    // Asks the function that start-up goes by, using the 0 left by the second pass.
    EXPECT_FALSE(TipsShownAtStartup(profile));
}

// The shipped tip file, and start-up showing it through the program's own hook.
class TipsAtStartupTest : public AppTest {
protected:
    // These tests need the program's real dialog, so the hook is emptied before Start is called.
    TipsAtStartupTest() { g_appHooks.showTips = nullptr; }

    // Answers the next tips dialog, if one comes: records its tip, clears the box when
    // asked, presses OK.
    void AnswerTips(bool clearBox) {
        QTimer::singleShot(0, &m_context, [this, clearBox] {
            auto* dialog = qobject_cast<CTipsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownTips.push_back(dialog->TipText());
            if (clearBox)
                dialog->findChild<QCheckBox*>("showAtStartup")->setChecked(false);
            dialog->findChild<QPushButton*>("ok")->click();
        });
    }

    std::vector<QString> shownTips;

private:
    QObject m_context;  // no answer outlives the test
};

TEST_F(TipsAtStartupTest, TheShippedTipFileHoldsTipsOfOneLineEach) {
    std::ifstream file(TipFilePath(DataFolder()));
    ASSERT_TRUE(file) << TipFilePath(DataFolder());
    int tips = 0;
    // The count goes up after each pass, so within the loop the number of the current line is tips
    // + 1.
    for (std::string line; std::getline(file, line); ++tips) {
        EXPECT_FALSE(line.empty()) << "line " << tips + 1;
        EXPECT_LE(line.size(), kMaxTipLength) << line;
        // getline removes only the line feed, so a file with carriage returns would leave one at
        // the end of each tip.
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    EXPECT_GE(tips, 30);
}

TEST_F(TipsAtStartupTest, StartUpShowsTheNextTipUntilTheBoxIsCleared) {
    AnswerTips(false);
    ASSERT_TRUE(Start({"/NOSPLASH"}));
    Exit();
    // The second start goes on with the second tip, as the profile keeps the position between the
    // two runs. Clearing the box here switches the tips off for the third start.
    AnswerTips(true);
    ASSERT_TRUE(Start({"/NOSPLASH"}));
    Exit();
    ASSERT_EQ(shownTips.size(), 2u);
    std::ifstream file(TipFilePath(DataFolder()));
    std::string first, second;
    std::getline(file, first);
    std::getline(file, second);
    // The expected text takes the same steps as the dialog: the file's bytes are decoded by the
    // Ansi code page, then bars become line breaks.
    EXPECT_EQ(shownTips[0].toStdString(), ShownText(CodePage::Ansi, first).replace('|', '\n').toStdString());
    EXPECT_EQ(shownTips[1].toStdString(), ShownText(CodePage::Ansi, second).replace('|', '\n').toStdString());
    EXPECT_NE(ProfileText().find("Show=0"), std::string::npos) << ProfileText();

    // No dialog should come now. The answer is set up all the same, so that an unwanted one would
    // be recorded and closed instead of holding up the test.
    AnswerTips(false);
    ASSERT_TRUE(Start({"/NOSPLASH"}));
    // Gives the timer its turn; without a dialog it adds no tip, and the count stays at two.
    ProcessEvents();
    EXPECT_EQ(shownTips.size(), 2u) << "the tips are switched off";
}

}  // namespace
}  // namespace lum::test
