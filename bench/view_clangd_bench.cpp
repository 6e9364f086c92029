// Typing into a 10,000-line C file with clangd attached and answering, beside the same
// without a server: one character with the repaint it causes (and whatever the server's
// reports cost meanwhile: their reading, the underlines, the repaints they bring), as
// median and 99th percentile of the CPU time of the program's thread.

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fstream>

#include "lsp/diagnostic_underlines.h"
#include "lsp/lsp_server.h"
#include "platform/platform_paths.h"
#include "view_bench_support.h"

namespace lum::bench {
namespace {

constexpr int kLines = 10000;

// Cuts the text just after its 10,000th line break. The 2 MB must hold that many, so lines may
// average about 209 bytes at most; otherwise at ends as npos, at + 1 wraps to 0 and the text comes
// out empty.
std::string TenThousandLines() {
    std::string text = MakeCText(std::size_t{2} << 20);
    std::size_t at = 0;
    for (int line = 0; line < kLines && at != std::string::npos; ++line)
        at = text.find('\n', at + 1);
    text.resize(at + 1);
    return text;
}

void BM_TypedCharacterWithRepaint(benchmark::State& state) {
    const bool attached = state.range(0) != 0;
    if (attached && FindProgramOnPath("clangd").empty()) {
        state.SkipWithError("clangd is not installed");
        return;
    }
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/big.c";
    const std::string text = TenThousandLines();
    std::ofstream(path) << text;
    // clangd takes its flags from this file for sources in the folder, so it needs no compilation
    // database.
    std::ofstream(folder.path().toStdString() + "/compile_flags.txt") << "-std=c11\n";
    BenchDocument document(text);
    // Replaces the path BenchDocument set itself, so that the document carries the name of the
    // file just written.
    document.Doc().SetPathName(path);
    CLumView& view = document.AddView();
    std::unique_ptr<CLspServer> server;
    if (attached) {
        server = std::make_unique<CLspServer>(std::vector<std::string>{"clangd", "--background-index=false"},
                                              folder.path().toStdString(), std::string());
        // With the view as context object, Qt drops the connection when CloseViews destroys the
        // view, though the server lives on until the function returns.
        QObject::connect(server.get(), &CLspServer::diagnosticsChanged, &view, [&view] { view.RepaintAll(); });
        CLumView::SetOverlayPainter([&server](const CLumView& shown, QPainter& painter, const QRect& clip) {
            if (const DiagnosticList* list = server->DiagnosticsOf(shown.GetDocument()))
                PaintUnderlines(shown, *list, painter, clip);
        });
        // Opened only after the signal and the painter are in place, so the first report already
        // leads to a repaint.
        server->Open(document.Doc());
        QElapsedTimer clock;
        clock.start();
        // Waits for the first report, at most 60 s, so that clangd's start stays out of the
        // samples. The loop ends on either condition, hence the second look at the count.
        while (server->ReportsOn(document.Doc()) == 0 && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (server->ReportsOn(document.Doc()) == 0) {
            state.SkipWithError("clangd did not look at the file");
            return;
        }
        state.counters["diagnostics"] = static_cast<double>(server->DiagnosticsOf(document.Doc())->Items().size());
    }
    view.SetCaretAndSelection(document.Doc().Buffer().LineStartOf(document.Doc().Buffer().Length() / 2), kNoPos,
                              kNoPos);
    // Handles the events left from the caret move before the first sample is taken.
    Settle();
    ReportPercentiles(state, TimeTypedCharacters(state, view));
    // The painter belongs to the class and refers to the local server, so it is cleared while the
    // server still exists.
    CLumView::SetOverlayPainter({});
    document.CloseViews();
}
// The fixed count gives both runs 1000 samples, and each run starts from a new document, so the
// typed characters of one do not reach the other.
BENCHMARK(BM_TypedCharacterWithRepaint)
    ->ArgName("clangd")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
