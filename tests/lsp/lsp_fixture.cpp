/*
 * Opens documents in a started program, runs its event loop until the language server has reported
 * on them, and reads back diagnostics, lines, pixels and status texts for the tests to compare.
 * The constructor allows servers before a test body can start the program. The helpers that go
 * through Client need the program to be running, because it dereferences what LanguageServersOf
 * returns for app.
 */
#include "lsp/lsp_fixture.h"

#include "lsp/lsp_client.h"
#include "platform/disk_file.h"
#include "text/lum_doc.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum::test {

LspTest::LspTest() { CLspClient::SetServersAllowed(true); }

CLspClient& LspTest::Client() { return *LanguageServersOf(*app); }

CLumDoc& LspTest::OpenReady(const std::string& path) {
    CLumDoc* doc = app->OpenDocumentFile(path);
    EXPECT_NE(doc, nullptr) << path;
    const bool ready = ProcessEventsUntil(
        [&] {
            const CLspServer* server = doc ? Client().ServerOf(*doc) : nullptr;
            // A ready server is not enough: it must also have reported on this document at least
            // once, or a test could look at diagnostics before they arrive.
            return server && server->IsReady() && server->ReportsOn(*doc) > 0;
        },
        kServerWaitMs);
    if (!ready) {
        std::string log;
        ReadRegularFile(CLspClient::LogPath(), log);
        const CLspServer* server = doc ? Client().ServerOf(*doc) : nullptr;
        // Only the last 3000 bytes of the log are shown; a shorter log is shown whole. State -1
        // means that there was no server at all.
        ADD_FAILURE() << "no server took " << path << " (state "
                      << (server ? static_cast<int>(server->CurrentState()) : -1) << "); the log ends:\n"
                      << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
    return *doc;
}

CLumView& LspTest::ViewOf(CLumDoc& doc) { return *DocViews::ViewsOf(&doc).front(); }

std::vector<Diagnostic> LspTest::Diagnostics(const CLumDoc& doc) {
    const DiagnosticList* list = Client().DiagnosticsOf(doc);
    return list ? list->Items() : std::vector<Diagnostic>{};
}

void LspTest::Replace(CLumDoc& doc, TextPos pos, std::int32_t length, const std::string& text) {
    // The step stays open until the function returns, so one undo takes back the deletion and the
    // insertion together.
    UndoStep step(doc);
    doc.DeleteRange(pos, length, -1, pos);
    doc.InsertString(pos, text, -1);
}

std::string LspTest::LineOf(const CLumDoc& doc, std::int32_t n) {
    const TextBuffer& text = doc.Buffer();
    const TextPos start = text.MoveLines(0, n);
    return text.GetText(start, std::min(text.LineEndOf(start) + 1, text.Length()));
}

int LspTest::PixelsOf(const QImage& image, const QRect& rect, const QColor& color) {
    int count = 0;
    // Clipping keeps pixelColor inside the image. The right and bottom of a QRect are inclusive,
    // hence the <= in the loops, and an empty intersection counts nothing.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb();
    return count;
}

bool LspTest::StatusMentions(const std::string& text) const {
    for (const std::string& status : ui.statusTexts)
        if (status.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace lum::test
