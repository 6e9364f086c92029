// The language server client with the real clangd on a small project made in the test:
// an error underlined, told and listed, then gone once fixed; a struct member completed
// as one undo step; a jump to a definition in another file and back; the references of a
// function in the results window; a rename accepted as a list, the open document one undo
// step and the closed files saved.

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QToolTip>
#include <QtTest/QTest>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "lsp/completion_popup.h"
#include "lsp/lsp_client.h"
#include "lsp/lsp_fixture.h"
#include "platform/disk_file.h"
#include "platform/platform_paths.h"
#include "resources/command_ids.h"
#include "search/search_results_window.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"
#include "tools/output_commands.h"
#include "tools/output_window.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

// Tests search these texts for offsets and compare lines of them: "Point" is at 7 and "area" at 37
// in the header. A change here has to be carried into the expected strings below.
constexpr const char* kHeader = "struct Point { int x; int yy; };\nint area(struct Point p);\n";
constexpr const char* kSource = "#include \"point.h\"\n\nint area(struct Point p) { return p.x * p.yy; }\n";

class ClangdTest : public LspTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without clangd
        // reports this message instead of a row of timeouts.
        ASSERT_FALSE(FindProgramOnPath("clangd").empty()) << "clangd is missing; make deps installs it";
        // Marks the folder as the project root and makes clangd read the sources as C11. It has to
        // exist before a document is opened.
        MakeFile("compile_flags.txt", "-std=c11\n");
        MakeFile("point.h", kHeader);
        ASSERT_TRUE(Start());
    }
};

// A project with a compilation database, indexed in the background: the uses of a name in
// files that are not open are known too.
class IndexedClangdTest : public LspTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(FindProgramOnPath("clangd").empty()) << "clangd is missing; make deps installs it";
        std::string entries;
        // Only the sources get an entry; the header is reached through their includes. The comma
        // goes in front of each entry except the first, which keeps the array valid JSON.
        for (const char* file : {"main.c", "point.c"})
            entries += std::string(entries.empty() ? "" : ",") + "{\"directory\":\"" + dir.Path() + "\",\"file\":\"" +
                       file + "\",\"arguments\":[\"cc\",\"-std=c11\",\"-c\",\"" + file + "\"]}";
        MakeFile("compile_commands.json", "[" + entries + "]");
        MakeFile("point.h", kHeader);
        MakeFile("point.c", kSource);
        MakeFile("main.c",
                 "#include \"point.h\"\nint main(void) {\n  struct Point p = {2, 3};\n"
                 "  return area(p) + area(p);\n}\n");
        // Has to be written before Start, so that the application finds the setting when it puts
        // the server's command together. Without the background index, uses in closed files would
        // be missing.
        WriteProfile("[Language servers]\nBackground index=1\n");
        ASSERT_TRUE(Start());
    }

    // Waits until the index knows every use of the name at pos of doc: count of them.
    bool WaitForUses(CLumDoc& doc, TextPos pos, int count) {
        int found = 0;
        // Indexing goes on after the document is ready, and an early answer may hold only some of
        // the uses. So the same request is repeated, up to 100 times, until enough come back. A
        // single request without an answer in time gives up at once.
        for (int tries = 0; tries < 100 && found < count; ++tries) {
            bool answered = false;
            // The declaration is asked for too, so the count covers declarations and definitions
            // as well as calls.
            Client().ServerOf(doc)->RequestAt("textDocument/references", doc, pos,
                                              QJsonObject{{"context", QJsonObject{{"includeDeclaration", true}}}},
                                              [&](const QJsonValue& result, const QJsonObject&) {
                                                  found = static_cast<int>(result.toArray().size());
                                                  answered = true;
                                              });
            if (!ProcessEventsUntil([&] { return answered; }, kServerWaitMs))
                return false;
            // The condition is always false, so this is a pause of 200 ms in which events are
            // still handled, unlike a plain sleep.
            if (found < count)
                ProcessEventsUntil([] { return false; }, 200);
        }
        return found >= count;
    }
};

