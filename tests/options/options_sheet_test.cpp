// The Options sheet: each Options command opens it on its page, OK takes the pages into
// the settings and reloads the views, a number out of range keeps the page, Cancel keeps
// everything, and the Colors page works on a copy until OK.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QImage>
#include <QInputDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "display/theme_palette.h"
#include "options/add_extension_dialog.h"
#include "options/color_page.h"
#include "options/keyboard_page.h"
#include "options/options_sheet.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "settings/print_options.h"
#include "settings/profile.h"
#include "view/doc_views.h"
#include "view/key_bindings.h"
#include "view/lum_view.h"
#include "view/view_fixture.h"

namespace lum::test {
namespace {

using namespace cmd;

// Runs the real sheet as a modal dialog. The helpers below work on m_sheet, which is set while
// RunSheet runs its callback, so they may be called from inside that callback and not outside it.
class OptionsSheetTest : public AppTest {
protected:
    // Routes command and runs act on the sheet it opens; a sheet that act leaves open is
    // cancelled afterwards. False when no sheet came up.
    bool RunSheet(int command, const std::function<void(COpProperties&)>& act) {
        bool opened = false;
        // Queued before the command is routed, because Route does not return until the sheet has
        // closed. The timer fires in the sheet's own event loop, while the locals captured by
        // reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<COpProperties*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            opened = true;
            m_sheet = sheet;
            act(*sheet);
            // A sheet left open would keep Route from returning and hang the test. After PressOk
            // on a valid page it is already hidden, and nothing is done.
            if (sheet->isVisible())
                sheet->reject();
        });
        EXPECT_TRUE(Route(command));
        // The sheet is finished with, so the pointer must not be used again.
        m_sheet = nullptr;
        return opened;
    }
    // Finds a control by object name and fails the test when there is none. Since the page in
    // front is searched, a test has to call GoToPage before it can reach another page's controls.
    template <typename T>
    T* Child(const char* name) {
        // Pages may use the same names: look on the page in front only.
        T* child = m_sheet->Tabs()->currentWidget()->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Types the text key by key after clearing the field, so that the field's own limits on input
    // apply as they do for a person.
    void SetText(const char* name, const QString& text) {
        auto* edit = Child<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Works for push buttons and check boxes alike; on a check box it flips the state, so the
    // result depends on the state before.
    void Click(const char* name) { Child<QAbstractButton>(name)->click(); }
    // Goes through the real button, so the checks of the page in front run. If they refuse, the
    // sheet stays open and RunSheet cancels it later.
    void PressOk() { m_sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }
    void PressCancel() { m_sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); }
    // The sheet may refuse to leave a page with a bad number; a test that cares must look at
    // ActivePage() afterwards.
    void GoToPage(OptionsPage page) { m_sheet->Tabs()->setCurrentWidget(m_sheet->PageWidget(page)); }
    CLumView* View() { return Frame().ActiveView(); }
    // The width of the first character of the text. It is the tab width when the file begins with
    // a tab, as the one in the Editor page test does.
    int TabWidthOfView() { return View()->XOfPosition(1) - View()->XOfPosition(0); }

    // Clicks button on the page in front and answers the add dialog it opens with
    // extension and value (OK), or cancels it when extension is null.
    void AddThroughDialog(const char* button, const char* extension, const QString& value = {}) {
        bool answered = false;
        // Queued before the click for the same reason as in RunSheet: the click does not return
        // until the add dialog is closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CAddExtensionDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answered = true;
            if (!extension) {
                dialog->reject();
                return;
            }
            auto* ext = dialog->findChild<QLineEdit*>("extension");
            // Typed rather than set, so that the field can refuse characters: "pasX" ends up with
            // three letters. The value below is set in one go.
            QTest::keyClicks(ext, extension);
            dialog->findChild<QLineEdit*>("value")->setText(value);
            dialog->accept();
        });
        Click(button);
        // The callback returns early when another window or none is in front, and this is where
        // that shows.
        EXPECT_TRUE(answered) << "no add dialog came up";
    }
    QStringList Items(const char* list) {
        QStringList items;
        auto* widget = Child<QListWidget>(list);
        for (int i = 0; i < widget->count(); ++i)
            items << widget->item(i)->text();
        return items;
    }
    void SelectRow(const char* list, int row) { Child<QListWidget>(list)->setCurrentRow(row); }

    COpProperties* m_sheet = nullptr;
};

TEST_F(OptionsSheetTest, EachOptionsCommandOpensTheSheetOnItsPage) {
    ASSERT_TRUE(Start({}));
    struct Case {
        int command;
        OptionsPage page;
        const char* caption;
    };
    // Pairs each command with the page it must bring to the front and the caption of its tab; all
    // eight open the same sheet with the full set of pages.
    for (const Case& c :
         {Case{kOptionsSettings, kPageEditor, "Editor"}, Case{kOptionsPrinting, kPagePrint, "Print"},
          Case{kOptionsTools, kPageTools, "Tools"}, Case{kOptionsExtensions, kPageExtensions, "Extensions"},
          Case{kOptionsOutliner, kPageOutliner, "Outliner"}, Case{kOptionsHelpfiles, kPageHelpfiles, "Helpfiles"},
          Case{kOptionsColors, kPageColors, "Colors"}, Case{kOptionsKeyboard, kPageKeyboard, "Keyboard"}}) {
        EXPECT_TRUE(RunSheet(c.command, [&](COpProperties& sheet) {
            EXPECT_EQ(sheet.windowTitle(), "Options");
            EXPECT_EQ(sheet.ActivePage(), c.page);
            EXPECT_EQ(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), c.caption);
            EXPECT_EQ(sheet.Tabs()->count(), kOptionsPageCount);
            auto* box = sheet.findChild<QDialogButtonBox*>();
            EXPECT_EQ(box->buttons().size(), 2) << "only OK and Cancel";
        })) << c.caption;
    }
}

TEST_F(OptionsSheetTest, EditorPageOkStoresTheOptionsAndReloadsTheViews) {
    // The tab at the start of the line is what TabWidthOfView measures.
    std::string a = MakeFile("a.c", "\tx\n");
    ASSERT_TRUE(Start({a}));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(TabWidthOfView(), 8 * View()->CharWidth());
    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties&) {
        EXPECT_EQ(Child<QLineEdit>("tabLength")->text(), "8");
        EXPECT_TRUE(Child<QCheckBox>("autoIndent")->isChecked());
        SetText("tabLength", "4");
        // These boxes start checked, so a click turns them off.
        Click("autoIndent");
        Click("restoreDesktop");
        PressOk();
    }));
    EXPECT_EQ(g_options.m_tabLength, 4);
    EXPECT_FALSE(g_options.m_autoIndent);
    EXPECT_FALSE(g_options.m_restoreDesktop);
    EXPECT_EQ(TabWidthOfView(), 4 * View()->CharWidth()) << "the view reloaded its settings";
}

