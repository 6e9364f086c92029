// The macro recorder in the running program: keys typed into a view are recorded, played
// back into another view, saved to and loaded from ".mac" files, and shown by "REC".
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "macro/macro_recorder_qt.h"
#include "resources/command_ids.h"
#include "search/find_dialog.h"
#include "support/temp_dir.h"
#include "text/lum_doc.h"
#include "view/doc_views.h"
#include "view/key_bindings.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using namespace cmd;

class MacroRecorderQtTest : public AppTest {
protected:
    void SetUp() override {
        first = MakeFile("first.txt", "");
        second = MakeFile("second.txt", "");
        ASSERT_TRUE(Start({first, second}));
        // The recorder already exists as a child of app after Start; here it is only looked up.
        recorder = app->findChild<CMacroRecorderQt*>();
        ASSERT_NE(recorder, nullptr);
        Frame().show();
        Frame().activateWindow();
        // Without an active window no widget gets the focus, and Focus would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    void TearDown() override { Exit(); }

    CLumView& ViewOf(const std::string& path) {
        for (CLumDoc* doc : app->Documents().Documents())
            if (doc->PathName() == path)
                return *DocViews::ViewsOf(doc).at(0);
        ADD_FAILURE() << "no view of " << path;
        throw std::runtime_error("no view");
    }
    static std::string TextOf(CLumView& view) {
        const auto& buffer = view.GetDocument().Buffer();
        return buffer.GetText(0, buffer.Length());
    }
    // Focuses view, as clicking into it would.
    static void Focus(CLumView& view) {
        view.setFocus();
        ProcessEventsUntil([&] { return QApplication::focusWidget() == &view; });
        ASSERT_EQ(QApplication::focusWidget(), &view);
    }
    void RecordInto(CLumView& view, const std::function<void()>& typing) {
        Focus(view);
        QTest::keyClick(&view, Qt::Key_F11);
        ASSERT_TRUE(recorder->Recorder().IsRecording());
        typing();
        QTest::keyClick(&view, Qt::Key_F11);
        ASSERT_FALSE(recorder->Recorder().IsRecording());
    }
    void PlayInto(CLumView& view) {
        Focus(view);
        QTest::keyClick(&view, Qt::Key_F12);
        EXPECT_TRUE(ProcessEventsUntil([&] { return recorder->Recorder().State() == MacroState::Idle; }));
        ProcessEvents();
    }
    std::vector<std::uint8_t> KeyDowns() const {
        std::vector<std::uint8_t> downs;
        for (std::size_t i = 0; i < recorder->Recorder().Count(); ++i)
            if (recorder->Recorder().Record(i).message == kWmKeyDown)
                downs.push_back(recorder->Recorder().Record(i).VirtualKey());
        return downs;
    }
    std::vector<int> Commands() const {
        std::vector<int> ids;
        for (std::size_t i = 0; i < recorder->Recorder().Count(); ++i)
            if (recorder->Recorder().Record(i).message == kWmCommand)
                ids.push_back(recorder->Recorder().Record(i).paramL);
        return ids;
    }
    QString RecPane() {
        Frame().UpdateCommandUi();
        return Frame().PaneText(kPaneRecording);
    }

    std::string first;
    std::string second;
    CMacroRecorderQt* recorder = nullptr;
};

// A macro keeps the commands its keys gave, so that another keymap plays the same commands:
// Classic's Ctrl+F selects all, where Common's would open the Find dialog, and Common's
// Ctrl+D duplicates a line, where Classic's does nothing.
TEST_F(MacroRecorderQtTest, AMacroRecordedUnderOneKeymapDoesTheSameUnderTheOther) {
    struct Case {
        KeymapKind recordedIn;
        Qt::Key key;
        const char* typedAfter;
        const char* expected;
    } cases[] = {
        {KeymapKind::Classic, Qt::Key_F, "x", "x"},
        {KeymapKind::Common, Qt::Key_D, "", "ab\nab"},
    };
    for (const Case& c : cases) {
        CLumView& source = ViewOf(first);
        CLumView& target = ViewOf(second);
        for (CLumView* view : {&source, &target}) {
            // The view hears of the new text, as a load tells it, before its caret is set.
            view->GetDocument().Buffer().Assign("");
            view->OnUpdate(nullptr, kHintEmptied, nullptr);
            view->SetCaretAndSelection(0, kNoPos, kNoPos);
        }
        UseKeymap(Keymap(c.recordedIn));
        RecordInto(source, [&] {
            QTest::keyClicks(&source, "ab");
            QTest::keyClick(&source, c.key, Qt::ControlModifier);
            QTest::keyClicks(&source, c.typedAfter);
        });
        ASSERT_EQ(TextOf(source), c.expected) << KeymapName(c.recordedIn);
        UseKeymap(Keymap(c.recordedIn == KeymapKind::Classic ? KeymapKind::Common : KeymapKind::Classic));
        PlayInto(target);
        EXPECT_EQ(TextOf(target), c.expected) << "recorded in " << KeymapName(c.recordedIn);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(g_pFindDialog, nullptr) << "the other map's key was played";
    }
    UseKeymap(Keymap());
}

TEST_F(MacroRecorderQtTest, TypingRecordedInOneViewPlaysBackIntoAnother) {
    CLumView& source = ViewOf(first);
    RecordInto(source, [&] {
        QTest::keyClicks(&source, "ab");
        QTest::keyClick(&source, Qt::Key_Return);
        QTest::keyClick(&source, Qt::Key_Up);
    });
    EXPECT_FALSE(recorder->FilterInstalled());
    // The typed keys in order, Up as the command it gave; the F11 that stopped the
    // recording is not among them.
    EXPECT_EQ(KeyDowns(), (std::vector<std::uint8_t>{'A', 'B', 0x0D}));
    EXPECT_EQ(Commands(), std::vector<int>{kLineUp});
    const std::string typed = TextOf(source);
    ASSERT_EQ(typed.substr(0, 2), "ab");
    ASSERT_GT(typed.size(), 2u);

    CLumView& target = ViewOf(second);
    PlayInto(target);
    EXPECT_FALSE(recorder->FilterInstalled());
    EXPECT_EQ(TextOf(target), typed);
    EXPECT_EQ(target.CaretLine(), source.CaretLine());
    EXPECT_EQ(target.CaretColumn(), source.CaretColumn());
    EXPECT_EQ(target.CaretLine(), 1);
    // Playing again types it all again, at the caret the first playback left.
    PlayInto(target);
    const std::string lineEnd = typed.substr(2);
    EXPECT_EQ(TextOf(target), "ab" + lineEnd + typed);
}

TEST_F(MacroRecorderQtTest, ShiftedAndUnmappedCharactersPlayBackAsTyped) {
    CLumView& source = ViewOf(first);
    // With a modifier QTest presses and releases Shift around the key, as a person would.
    RecordInto(source, [&] {
        QTest::keyClick(&source, 'Q', Qt::ShiftModifier);
        QTest::keyClick(&source, Qt::Key_Exclam, Qt::ShiftModifier);
        QTest::keyClick(&source, Qt::Key_Eacute, Qt::NoModifier);
    });
    // 0x10 is Shift, recorded as a key of its own each time. The e acute has no US key and becomes
    // a character record, so it is not in this list.
    EXPECT_EQ(KeyDowns(), (std::vector<std::uint8_t>{0x10, 'Q', 0x10, '1'}));
    const std::string typed = TextOf(source);
    CLumView& target = ViewOf(second);
    PlayInto(target);
    EXPECT_EQ(TextOf(target), typed);
    EXPECT_EQ(typed.substr(0, 2), "Q!");
    EXPECT_GT(typed.size(), 2u);  // and the e acute, in the document's code page
}

TEST_F(MacroRecorderQtTest, SavedMacroLoadsBackAndPlaysTheSameKeys) {
    CLumView& source = ViewOf(first);
    RecordInto(source, [&] { QTest::keyClicks(&source, "xy"); });
    const std::size_t count = recorder->Recorder().Count();
    // Copied out, because the next recording replaces the table.
    std::vector<EventMsg> recorded;
    for (std::size_t i = 0; i < count; ++i)
        recorded.push_back(recorder->Recorder().Record(i));

    const std::string path = dir.File("keys.mac");
    chooser.QueueSaveName(path);
    EXPECT_TRUE(Route(kMacroSave));
    ASSERT_EQ(chooser.saveRequests.size(), 1u);
    EXPECT_EQ(chooser.saveRequests[0].title, "Save Macro as");
    EXPECT_EQ(chooser.saveRequests[0].filters, (std::vector<FileFilter>{{"Macro files (*.mac)", "*.mac"}}));
    const std::string bytes = ReadFileBytes(path);
    // A macro file is as long as its records together, with no room for a header.
    EXPECT_EQ(bytes.size(), count * kEventRecordSize);
    // A macro that was saved is not asked about again.
    Route(kMacroSave);
    EXPECT_EQ(chooser.saveRequests.size(), 1u);

    // Replace the table, then load the file back.
    RecordInto(source, [&] { QTest::keyClicks(&source, "q"); });
    chooser.QueueOpenNames(OpenNamesAnswer{{path}, false});
    EXPECT_TRUE(Route(kMacroLoad));
    ASSERT_EQ(chooser.openRequests.size(), 1u);
    EXPECT_EQ(chooser.openRequests[0].title, "Load Macro");
    EXPECT_EQ(recorder->Commands().m_macroFile, path);
    // The table held the keys of "q" just before, so the old count and records can only have come
    // from the file.
    ASSERT_EQ(recorder->Recorder().Count(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(recorder->Recorder().Record(i), recorded[i]);

    CLumView& target = ViewOf(second);
    PlayInto(target);
    EXPECT_EQ(TextOf(target), "xy");

    // A cancelled load changes nothing.
    chooser.QueueOpenNames(std::nullopt);
    Route(kMacroLoad);
    EXPECT_EQ(recorder->Recorder().Count(), count);
}

TEST_F(MacroRecorderQtTest, RecShowsWhileRecordingAndPlayWhileRecordingOnlyStops) {
    EXPECT_EQ(RecPane(), "");
    EXPECT_FALSE(Frame().Router().Query(kMacroPlay).enabled);
    EXPECT_FALSE(Frame().Router().Query(kStopRecording).enabled);
    CLumView& source = ViewOf(first);
    Focus(source);
    QTest::keyClick(&source, Qt::Key_F11);
    EXPECT_EQ(RecPane(), "REC");
    EXPECT_TRUE(Frame().Router().Query(kStopRecording).enabled);
    // Play is enabled during a recording because it ends it, as the F12 below shows.
    EXPECT_TRUE(Frame().Router().Query(kMacroPlay).enabled);
    QTest::keyClicks(&source, "z");
    QTest::keyClick(&source, Qt::Key_F12);
    EXPECT_EQ(RecPane(), "");
    ProcessEvents();
    EXPECT_EQ(TextOf(source), "z");  // the recording ended without playing
    // The F12 that stopped the recording is dropped just as an F11 would be.
    EXPECT_EQ(KeyDowns(), (std::vector<std::uint8_t>{'Z'}));
    EXPECT_FALSE(recorder->FilterInstalled());

    // The toolbar's stop button ends a recording too; the click is no key to drop.
    QTest::keyClick(&source, Qt::Key_F11);
    QTest::keyClicks(&source, "w");
    EXPECT_TRUE(Route(kStopRecording));
    EXPECT_EQ(RecPane(), "");
    // A stop by command leaves no stop key in the table, so dropping the last key press here would
    // lose the 'W'.
    EXPECT_EQ(KeyDowns(), (std::vector<std::uint8_t>{'W'}));
    // With nothing to stop the command does nothing; it must not start a recording as F11 would.
    Route(kStopRecording);
    EXPECT_FALSE(recorder->Recorder().IsRecording());
}

TEST_F(MacroRecorderQtTest, StopKeyTakenByAWindowShortcutIsDroppedToo) {
    // Outside a view F11 is a shortcut of the main window and never reaches a widget.
    CLumView& source = ViewOf(first);
    Focus(source);
    QTest::keyClick(&source, Qt::Key_F11);
    QTest::keyClicks(&source, "k");
    auto* box = new QLineEdit(&Frame());
    box->show();
    box->setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::focusWidget() == box; }));
    QTest::keyClick(box, Qt::Key_F11);
    EXPECT_FALSE(recorder->Recorder().IsRecording());
    EXPECT_EQ(KeyDowns(), (std::vector<std::uint8_t>{'K'}));
    // The release of 'k' is still the last record.
    const MacroRecorder& table = recorder->Recorder();
    ASSERT_GT(table.Count(), 0u);
    EXPECT_EQ(table.Record(table.Count() - 1).message, kWmKeyUp);
    EXPECT_EQ(table.Record(table.Count() - 1).VirtualKey(), 'K');
}