TEST_F(ClangdTest, AnErrorIsUnderlinedToldListedAndGoneOnceFixed) {
    CLumDoc& doc = OpenReady(MakeFile("main.c", "int main(void) {\n  int fine = 1;\n  return missing + fine;\n}\n"));
    // Diagnostics arrive from the server on their own some time after the document is opened, so
    // they have to be waited for.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Diagnostics(doc).empty(); }, kServerWaitMs));
    // A copy, because the edits below move and then empty the list. The two lines in front take 17
    // and 16 characters and "  return " takes 9, so "missing" covers 42 to 49.
    const Diagnostic first = Diagnostics(doc).front();
    EXPECT_EQ(first.severity, DiagnosticSeverity::Error);
    EXPECT_EQ(doc.Buffer().GetText(first.start, first.end), "missing");
    EXPECT_NE(first.message.find("missing"), std::string::npos) << first.message;

    // A dot in the gutter beside its line, in the error colour, told as its note.
    std::vector<GutterMark> marks;
    // Gutter lines count from 1, while LineOf in the other tests counts from 0.
    doc.Marks().MarksOfLines(1, 4, marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].line, 3);
    EXPECT_EQ(marks[0].kind, GutterMarkKind::Dot);
    EXPECT_EQ(marks[0].color, g_appSettings.m_colors[kColorError].rgb);
    EXPECT_NE(marks[0].note.find("missing"), std::string::npos);
    // A line typed above moves the dot down with its line at once.
    Replace(doc, 0, 0, "\n");
    marks.clear();
    // One line more than before, since the text has grown by a line. No new answer is awaited: the
    // mark has to follow the edit by itself.
    doc.Marks().MarksOfLines(1, 5, marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].line, 4);
    ASSERT_TRUE(Route(cmd::kUndo));
    // The undo must bring the diagnostic back to its old offset, because the steps below go on
    // using the positions in first.
    ASSERT_EQ(Diagnostics(doc).front().start, first.start);

    // Underlined in the error colour, and the lines without a diagnostic are not.
    CLumView& view = ViewOf(doc);
    const QColor red(g_appSettings.m_colors[kColorError].rgb.red, g_appSettings.m_colors[kColorError].rgb.green,
                     g_appSettings.m_colors[kColorError].rgb.blue);
    const QImage shot = view.viewport()->grab().toImage();
    const QRect errorRow = view.LineSpanRect(first.start, first.start);
    // Position 17, the start of the second line, which has no error and serves as the
    // counterexample.
    const QRect fineRow = view.LineSpanRect(doc.Buffer().MoveLines(0, 1), doc.Buffer().MoveLines(0, 1));
    // The count is only bounded from below, so the test does not depend on the exact shape of the
    // underline. The clean row, in contrast, must hold no pixel of the colour.
    EXPECT_GT(PixelsOf(shot, errorRow, red), 3);
    EXPECT_EQ(PixelsOf(shot, fineRow, red), 0);
    // A window that wraps long lines underlines the same row.
    view.SetWrapping(true);
    // The row is measured again because wrapping may lay the lines out differently.
    EXPECT_GT(PixelsOf(view.viewport()->grab().toImage(), view.LineSpanRect(first.start, first.start), red), 3);
    view.SetWrapping(false);

    // Listed as a compiler line for Next error, which goes there and tells it.
    COutputWindow* window = OutputCommandsOf(*app)->ExistingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Output().MessageCount(), 1u);
    // The caret starts away from the error, so that finding it there afterwards proves the jump.
    view.SetCaretAndSelection(0, kNoPos, kNoPos);
    // Emptied so that a text shown earlier cannot satisfy the check below.
    ui.statusTexts.clear();
    ASSERT_TRUE(Route(cmd::kNextError));
    EXPECT_EQ(view.CaretPos(), first.start);
    EXPECT_TRUE(StatusMentions("missing"));

    // The caret on it tells it in the status bar.
    view.SetCaretAndSelection(0, kNoPos, kNoPos);
    ui.statusTexts.clear();
    // Two characters into "missing", at 44: the whole range counts, not just its start.
    view.SetCaretAndSelection(first.start + 2, kNoPos, kNoPos);
    EXPECT_TRUE(StatusMentions("error: "));

    ui.statusTexts.clear();
    // Turns the line into "return 0 + fine;", which compiles. The diagnostic goes away only with
    // the server's next report, hence the wait.
    Replace(doc, first.start, first.end - first.start, "0");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Diagnostics(doc).empty(); }, kServerWaitMs));
    // The fixed error's text leaves the status bar with it.
    ASSERT_FALSE(ui.statusTexts.empty());
    EXPECT_EQ(ui.statusTexts.back(), "");
    EXPECT_EQ(window->Output().MessageCount(), 0u);
    marks.clear();
    doc.Marks().MarksOfLines(1, 4, marks);
    EXPECT_TRUE(marks.empty());
    // The old rectangle still fits: wrapping is off again and the fix stayed within its line.
    EXPECT_EQ(PixelsOf(view.viewport()->grab().toImage(), errorRow, red), 0);
}