TEST_F(OptionsSheetTest, ANumberOutOfRangeShowsTheBoundsAndKeepsThePage) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties& sheet) {
        SetText("tabLength", "40");
        PressOk();
        EXPECT_TRUE(sheet.isVisible()) << "OK does not close the sheet";
        // The page is checked on the way out too, which gives the second of the four messages.
        GoToPage(kPagePrint);
        EXPECT_EQ(sheet.ActivePage(), kPageEditor) << "nor can the page be left";
        // Puts the tab length in range, so that the next refusals come from the minutes: first 61,
        // just over the limit of 60, then a text that is no number.
        SetText("tabLength", "12");
        SetText("autoSaveMinutes", "61");
        PressOk();
        EXPECT_TRUE(sheet.isVisible());
        SetText("autoSaveMinutes", "x");
        PressOk();
        EXPECT_TRUE(sheet.isVisible());
    }));
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[0].text, "Please enter an integer between 1 and 32.");
    EXPECT_EQ(ui.messages[1].text, "Please enter an integer between 1 and 32.");
    EXPECT_EQ(ui.messages[2].text, "Please enter an integer between 0 and 60.");
    EXPECT_EQ(ui.messages[3].text, "Please enter an integer between 0 and 60.");
    // Even the valid 12 is not stored, because another field of the same page was refused.
    EXPECT_EQ(g_options.m_tabLength, 8) << "a refused page stores nothing";
}

TEST_F(OptionsSheetTest, ChangeFontStoresTheFontAtOnceAndRefillsThePage) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties&) {
        EXPECT_EQ(Child<QLineEdit>("defaultFont")->text(), "Fixedsys");
        // Typed but not stored. Choosing a font fills the page again from the settings, so this 5
        // must give way to 8.
        SetText("tabLength", "5");
        // The font dialog is modal inside the modal sheet, so its answer too must be waiting
        // before the button is clicked.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QFont font("DejaVu Sans Mono");
            font.setPixelSize(15);
            font.setBold(true);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        Click("changeFont");
        EXPECT_EQ(Child<QLineEdit>("defaultFont")->text(), "DejaVu Sans Mono");
        EXPECT_EQ(Child<QLineEdit>("tabLength")->text(), "8") << "the page is filled again from the settings";
        PressCancel();
    }));
    EXPECT_EQ(g_appSettings.m_fontName, "DejaVu Sans Mono") << "Cancel of the sheet keeps the chosen font";
    // The height in pixels is stored as a negative number, as Windows fonts do for the height of
    // the characters: 15 becomes -15. Bold is stored as weight 700.
    EXPECT_EQ(g_appSettings.m_fontHeight, -15);
    EXPECT_EQ(g_appSettings.m_fontWeight, 700);
    EXPECT_EQ(g_appSettings.m_fontFamily, 1);
}

TEST_F(OptionsSheetTest, AutomaticSaveEnablesTheMinutes) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties&) {
        auto* minutes = Child<QLineEdit>("autoSaveMinutes");
        // The field is disabled while automatic saving is off, and a disabled field takes no
        // typing. The box therefore has to be clicked before the text is set.
        EXPECT_FALSE(minutes->isEnabled());
        Click("autoSave");
        EXPECT_TRUE(minutes->isEnabled());
        SetText("autoSaveMinutes", "5");
        PressOk();
    }));
    EXPECT_TRUE(g_options.m_autoSave);
    EXPECT_EQ(g_options.m_autoSaveMinutes, 5);
}

TEST_F(OptionsSheetTest, CancelKeepsTheActivePageButNotWhatWasLeftBefore) {
    ASSERT_TRUE(Start({}));
    // A copy, as the sheet works towards the global settings and the test needs the old values to
    // compare with.
    const CPrintOptions before = g_printOptions;
    ASSERT_TRUE(RunSheet(kOptionsPrinting, [&](COpProperties&) {
        SetText("header", "changed");
        Click("printBold");
        PressCancel();
    }));
    EXPECT_EQ(g_printOptions.m_header, before.m_header);
    EXPECT_EQ(g_printOptions.m_printBold, before.m_printBold);

    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties&) {
        SetText("tabLength", "3");
        // Leaving the Editor page stores its 3 at once. The Print page is still in front when the
        // sheet is cancelled, so its header is lost.
        GoToPage(kPagePrint);
        SetText("header", "left behind");
        PressCancel();
    }));
    EXPECT_EQ(g_options.m_tabLength, 3) << "leaving the Editor page copied it out";
    EXPECT_EQ(g_printOptions.m_header, before.m_header);
}

TEST_F(OptionsSheetTest, PrintPageOkStoresThePrintOptions) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsPrinting, [&](COpProperties&) {
        EXPECT_EQ(Child<QLineEdit>("header")->text(), "$File$    $Date$    $Time$");
        EXPECT_EQ(Child<QComboBox>("footerStyle")->currentText(), "Center");
        SetText("header", "$File$");
        // The index is an alignment constant, so the entries of the box must stand in the order of
        // those constants.
        Child<QComboBox>("footerStyle")->setCurrentIndex(kAlignRight);
        Click("printLineNumbers");
        // Colour printing is on at first and the click turns it off, while line numbers go from
        // off to on.
        Click("printColor");
        PressOk();
    }));
    EXPECT_EQ(g_printOptions.m_header, "$File$");
    EXPECT_EQ(g_printOptions.m_footerStyle, kAlignRight);
    EXPECT_TRUE(g_printOptions.m_printLineNumbers);
    EXPECT_FALSE(g_printOptions.m_printColor);
}

TEST_F(OptionsSheetTest, ToolsPageOkSavesTheToolTable) {
    // Written before Start so that the program finds the tool when it reads its profile. The
    // fields are split by semicolons; changing the menu text must leave the command and its
    // argument in place.
    WriteProfile("[Tools]\nTools1=Make;make;-k;;0\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsTools, [&](COpProperties&) {
        SetText("menuText", "Build");
        PressOk();
    }));
    EXPECT_NE(ProfileText().find("Tools1=Build;make;-k;"), std::string::npos) << ProfileText();
}