TEST_F(MacroRecorderQtTest, KeysOfThePersonWaitWhileAMacroPlays) {
    CLumView& source = ViewOf(first);
    RecordInto(source, [&] { QTest::keyClicks(&source, "mn"); });
    CLumView& target = ViewOf(second);
    Focus(target);
    QTest::keyClick(&target, Qt::Key_F12);
    // F12 has put the filter in place at once, before the event loop plays the macro.
    EXPECT_TRUE(recorder->FilterInstalled());
    QTest::keyClicks(&target, "x");  // typed before the macro had its turns
    EXPECT_TRUE(ProcessEventsUntil([&] { return recorder->Recorder().State() == MacroState::Idle; }));
    ProcessEvents();
    // The x has not reached the text, neither before nor after the macro's keys.
    EXPECT_EQ(TextOf(target), "mn");
}

TEST_F(MacroRecorderQtTest, MouseClicksWhileRecordingAreLeftOutAndMiddleClicksKept) {
    CLumView& source = ViewOf(first);
    // The left edge of the first character of the first row: a click there puts the caret
    // before it.
    const QPoint lineStart(source.CharWidth() + 1, source.LineHeight() / 2);
    RecordInto(source, [&] {
        QTest::keyClicks(&source, "ab");
        QTest::mouseClick(source.viewport(), Qt::LeftButton, Qt::NoModifier, lineStart);
        QTest::mouseDClick(source.viewport(), Qt::LeftButton, Qt::NoModifier, lineStart);
        QTest::mouseClick(source.viewport(), Qt::LeftButton, Qt::NoModifier, lineStart);
        QTest::keyClicks(&source, "cd");
        QTest::mouseClick(source.viewport(), Qt::MiddleButton, Qt::NoModifier, lineStart);
    });
    ASSERT_EQ(TextOf(source), "cdab") << "the click moved the caret while recording";
    EXPECT_EQ(KeyDowns(), (std::vector<std::uint8_t>{'A', 'B', 'C', 'D'}));
    std::vector<std::uint16_t> buttons;
    for (std::size_t i = 0; i < recorder->Recorder().Count(); ++i) {
        const std::uint16_t message = recorder->Recorder().Record(i).message;
        if (message >= 512)
            buttons.push_back(message);
    }
    EXPECT_EQ(buttons, (std::vector<std::uint16_t>{519, 520})) << "only the middle button is recorded";

    CLumView& target = ViewOf(second);
    PlayInto(target);
    EXPECT_EQ(TextOf(target), "abcd") << "the left clicks are not played back";
}

TEST_F(MacroRecorderQtTest, InstallingTwiceKeepsOneRecorder) {
    // SetUp found a recorder already installed, so this call is the second and must add nothing.
    InstallMacroRecorder(*app);
    EXPECT_EQ(app->findChildren<CMacroRecorderQt*>().size(), 1);
}

}  // namespace
}  // namespace lum::test