TEST_F(ClangdTest, AStructMemberIsCompletedAsOneUndoStep) {
    CLumDoc& doc = OpenReady(
        MakeFile("main.c", "#include \"point.h\"\nint main(void) {\n  struct Point p = {0};\n  return p;\n}\n"));
    CLumView& view = ViewOf(doc);
    // Between the p and the semicolon of the return statement. The search string includes the
    // closing brace's line, so it cannot match anywhere earlier.
    const TextPos afterP = static_cast<TextPos>(doc.Buffer().GetText(0, doc.Buffer().Length()).find("p;\n}") + 1);
    view.SetCaretAndSelection(afterP, kNoPos, kNoPos);
    CCompletionPopup& popup = *Client().CompletionPopup();
    // Typing the dot is enough to open the list; no command is given.
    QTest::keyClick(&view, '.');
    ASSERT_TRUE(ProcessEventsUntil([&] { return popup.IsShown(); }, kServerWaitMs));
    EXPECT_TRUE(popup.ShownLabels().contains("x")) << popup.ShownLabels().join(",").toStdString();
    EXPECT_TRUE(popup.ShownLabels().contains("yy")) << popup.ShownLabels().join(",").toStdString();
    QTest::keyClick(&view, 'y');
    // The letter narrows the list that is already open until only the name starting with y is
    // left.
    ASSERT_TRUE(ProcessEventsUntil([&] { return popup.ShownLabels() == QStringList{"yy"}; }));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_FALSE(popup.IsShown());
    // Return was taken by the list: the member is complete and no line break has entered the text.
    EXPECT_EQ(LineOf(doc, 3), "  return p.yy;\n");
    // Three characters past the p: the dot and both letters of "yy".
    EXPECT_EQ(view.CaretPos(), afterP + 3);
    ASSERT_TRUE(Route(cmd::kUndo));
    // The undo removes the completion only. The dot and the y typed by hand stay, so the
    // completion is a step of its own.
    EXPECT_EQ(LineOf(doc, 3), "  return p.y;\n");

    // Escape closes the list and leaves the text alone.
    view.SetCaretAndSelection(afterP + 2, kNoPos, kNoPos);
    // The list is asked for by command this time, with the caret behind the typed y, where no dot
    // has just been entered.
    ASSERT_TRUE(Route(cmd::kCompleteSymbol));
    ASSERT_TRUE(ProcessEventsUntil([&] { return popup.IsShown(); }, kServerWaitMs));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(popup.IsShown());
    EXPECT_EQ(LineOf(doc, 3), "  return p.y;\n");
}