// Counts how often the sheet asks for the file window to be refreshed, by putting a counter in
// place of the global hook.
class ExtensionsPageTest : public OptionsSheetTest {
protected:
    void SetUp() override { m_savedRefresh = g_appHooks.refreshFileWindow; }
    // The hook outlives the test, and the counter holds a pointer to this fixture, so it must be
    // put back before the fixture goes.
    void TearDown() override { g_appHooks.refreshFileWindow = m_savedRefresh; }
    void StartWithExtensions(const std::string& section) {
        WriteProfile("[Extensions]\n" + section);
        ASSERT_TRUE(Start({}));
        // Set after Start, so that a refresh during start-up is not counted.
        g_appHooks.refreshFileWindow = [this] { ++m_refreshes; };
    }
    QStringList ListTexts() {
        auto* list = Child<QListWidget>("extensions");
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    std::function<void()> m_savedRefresh;
    int m_refreshes = 0;
};

TEST_F(ExtensionsPageTest, AddingWritesKeysOneToNAndOkRefreshesTheFileWindow) {
    StartWithExtensions("1=C;*.c\n2=Headers;*.h\n3=Text;*.txt\n4=All;*.*\n");
    ASSERT_TRUE(RunSheet(kOptionsExtensions, [&](COpProperties&) {
        EXPECT_EQ(ListTexts(), (QStringList{"C", "Headers", "Text", "All"}));
        EXPECT_EQ(Child<QLineEdit>("mask")->text(), "*.c");
        Click("delete");
        // After the first delete the list is Headers, Text, All, and row 1 is Text. A new item
        // goes in before the selected row, hence between Headers and Text.
        Child<QListWidget>("extensions")->setCurrentRow(1);
        Click("addNew");
        EXPECT_EQ(ListTexts(), (QStringList{"Headers", "New item", "Text", "All"}));
        SetText("description", "Makefiles");
        SetText("mask", "Makefile;*.mk");
        // The new item moves from row 1 to row 0 and so becomes entry 1 in the profile.
        Click("moveUp");
        EXPECT_EQ(ListTexts(), (QStringList{"Makefiles", "Headers", "Text", "All"}));
        // Row 3 is "All", the last item. Once it is deleted the selection has to fall back to row
        // 2.
        Child<QListWidget>("extensions")->setCurrentRow(3);
        Click("delete");
        EXPECT_EQ(Child<QListWidget>("extensions")->currentRow(), 2) << "the new last item";
        PressOk();
    }));
    const std::string profile = ProfileText();
    // The keys are numbered again from 1 in the order of the list, whatever numbers the entries
    // had before.
    EXPECT_NE(profile.find("1=Makefiles;Makefile;*.mk\n2=Headers;*.h\n3=Text;*.txt\n"), std::string::npos) << profile;
    EXPECT_EQ(profile.find("4="), std::string::npos) << profile;
    ASSERT_EQ(g_appSettings.m_fileFilters.size(), 3u);
    // The first semicolon ends the description and later ones belong to the mask:
    // "Makefiles;Makefile;*.mk" gives the mask "Makefile;*.mk".
    EXPECT_EQ(g_appSettings.m_fileFilters[0].mask, "Makefile;*.mk");
    // Adding, moving and deleting together cause one refresh, at OK.
    EXPECT_EQ(m_refreshes, 1);
}

TEST_F(ExtensionsPageTest, LeavingWritesButCancelLeavesTheFileWindow) {
    StartWithExtensions("1=C;*.c\n2=Headers;*.h\n");
    ASSERT_TRUE(RunSheet(kOptionsExtensions, [&](COpProperties&) {
        Click("addNew");
        // Leaving the page writes the section, and the Cancel that follows does not take it back.
        // It does skip the refresh, which belongs to OK.
        GoToPage(kPageEditor);
        PressCancel();
    }));
    // The new item was put before the selected first row, so the old entries move on by one
    // number.
    EXPECT_NE(ProfileText().find("1=New item;*.*\n2=C;*.c\n3=Headers;*.h"), std::string::npos) << ProfileText();
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(ExtensionsPageTest, VisitingThePageWithoutAChangeKeepsTheSectionAsItIs) {
    // The filter list keeps only what its budget lets through and the fields cut long
    // texts: an OK without an edit must not write that back over the section.
    std::string section;
    for (int i = 1; i <= 12; ++i)
        section +=
            std::to_string(i) + "=A rather long description " + std::to_string(i) + ";*.x" + std::to_string(i) + "\n";
    StartWithExtensions(section);
    const std::string before = ProfileText();
    ASSERT_TRUE(RunSheet(kOptionsExtensions, [&](COpProperties&) {
        // Takes both ways out in turn, leaving the page and then OK, and neither may write when
        // nothing was edited.
        GoToPage(kPageEditor);
        PressOk();
    }));
    EXPECT_EQ(ProfileText(), before);
}

TEST_F(ExtensionsPageTest, TheListKeepsBetweenOneAndThirtyEntriesOfAtMost29Characters) {
    StartWithExtensions("");
    // More than the profile's filter budget lets through, hence set directly.
    g_appSettings.m_fileFilters.clear();
    // Exactly the limit of thirty, so the Add button must do nothing.
    for (int i = 1; i <= 30; ++i)
        g_appSettings.m_fileFilters.push_back({"Type", "*." + std::to_string(i)});
    ASSERT_TRUE(RunSheet(kOptionsExtensions, [&](COpProperties&) {
        Click("addNew");
        EXPECT_EQ(ListTexts().size(), 30);
        PressCancel();
    }));

    // A hand-edited profile may hold longer texts than the fields take.
    g_appSettings.m_fileFilters = {FileFilter{std::string(40, 'd'), std::string(35, 'm')}};
    ASSERT_TRUE(RunSheet(kOptionsExtensions, [&](COpProperties&) {
        // Texts of 40 and 35 characters are both cut to 29 when the page is filled.
        EXPECT_EQ(ListTexts(), QStringList{QString(29, 'd')});
        EXPECT_EQ(Child<QLineEdit>("mask")->text(), QString(29, 'm'));
        Click("delete");
        EXPECT_EQ(ListTexts().size(), 1) << "the last entry stays";
        // The field is already full with 29 characters, so the typed ones are refused.
        QTest::keyClicks(Child<QLineEdit>("description"), "more");
        EXPECT_EQ(Child<QLineEdit>("description")->text().size(), 29);
        // This is the edit that makes OK write the section, and with it goes the shortened
        // description.
        SetText("mask", "*.q");
        PressOk();
    }));
    EXPECT_NE(ProfileText().find("1=" + std::string(29, 'd') + ";*.q\n"), std::string::npos) << ProfileText();
}

// Judges the Colors page by what its sample really draws, read back as pixels, as well as by the
// ids it keeps for its colour slots.
class ColorsPageTest : public OptionsSheetTest {
protected:
    CColor& Page() { return *static_cast<CColor*>(m_sheet->PageWidget(kPageColors)); }
    QColor SamplePixel(int x, int y) { return Page().Sample()->grab().toImage().pixelColor(x, y); }
    // Leaves out a border two pixels wide so that a frame around the sample is not taken for text.
    // The match is exact, so at least one pixel must have the full colour.
    bool SampleHas(const QColor& color) {
        const QImage image = Page().Sample()->grab().toImage();
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    }
};

TEST_F(ColorsPageTest, AButtonClickChangesTheSlotAndTheSampleAndOkStoresIt) {
    std::string a = MakeFile("a.c", "int a;\n");
    ASSERT_TRUE(Start({a}));
    ASSERT_TRUE(View()->IsSyntaxColored());
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        // A point near the corner that the text does not cover, so it shows the background.
        EXPECT_EQ(SamplePixel(5, 5), QColor(Qt::white));
        Page().SelectItem(1);  // "Text Selection"
        // A text colour and a background colour have separate ids even when the colour is the
        // same: black is 1069 as text and 1085 as background.
        EXPECT_EQ(Page().TextId(), 1070);
        EXPECT_EQ(Page().BackgroundId(), 1085);
        EXPECT_EQ(SamplePixel(5, 5), QColor(Qt::black));
        EXPECT_TRUE(SampleHas(Qt::white));
        // Reads a pixel of the button's edge, by which the chosen colour is told from the others:
        // white on the button of the current colour, black on the black one that is not current.
        auto bevelPixel = [&](const char* button) { return Child<QWidget>(button)->grab().toImage().pixelColor(1, 1); };
        EXPECT_EQ(bevelPixel("color1085"), QColor(Qt::white)) << "the current black background is raised";
        EXPECT_EQ(bevelPixel("color1069"), QColor(Qt::black)) << "the black text button is not current";

        // Selecting through the list itself, as a click would, has to bring the page to this item
        // just as SelectItem does.
        Child<QListWidget>("items")->setCurrentRow(5);  // "Comment"
        Click("color1071");
        Click("color1096");
        EXPECT_EQ(Page().SlotId(kColorComment), 1071);
        EXPECT_EQ(Page().SlotId(kColorCommentBk), 1096);
        EXPECT_EQ(SamplePixel(5, 5), QColor(0, 128, 0)) << "dark green background";
        EXPECT_TRUE(SampleHas(QColor(255, 0, 0))) << "red text";
        // The sample has already changed by now, but the settings still hold the old id: the page
        // edits a copy.
        EXPECT_EQ(g_appSettings.m_colors[kColorComment].id, 1080) << "nothing is stored before OK";

        Click("syntaxColoring");
        // OK is pressed with another page in front, so the edits have to survive leaving the
        // Colors page.
        GoToPage(kPageEditor);
        PressOk();
    }));
    EXPECT_EQ(g_appSettings.m_colors[kColorComment].id, 1071);
    // The id and the colour it stands for are stored together, and the two must agree.
    EXPECT_EQ(g_appSettings.m_colors[kColorComment].rgb, (Rgb{255, 0, 0}));
    EXPECT_EQ(g_appSettings.m_colors[kColorCommentBk].rgb, (Rgb{0, 128, 0}));
    EXPECT_FALSE(g_appSettings.m_colorMode);
    EXPECT_FALSE(View()->IsSyntaxColored()) << "the view reloaded its settings";
}

