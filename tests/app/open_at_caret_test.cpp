// The view opens the file named under its caret through the application: the document
// comes up at the line of the message, and a document already open is only activated.

#include "app/main_frame.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "services/document_opener.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

class OpenAtCaretAppTest : public AppTest {};

TEST_F(OpenAtCaretAppTest, CompilerMessageOpensTheSourceAtItsLine) {
    std::string source;
    for (int i = 1; i <= 30; ++i)
        source += "line " + std::to_string(i) + "\n";
    const std::string main = MakeFile("main.c", source);
    const std::string errors = MakeFile("errors.txt", "main.c(12): error C2065\n");
    ScopedEnv include("INCLUDE", dir.Path());
    ASSERT_TRUE(Start({errors}));
    CLumView* messages = Frame().ActiveView();
    ASSERT_NE(messages, nullptr);
    messages->SetCaretAndSelection(3, kNoPos, kNoPos);
    ASSERT_TRUE(messages->OnCommand(cmd::kOpenFileAtCaret));
    ProcessEvents();
    ASSERT_EQ(Paths().size(), 2u);
    CLumView* opened = Frame().ActiveView();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetDocument().PathName(), main);
    EXPECT_EQ(opened->CaretLine(), 12);

    // Asked again, the open document is activated, not loaded twice.
    opened->SetCaretAndSelection(0, kNoPos, kNoPos);
    ASSERT_TRUE(messages->OnCommand(cmd::kOpenFileAtCaret));
    ProcessEvents();
    EXPECT_EQ(Paths().size(), 2u);
    EXPECT_EQ(OpenDocumentAtPath(main), &opened->GetDocument());
}

TEST_F(OpenAtCaretAppTest, NoOpenerOutlivesTheApplication) {
    const std::string file = MakeFile("x.txt", "x");
    ASSERT_TRUE(Start());
    Exit();
    app.reset();
    EXPECT_EQ(OpenDocumentAtPath(file), nullptr);
}

}  // namespace
}  // namespace lum::test