TEST_F(ClangdTest, ADefinitionInAnotherFileAndBack) {
    const std::string header = dir.File("point.h");
    CLumDoc& doc = OpenReady(
        MakeFile("main.c", "#include \"point.h\"\nint main(void) {\n  struct Point p = {0};\n  return p.x;\n}\n"));
    CLumView& view = ViewOf(doc);
    // Two characters into the name, so the word around the caret has to be used. The include line
    // does not match, because its "point" is in lower case.
    const TextPos onPoint = static_cast<TextPos>(doc.Buffer().GetText(0, doc.Buffer().Length()).find("Point p") + 2);
    view.SetCaretAndSelection(onPoint, kNoPos, kNoPos);
    ASSERT_TRUE(Route(cmd::kGotoDefinition));
    ASSERT_TRUE(ProcessEventsUntil([&] { return app->ActiveDocument() && app->ActiveDocument()->PathName() == header; },
                                   kServerWaitMs));
    // The caret lands on the name itself, at 7, not at the start of the struct line.
    EXPECT_EQ(app->ActiveView()->CaretPos(), static_cast<TextPos>(std::string(kHeader).find("Point")));
    ASSERT_TRUE(Route(cmd::kJumpBack));
    EXPECT_EQ(app->ActiveDocument(), &doc);
    // Both the document and the exact position inside the name are restored.
    EXPECT_EQ(app->ActiveView()->CaretPos(), onPoint);

    // Ctrl+click on the name goes there too.
    view.SetCaretAndSelection(0, kNoPos, kNoPos);
    // One pixel to the right of the character's left edge, so the click falls on the character and
    // not on the border to its neighbour. The caret was moved to 0 before, so only the click can
    // pick the name.
    const QPoint onName(view.XOfPosition(onPoint) + 1, view.LineSpanRect(onPoint, onPoint).center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, onName);
    ASSERT_TRUE(ProcessEventsUntil([&] { return app->ActiveDocument() && app->ActiveDocument()->PathName() == header; },
                                   kServerWaitMs));
}

TEST_F(ClangdTest, TheSourceBesideAHeaderAndWhatANameIs) {
    // Written before the header is opened, so that there is a source file to switch to.
    const std::string source = MakeFile("point.c", kSource);
    CLumDoc& header = OpenReady(dir.File("point.h"));
    ASSERT_TRUE(Route(cmd::kSwitchHeaderSource));
    ASSERT_TRUE(ProcessEventsUntil([&] { return app->ActiveDocument() && app->ActiveDocument()->PathName() == source; },
                                   kServerWaitMs));
    // Switching files is remembered as a jump too, so the same command leads back.
    ASSERT_TRUE(Route(cmd::kJumpBack));
    ASSERT_EQ(app->ActiveDocument(), &header);

    CLumView& view = ViewOf(header);
    view.SetCaretAndSelection(static_cast<TextPos>(std::string(kHeader).find("area")), kNoPos, kNoPos);
    // A tooltip left over from earlier would end the wait below before the answer has come.
    QToolTip::hideText();
    ASSERT_TRUE(Route(cmd::kSymbolInfo));
    ASSERT_TRUE(ProcessEventsUntil([] { return QToolTip::isVisible(); }, kServerWaitMs));
    EXPECT_TRUE(QToolTip::text().contains("area")) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains("struct Point")) << QToolTip::text().toStdString();
}