TEST_F(ColorsPageTest, FullColouringSwitchesAnOpenCSourceToItsGrammar) {
    std::string a = MakeFile("a.c", "int a = 42;\n");
    ASSERT_TRUE(Start({a}));
    ASSERT_TRUE(View()->IsSyntaxColored());
    // A null here means that the view is coloured by the scanner and not by a grammar. The view
    // must have one after OK without the file being opened again.
    ASSERT_EQ(View()->TreeColoring(), nullptr) << "the scanner colours C by default";
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        EXPECT_FALSE(Child<QCheckBox>("fullCColoring")->isChecked());
        Child<QListWidget>("items")->setCurrentRow(12);  // "Number"
        Click("color1071");
        EXPECT_EQ(Page().SlotId(kColorNumber), 1071);
        Click("fullCColoring");
        PressOk();
    }));
    EXPECT_TRUE(g_appSettings.m_fullCColoring);
    EXPECT_EQ(g_appSettings.m_colors[kColorNumber].rgb, (Rgb{255, 0, 0}));
    EXPECT_NE(View()->TreeColoring(), nullptr) << "the view reloaded its settings";
}

TEST_F(ColorsPageTest, ResetUsesThePagesDefaultsAndCancelDiscardsEverything) {
    // Both slots are given ids that differ from their defaults, so that a reset can be seen to
    // change them.
    WriteProfile("[Colors]\nCppText=1073\nText=1071\n");
    ASSERT_TRUE(Start({}));
    // A copy of the whole table, taken after the profile was read, to compare with once the sheet
    // is cancelled.
    const auto before = g_appSettings.m_colors;
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        Page().SelectItem(4);  // "C++ keyword"
        EXPECT_EQ(Page().TextId(), 1073);
        Click("reset");
        // The default of this slot is 1071. That the plain text below is 1071 too comes from the
        // profile, and it stays until "resetAll" makes it 1069.
        EXPECT_EQ(Page().SlotId(kColorCppText), 1071);
        EXPECT_EQ(Page().SlotId(kColorCppBk), 1086);
        EXPECT_EQ(Page().SlotId(kColorText), 1071) << "Reset touches the selected item only";
        Click("resetAll");
        EXPECT_EQ(Page().SlotId(kColorText), 1069);
        EXPECT_EQ(Page().SlotId(kColorBookmarkBk), 1100);
        Click("syntaxColoring");
        PressCancel();
    }));
    // Covers the slots the test never named as well, since "resetAll" went over the page's whole
    // copy.
    for (std::size_t slot = 0; slot < before.size(); ++slot)
        EXPECT_EQ(g_appSettings.m_colors[slot].id, before[slot].id);
    EXPECT_TRUE(g_appSettings.m_colorMode);
}

// What the open views draw once the sheet has closed: "int" at the start of their first line
// in the keyword colour when they are coloured, in the plain text colour when not.
class SheetAndOpenViewsTest : public ColorsPageTest {
protected:
    // a.c, b.h and c.txt, all starting with "int"; a.c is the view in front.
    void OpenThree() {
        const std::string text = "int main(void);\n";
        // The last file given is the one in front after the start, so a.c comes last; the
        // assertion below makes sure of it.
        ASSERT_TRUE(Start({MakeFile("c.txt", text), MakeFile("b.h", text), MakeFile("a.c", text)}));
        ASSERT_NE(View(), nullptr);
        ASSERT_EQ(View(), ViewOf("a.c"));
    }
    // Finds a document by file name and returns its first view. The slash put before the name
    // keeps "a.c" from matching a file such as "ba.c".
    CLumView* ViewOf(const std::string& name) {
        for (CLumDoc* doc : app->OpenDocuments())
            if (doc->PathName().ends_with("/" + name) && !DocViews::ViewsOf(doc).empty())
                return DocViews::ViewsOf(doc).front();
        ADD_FAILURE() << "no view of " << name;
        return nullptr;
    }
    // Reads the settings at the moment of the call, so the same expression gives the new colour
    // after an OK has changed the slot.
    static QColor SlotColor(ColorSlotIndex slot) {
        const Rgb rgb = g_appSettings.m_colors[static_cast<std::size_t>(slot)].rgb;
        return QColor(rgb.red, rgb.green, rgb.blue);
    }
    // "int" in the view in front, as a fresh paint draws it, shows color.
    bool KeywordDrawnIn(QColor color) {
        // Lets pending events run first, so that the grab shows the view after it has taken in new
        // settings.
        ProcessEvents();
        CLumView& view = *View();
        const QImage image = view.viewport()->grab().toImage();
        // Half a line height down is the middle of the first row, where the strokes of the letters
        // are crossed.
        const int y = view.LineHeight() / 2;
        std::vector<QColor> pixels;
        // The text starts one character width from the left edge, so the widths 1 to 4 hold the
        // three letters of "int". The second condition keeps a narrow view from being read past
        // its edge.
        for (int x = view.CharWidth(); x < 4 * view.CharWidth() && x < image.width(); ++x)
            pixels.push_back(image.pixelColor(x, y));
        return AnyPixelNear(pixels, color, SlotColor(kColorTextBk));
    }
    // Checks the setting, the state of each view and the pixels drawn, since one of them can be
    // right while another is not. The text file must stay uncoloured throughout; what names the
    // step in a failure.
    void ExpectColouredAsBefore(const std::string& what) {
        EXPECT_TRUE(g_appSettings.m_colorMode) << what;
        EXPECT_TRUE(ViewOf("a.c")->IsSyntaxColored()) << what;
        EXPECT_TRUE(ViewOf("b.h")->IsSyntaxColored()) << what;
        EXPECT_FALSE(ViewOf("c.txt")->IsSyntaxColored()) << what;
        EXPECT_TRUE(KeywordDrawnIn(SlotColor(kColorCText))) << what;
    }
};

TEST_F(SheetAndOpenViewsTest, OkOrCancelOnAnyPageKeepsTheSyntaxColours) {
    OpenThree();
    // If both colours were equal, the pixel check could not tell a coloured view from a plain one.
    ASSERT_NE(SlotColor(kColorCText), SlotColor(kColorText)) << "the keywords would not show";
    ExpectColouredAsBefore("at the start");
    // Seven commands, each closed once with OK and once with Cancel, in one run of the program: a
    // setting lost by one sheet would also show in the rounds after it.
    for (const int command : {kOptionsSettings, kOptionsPrinting, kOptionsTools, kOptionsExtensions, kOptionsOutliner,
                              kOptionsHelpfiles, kOptionsColors}) {
        for (const bool ok : {true, false}) {
            QString page;
            ASSERT_TRUE(RunSheet(command, [&](COpProperties& sheet) {
                // Taken while the sheet is open, because the message that uses it is built after
                // the sheet has gone.
                page = sheet.Tabs()->tabText(sheet.Tabs()->currentIndex());
                ok ? PressOk() : PressCancel();
            }));
            ExpectColouredAsBefore(page.toStdString() + (ok ? " page, OK" : " page, Cancel"));
        }
    }
    // A visit to the Colors page on the way changes nothing either.
    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties&) {
        // Looks at the Colors page without touching it. Going there fills it and leaving it stores
        // it, and that must give back the same settings.
        GoToPage(kPageColors);
        GoToPage(kPagePrint);
        PressOk();
    }));
    ExpectColouredAsBefore("Colors page visited, OK on Print");
}

TEST_F(SheetAndOpenViewsTest, ANewKeywordColourReachesTheViewsAndTheSwitchWorksBothWays) {
    OpenThree();
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        Page().SelectItem(3);  // "C keyword"
        Click("color1071");
        PressOk();
    }));
    EXPECT_EQ(SlotColor(kColorCText), QColor(255, 0, 0));
    // Compared with a literal red and not with the slot, so the view itself must have taken over
    // the new colour.
    EXPECT_TRUE(KeywordDrawnIn(QColor(255, 0, 0))) << "the view draws the new keyword colour";
    EXPECT_FALSE(ViewOf("c.txt")->IsSyntaxColored());

    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        // Flips the box from on to off; the same click further down turns it on again.
        Click("syntaxColoring");
        PressOk();  // on the Colors page itself
    }));
    EXPECT_FALSE(g_appSettings.m_colorMode);
    EXPECT_FALSE(ViewOf("a.c")->IsSyntaxColored());
    EXPECT_FALSE(ViewOf("b.h")->IsSyntaxColored());
    EXPECT_FALSE(KeywordDrawnIn(QColor(255, 0, 0)));
    // With the colouring off the word is drawn as plain text, which also shows that it is still
    // being drawn.
    EXPECT_TRUE(KeywordDrawnIn(SlotColor(kColorText)));

    // Off stays off through OK on another page, and the box shows it.
    ASSERT_TRUE(RunSheet(kOptionsSettings, [&](COpProperties&) { PressOk(); }));
    EXPECT_FALSE(g_appSettings.m_colorMode);
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        EXPECT_FALSE(Child<QCheckBox>("syntaxColoring")->isChecked());
        Click("syntaxColoring");
        PressOk();
    }));
    EXPECT_TRUE(g_appSettings.m_colorMode);
    EXPECT_TRUE(ViewOf("a.c")->IsSyntaxColored());
    EXPECT_TRUE(ViewOf("b.h")->IsSyntaxColored());
    EXPECT_FALSE(ViewOf("c.txt")->IsSyntaxColored());
    // The red chosen in the first sheet is still there after the colouring went off and on.
    EXPECT_TRUE(KeywordDrawnIn(QColor(255, 0, 0)));
}