TEST_F(IndexedClangdTest, ReferencesAreListedInTheResultsWindow) {
    CLumDoc& doc = OpenReady(dir.File("main.c"));
    CLumView& view = ViewOf(doc);
    const auto onArea = static_cast<TextPos>(doc.Buffer().GetText(0, doc.Buffer().Length()).find("area"));
    view.SetCaretAndSelection(onArea, kNoPos, kNoPos);
    // Waiting until the index is complete matters because the command asks only once: started
    // earlier, it could list fewer uses. The four are two calls in main.c, the definition and the
    // declaration.
    ASSERT_TRUE(WaitForUses(doc, onArea, 4));
    ASSERT_TRUE(Route(cmd::kFindReferences));
    CSearchResults* results = nullptr;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            // The results window is a top level window of its own and appears only after the
            // server's answer, so the search is repeated while events are handled.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<CSearchResults*>(widget); found && found->isVisible())
                    results = found;
            return results != nullptr;
        },
        kServerWaitMs));
    const std::vector<std::string>& entries = results->Entries();
    const auto has = [&](const std::string& entry) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    // All entries in one string, shown when a check fails.
    std::string all;
    for (const std::string& entry : entries)
        all += entry + "|";
    EXPECT_EQ(entries.size(), 4u) << all;
    // An entry is the path, the line counted from 1 and the line's text with its indentation kept,
    // hence the three spaces.
    EXPECT_TRUE(has(dir.File("main.c") + ": 4   return area(p) + area(p);")) << all;
    EXPECT_TRUE(has(dir.File("point.c") + ": 3 int area(struct Point p) { return p.x * p.yy; }")) << all;
    EXPECT_TRUE(has(dir.File("point.h") + ": 2 int area(struct Point p);")) << all;
    results->close();
}

TEST_F(IndexedClangdTest, ARenameIsAcceptedAsAListAndMadeEverywhere) {
    // The definition's file is open; the header is not.
    CLumDoc& definition = OpenReady(dir.File("point.c"));
    // Opened last, which makes it the active document that the commands below work on.
    CLumDoc& doc = OpenReady(dir.File("main.c"));
    // The three lines in front plus the 9 characters of "  return " give the first letter of the
    // first call. A rename before the index is complete could miss files.
    ASSERT_TRUE(WaitForUses(
        doc, static_cast<TextPos>(LineOf(doc, 0).size() + LineOf(doc, 1).size() + LineOf(doc, 2).size() + 9), 4));
    CLumView& view = ViewOf(doc);
    view.SetCaretAndSelection(static_cast<TextPos>(doc.Buffer().GetText(0, doc.Buffer().Length()).find("area")), kNoPos,
                              kNoPos);
    // Stands in for the dialog that asks for the new name. The asker is static and outlives this
    // test, so the previous one is kept and put back once the rename is done.
    const CLspClient::NameAsker previous = CLspClient::SetNameAsker([](const std::string& old) {
        EXPECT_EQ(old, "area");
        return std::optional<std::string>("surface");
    });
    // Queued before the command runs, because the list of changes is confirmed in a message while
    // the test waits for events.
    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(Route(cmd::kRenameSymbol));
    ASSERT_TRUE(ProcessEventsUntil([&] { return LineOf(doc, 3).find("surface") != std::string::npos; }, kServerWaitMs));
    CLspClient::SetNameAsker(previous);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.back().text.find("Rename area to surface"), std::string::npos) << ui.messages.back().text;
    EXPECT_EQ(LineOf(doc, 3), "  return surface(p) + surface(p);\n");
    // This document is open, so the change is looked for in its buffer.
    EXPECT_EQ(LineOf(definition, 2), "int surface(struct Point p) { return p.x * p.yy; }\n");
    std::string header;
    // The header has no open document, so its change must already be on disk. The struct line is
    // compared as well, to show that nothing else was touched.
    ASSERT_EQ(ReadRegularFile(dir.File("point.h"), header), FileError::None);
    EXPECT_EQ(header, "struct Point { int x; int yy; };\nint surface(struct Point p);\n");
    // One undo step takes the open document's part back whole.
    ASSERT_TRUE(Route(cmd::kUndo));
    // Both replacements on the line go back with a single undo.
    EXPECT_EQ(LineOf(doc, 3), "  return area(p) + area(p);\n");
}

}  // namespace
}  // namespace lum::test