TEST_F(SheetAndOpenViewsTest, AThemeChosenOnTheColorsPageRepaintsTheViewsAndTheFrame) {
    OpenThree();
    ASSERT_EQ(g_appSettings.m_colorTheme, ColorTheme::Light) << "the offscreen desktop is light";
    auto background = [&] {
        ProcessEvents();
        const QImage image = View()->viewport()->grab().toImage();
        // Thirty pixels in from the bottom right corner, far from the single line of text, so this
        // is the bare background.
        return image.pixelColor(image.width() - 30, image.height() - 30);
    };
    EXPECT_EQ(background(), QColor(Qt::white));
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        Child<QComboBox>("theme")->setCurrentText("Dark");
        PressOk();
    }));
    // The chosen name and the theme in effect are kept apart, and both must follow the choice.
    EXPECT_EQ(g_appSettings.m_theme, "Dark");
    EXPECT_EQ(g_appSettings.m_colorTheme, ColorTheme::Dark);
    EXPECT_EQ(background(), QColor(Qt::black));
    EXPECT_TRUE(KeywordDrawnIn(SlotColor(kColorCText)));
    // The palette belongs to the application, so the frame and the dialogs turn dark along with
    // the views.
    EXPECT_TRUE(IsDarkPalette(QApplication::palette()));
    EXPECT_LT(app->MdiArea()->background().color().lightness(), 100);
    // The page edits the dark set now, and resets it to the dark defaults.
    ASSERT_TRUE(RunSheet(kOptionsColors, [&](COpProperties&) {
        EXPECT_EQ(Child<QComboBox>("theme")->currentText(), "Dark");
        EXPECT_EQ(Page().BackgroundId(), 1085);
        // Moves the background away from the dark default 1085, so that the reset has something to
        // undo.
        Click("color1086");
        Click("reset");
        EXPECT_EQ(Page().BackgroundId(), 1085);
        EXPECT_EQ(Page().TextId(), 1078);
        // Goes back in the same sheet that edited the dark colours. The light background has to
        // return, not the one just edited.
        Child<QComboBox>("theme")->setCurrentText("Light");
        PressOk();
    }));
    EXPECT_EQ(g_appSettings.m_colorTheme, ColorTheme::Light);
    EXPECT_EQ(background(), QColor(Qt::white));
    EXPECT_FALSE(IsDarkPalette(QApplication::palette()));
}

}  // namespace
}  // namespace lum::test

namespace lum::test {
namespace {

TEST_F(OptionsSheetTest, OutlinerPageShowsTheLibraryOfTheSelectedExtension) {
    // "C" is also the beginning of "CPP", so a lookup that compares only the beginning could show
    // the wrong library.
    WriteProfile("[Outliner]\nC=CSKETCH.DLL\nCPP=cpp/sketch.so\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsOutliner, [&](COpProperties&) {
        EXPECT_EQ(Items("extensions"), (QStringList{"C", "CPP"}));
        EXPECT_EQ(Child<QLineEdit>("outlineDll")->text(), "CSKETCH.DLL");
        SelectRow("extensions", 1);
        EXPECT_EQ(Child<QLineEdit>("outlineDll")->text(), "cpp/sketch.so");
        SelectRow("extensions", 0);
        EXPECT_EQ(Child<QLineEdit>("outlineDll")->text(), "CSKETCH.DLL") << "C is not mistaken for CPP";
    }));
}

// Laid out like the other pages: every label stands right at its control and the list of
// extensions takes the page's height rather than two rows of it.
TEST_F(OptionsSheetTest, OutlinerPageKeepsItsLabelsAtTheirControlsAndGivesTheListTheHeight) {
    WriteProfile("[Outliner]\nC=CSKETCH.DLL\nCPP=cpp/sketch.so\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsOutliner, [&](COpProperties& sheet) {
        QWidget* page = sheet.Tabs()->currentWidget();
        // Gives a widget's place in the coordinates of the page, so that a label and a control
        // with different parents can be compared.
        auto placed = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
        int labels = 0;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // A label without a buddy belongs to no control and has no place to be checked
            // against.
            if (!label->buddy())
                continue;
            ++labels;
            const QRect text = placed(label);
            const QRect control = placed(label->buddy());
            // Above means that the control starts below the label with a gap no taller than the
            // label itself; beside means that the two overlap in height.
            const bool above = control.top() >= text.bottom() && control.top() - text.bottom() <= text.height();
            const bool beside = text.top() < control.bottom() && control.top() < text.bottom();
            EXPECT_TRUE(above || beside) << label->text().toStdString() << " floats away from its control";
        }
        // Guards the loop: if the labels lost their buddies, it would check nothing and still
        // pass.
        EXPECT_EQ(labels, 2);
        EXPECT_GE(Child<QListWidget>("extensions")->height(), page->height() / 2);
    }));
}

TEST_F(OptionsSheetTest, OutlinerPageAddEditAndDeleteReachTheProfileOnOk) {
    WriteProfile("[Outliner]\nC=CSKETCH.DLL\nini=IniSketch.so\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsOutliner, [&](COpProperties&) {
        // The field takes three characters and the list shows them in capitals, so "pasX" becomes
        // "PAS". The "ini" read from the profile keeps its small letters.
        AddThroughDialog("add", "pasX", "/opt/Pascal.so");  // the fourth character is refused
        EXPECT_EQ(Items("extensions"), (QStringList{"C", "ini", "PAS"}));
        EXPECT_EQ(Child<QLineEdit>("outlineDll")->text(), "/opt/Pascal.so");
        // The cancelled dialog must add nothing to the list.
        AddThroughDialog("add", nullptr);
        EXPECT_EQ(Items("extensions").size(), 3);
        SelectRow("extensions", 0);
        // The edit belongs to the selected extension and has to be kept when the selection moves
        // on. It is seen again once the delete brings the selection back to C.
        SetText("outlineDll", "c-sketch.so");
        SelectRow("extensions", 1);
        Click("delete");
        EXPECT_EQ(Items("extensions"), (QStringList{"C", "PAS"}));
        EXPECT_EQ(Child<QLineEdit>("outlineDll")->text(), "c-sketch.so") << "the item before is selected";
        PressOk();
    }));
    Profile& profile = app->AppProfile();
    EXPECT_EQ(profile.KeyNames("Outliner"), (std::vector<std::string>{"C", "PAS"}));
    // Asked for with a small c though the key is written "C": the case of a key makes no
    // difference to the lookup.
    EXPECT_EQ(profile.GetString("Outliner", "c"), "c-sketch.so");
    EXPECT_EQ(profile.GetString("Outliner", "PAS"), "/opt/Pascal.so") << "the library keeps its case";
    // The deleted extension must lose its key in the profile, not just its value.
    EXPECT_FALSE(profile.Find("Outliner", "INI"));
}

TEST_F(OptionsSheetTest, OutlinerPageIsWrittenWhenLeftAndCancelWritesNothingMore) {
    WriteProfile("[Outliner]\nC=CSKETCH.DLL\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsOutliner, [&](COpProperties&) {
        AddThroughDialog("add", "h", "hsketch.so");
        // The page was never left, so its new extension is not written.
        PressCancel();
    }));
    EXPECT_EQ(app->AppProfile().KeyNames("Outliner"), (std::vector<std::string>{"C"})) << "Cancel wrote nothing";
    ASSERT_TRUE(RunSheet(kOptionsOutliner, [&](COpProperties&) {
        AddThroughDialog("add", "h", "hsketch.so");
        // Leaving writes the page. The delete after coming back is then dropped by Cancel, and the
        // entry written before it stays.
        GoToPage(kPageHelpfiles);
        EXPECT_EQ(app->AppProfile().GetString("Outliner", "H"), "hsketch.so") << "leaving the page wrote it";
        GoToPage(kPageOutliner);
        Click("delete");
        PressCancel();
    }));
    EXPECT_EQ(app->AppProfile().GetString("Outliner", "H"), "hsketch.so") << "what was written stays";
}

TEST_F(OptionsSheetTest, HelpfilesPageAddsAndDeletesHelpFiles) {
    // An entry holds several help files split by semicolons, and the page shows them as separate
    // rows.
    WriteProfile("[Help]\n*=win31.hlp\nC=A.HLP;B.HLP\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsHelpfiles, [&](COpProperties&) {
        EXPECT_EQ(Items("extensions"), (QStringList{"*", "C"}));
        EXPECT_EQ(Items("helpfiles"), (QStringList{"win31.hlp"}));
        SelectRow("extensions", 1);
        EXPECT_EQ(Items("helpfiles"), (QStringList{"A.HLP", "B.HLP"}));
        SelectRow("helpfiles", 0);
        Click("deleteHelpfile");
        EXPECT_EQ(Items("helpfiles"), (QStringList{"B.HLP"}));
        // The answer is queued before the click, since the chooser is asked during the click
        // itself.
        chooser.QueueOpenNames(OpenNamesAnswer{{"/usr/share/help/Api.hlp"}, false});
        Click("addHelpfile");
        EXPECT_EQ(Items("helpfiles"), (QStringList{"B.HLP", "/usr/share/help/Api.hlp"}));
        ASSERT_EQ(chooser.openRequests.size(), 1u);
        EXPECT_EQ(chooser.openRequests[0].title, "Select Helpfile");
        AddThroughDialog("newExtension", "pas", "Pascal.hlp");
        EXPECT_EQ(Items("extensions"), (QStringList{"*", "C", "PAS"}));
        EXPECT_EQ(Items("helpfiles"), (QStringList{"Pascal.hlp"}));
        // Row 0 is "*" with win31.hlp as its one file, so the delete leaves the extension without
        // files.
        SelectRow("extensions", 0);
        SelectRow("helpfiles", 0);
        Click("deleteHelpfile");
        PressOk();
    }));
    Profile& profile = app->AppProfile();
    // The rows are joined again in their order, the chosen file after the one that was left.
    EXPECT_EQ(profile.GetString("Help", "C"), "B.HLP;/usr/share/help/Api.hlp");
    EXPECT_EQ(profile.GetString("Help", "pas"), "Pascal.hlp");
    EXPECT_EQ(profile.GetString("Help", "*"), "") << "the emptied entry keeps its key with no files";
}

TEST_F(OptionsSheetTest, HelpfilesPageCancelWritesNothingAndAskingWithoutExtensionWarns) {
    // An empty section of the user's own: no defaults, no extension to add to.
    WriteProfile("[Help]\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsHelpfiles, [&](COpProperties&) {
        EXPECT_TRUE(Items("extensions").isEmpty());
        // Both buttons need a selected extension. Without one they give the same message and open
        // no file chooser.
        Click("addHelpfile");
        Click("addManPages");
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text, "You must first enter/select an extension you want to add helpfiles for.");
        EXPECT_EQ(ui.messages[1].text, ui.messages[0].text);
        EXPECT_TRUE(chooser.openRequests.empty());
        // A new extension can still be made in the empty list; Cancel then has to drop it.
        AddThroughDialog("newExtension", "txt", "notes.hlp");
        PressCancel();
    }));
    // The defaults must not be written either, so the section stays as empty as it was.
    EXPECT_TRUE(app->AppProfile().KeyNames("Help").empty());
}

TEST_F(OptionsSheetTest, HelpfilesPageShowsTheDefaultManPagesAndAddsSections) {
    // No profile is written here, so the page shows the built-in help entries.
    ASSERT_TRUE(Start({}));
    QString offered;
    // Answers the sections dialog that clicking "addManPages" opens; nullptr cancels it.
    auto addManPages = [&](const char* sections) {
        QTimer::singleShot(0, [&, sections] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Keeps what the dialog proposed, for the caller to check after the dialog has closed.
            offered = dialog->textValue();
            if (sections == nullptr) {
                dialog->reject();
                return;
            }
            dialog->setTextValue(sections);
            dialog->accept();
        });
        Click("addManPages");
    };
    ASSERT_TRUE(RunSheet(kOptionsHelpfiles, [&](COpProperties&) {
        EXPECT_EQ(Items("extensions"), (QStringList{"C", "H", "CPP", "CC", "CXX", "HPP", "*"}));
        EXPECT_EQ(Items("helpfiles"), (QStringList{"man:3,2,3p,7"}));
        SelectRow("extensions", 6);
        EXPECT_EQ(Items("helpfiles"), (QStringList{"man:1,8,5"}));
        // The spaces are taken out, so " 2, 3 " is stored as "man:2,3".
        addManPages(" 2, 3 ");
        EXPECT_EQ(offered, "1,8,5") << "the dialog offers the extension's default sections";
        EXPECT_EQ(Items("helpfiles"), (QStringList{"man:1,8,5", "man:2,3"}));
        // Text that is no list of section names is refused with a message. Cancelling in the next
        // line adds nothing either, but gives no message, so the count stays at one.
        addManPages("$(id);-x");
        addManPages(nullptr);
        EXPECT_EQ(Items("helpfiles"), (QStringList{"man:1,8,5", "man:2,3"}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Manual sections are names such as 3, 2 or 3p, separated by commas.");
        SelectRow("extensions", 0);
        // An empty answer is valid and differs from a cancel: it adds a plain "man" without
        // sections.
        addManPages("");
        EXPECT_EQ(offered, "3,2,3p,7");
        EXPECT_EQ(Items("helpfiles"), (QStringList{"man:3,2,3p,7", "man"})) << "no sections: man's own order";
        SelectRow("helpfiles", 0);
        Click("deleteHelpfile");
        EXPECT_EQ(Items("helpfiles"), (QStringList{"man"}));
        PressOk();
    }));
    Profile& profile = app->AppProfile();
    EXPECT_EQ(profile.GetString("Help", "C"), "man");
    // An extension that was not touched is written with its default, since OK stores the page's
    // whole list.
    EXPECT_EQ(profile.GetString("Help", "HPP"), "man:3,2,3p,7");
    EXPECT_EQ(profile.GetString("Help", "*"), "man:1,8,5;man:2,3");
}

// --- the Keyboard page ---

class KeyboardPageTest : public OptionsSheetTest {
protected:
    CKeyboardPage* Page() { return qobject_cast<CKeyboardPage*>(m_sheet->PageWidget(kPageKeyboard)); }
    // Sets the key sequence on the field directly, without key events, and adds nothing to the map
    // until "addKey" is clicked or OnAddKey is called.
    void PressNewKey(Qt::Key key, Qt::KeyboardModifiers mods) {
        auto* edit = Child<QKeySequenceEdit>("newKey");
        edit->clear();
        edit->setKeySequence(QKeySequence(QKeyCombination(mods, key)));
    }
};

TEST_F(KeyboardPageTest, OkChoosesTheMapAndKeepsOwnKeysInTheKeysSection) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsKeyboard, [&](COpProperties&) {
        auto* keymap = Child<QComboBox>("keymap");
        keymap->setCurrentIndex(keymap->findText("Common"));
        // Changing the index from code does not send activated, which Qt keeps for a choice made
        // by the user, so the signal is sent by hand for the page to load the map.
        Q_EMIT keymap->activated(keymap->currentIndex());
        EXPECT_EQ(Page()->Working().CommandOf(Qt::Key_F, Qt::ControlModifier), kFind);
        // The Common map already gives this command Ctrl+D. The new key is added to it, and the
        // result lists both.
        Page()->SelectCommand(kDuplicateLine);
        PressNewKey(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        Click("addKey");
        Page()->SelectCommand(kOutline);
        Click("removeKeys");
        PressOk();
    }));
    EXPECT_EQ(g_options.m_keymap, "Common");
    EXPECT_EQ(KeymapInUse().KeyText(kDuplicateLine), "Ctrl+D, Ctrl+Shift+D");
    EXPECT_TRUE(KeymapInUse().KeysOf(kOutline).empty());
    const std::string profile = ProfileText();
    // Holds just the commands that differ from the chosen map, each with its full list of keys.
    // The empty value means that the command has had its keys taken away.
    EXPECT_NE(profile.find("[Keys]\n32852=\n32942=Ctrl+D, Ctrl+Shift+D\n"), std::string::npos) << profile;
    // The menus show the keys of the map in use.
    Frame().UpdateCommandUi();
    // The key follows a tab in the menu text. A command without a key, such as the outline here,
    // has no tab either.
    EXPECT_EQ(Frame().Action(kFind)->text(), "&Search...\tCtrl+F");
    EXPECT_EQ(Frame().Action(kSelectAll)->text(), "Select &all\tCtrl+A");
    EXPECT_EQ(Frame().Action(kOutline)->text(), "O&utline");
    EXPECT_EQ(Frame().Action(kFileClose)->text(), "&Close\tCtrl+W");
    // The map in use is global, so the default is put back for the tests that follow.
    UseKeymap(Keymap());
}

TEST_F(KeyboardPageTest, AKeyAnotherCommandHoldsIsRefusedWithAMessage) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsKeyboard, [&](COpProperties&) {
        Page()->SelectCommand(kDuplicateLine);
        // The sheet starts on the default map, in which Ctrl+F selects all, so this key is taken.
        PressNewKey(Qt::Key_F, Qt::ControlModifier);
        // Called directly and not through the button, to get at its answer.
        EXPECT_FALSE(Page()->OnAddKey());
        EXPECT_TRUE(Page()->Working().KeysOf(kDuplicateLine).empty());
        EXPECT_EQ(Page()->Working().CommandOf(Qt::Key_F, Qt::ControlModifier), kSelectAll);
        PressOk();
    }));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Ctrl+F is already the key of \"Select all\".");
    // The refusal left the map as it was, so OK finds no difference to write.
    EXPECT_EQ(ProfileText().find("[Keys]"), std::string::npos) << "nothing of one's own to keep";
}

TEST_F(KeyboardPageTest, CancelKeepsTheMapInUse) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(RunSheet(kOptionsKeyboard, [&](COpProperties&) {
        Page()->SelectCommand(kDeleteLine);
        Click("removeKeys");
        PressCancel();
    }));
    // The keys were removed from the page's working copy, and the map in use still has its Ctrl+Y.
    EXPECT_EQ(KeymapInUse().KeyText(kDeleteLine), "Ctrl+Y");
}

// [Keys] read at the start: own keys on top of the map, a taken key or a line that is no
// list of keys left out with one message, and the profile keeps every line.
TEST_F(KeyboardPageTest, TheKeysSectionIsReadAtTheStartAndItsFaultsAreTold) {
    // One good line and three faulty ones: a key held by another command, a text that names no key
    // and a number that belongs to no command. The map's name is in small letters and must be
    // recognised all the same.
    WriteProfile(
        "[Options]\nKeymap=common\n[Keys]\n32942=Ctrl+Shift+D\n32782=Ctrl+E\n32826=Ctrl+Nonsense\n"
        "99999=Ctrl+1\n");
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(KeymapInUse().Kind(), KeymapKind::Common);
    // A line in the section replaces the map's keys for that command: Ctrl+D is gone and not
    // merely joined by the new key.
    EXPECT_EQ(KeymapInUse().KeyText(kDuplicateLine), "Ctrl+Shift+D");
    EXPECT_EQ(KeymapInUse().KeyText(kDeleteLine), "Ctrl+Shift+K") << "the refused line keeps the map's keys";
    EXPECT_EQ(KeymapInUse().KeyText(kGotoLine), "Ctrl+G");
    // The three faults are gathered into one message, so the start is not held up by a row of
    // dialogs.
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& text = ui.messages[0].text;
    EXPECT_NE(text.find("Ctrl+E is already the key of \"Last edit\"."), std::string::npos) << text;
    EXPECT_NE(text.find("\"Ctrl+Nonsense\" is not a list of keys."), std::string::npos) << text;
    EXPECT_NE(text.find("99999: no command has this number."), std::string::npos) << text;
    // A line that could not be used stays in the profile, where the user can correct it.
    EXPECT_NE(ProfileText().find("32826=Ctrl+Nonsense"), std::string::npos);
    UseKeymap(Keymap());
}

}  // namespace
}  // namespace lum::test
