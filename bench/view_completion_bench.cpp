// What showing clangd's completion list costs once its answer has come: the answer for
// "p->" on a struct of 300 members, and the names of a whole scope (the standard headers'
// included), parsed, sorted, filtered and shown under the caret. The answers are clangd's
// own, asked once of the real server; the time is the CPU time of the program's thread
// from the answer to the list on screen.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QMdiArea>
#include <QTemporaryDir>

#include <fstream>

#include "lsp/completion_popup.h"
#include "lsp/lsp_client.h"
#include "platform/platform_paths.h"
#include "services/app_services.h"
#include "settings/profile.h"
#include "view_bench_support.h"

namespace lum::bench {
namespace {

// The application as far as the language servers need it: a profile and nothing else.
class BenchServices final : public IAppServices {
public:
    explicit BenchServices(const std::string& profilePath) : m_profile(profilePath) {}
    QObject& Owner() override { return m_owner; }
    void AddCommandTarget(ICommandTarget*) override {}
    QMainWindow* MainWindow() override { return nullptr; }
    QMdiArea* MdiArea() override { return nullptr; }
    QToolBar* FirstToolbar() override { return nullptr; }
    QToolBar* SecondToolbar() override { return nullptr; }
    CSearchBox* SearchBox() override { return nullptr; }
    ICommandRouter* Router() override { return nullptr; }
    void UpdateCommandUi() override {}
    void SetToolItems(const std::vector<std::string>&) override {}
    CLumView* ActiveView() override { return nullptr; }
    CLumDoc* ActiveDocument() override { return nullptr; }
    std::vector<CLumDoc*> OpenDocuments() override { return {}; }
    CLumDoc* FindDocument(const std::string&) override { return nullptr; }
    CLumDoc* OpenDocumentFile(const std::string&) override { return nullptr; }
    std::vector<QMdiSubWindow*> WindowsOf(const CLumDoc*) override { return {}; }
    QMdiSubWindow* NewWindowOf(CLumDoc&) override { return nullptr; }
    CLumDoc* DocumentOfWindow(QMdiSubWindow*) override { return nullptr; }
    void ActivateWindow(QMdiSubWindow*) override {}
    Profile& AppProfile() override { return m_profile; }
    const Profile& SystemProfile() const override { return m_profile; }
    QPrinter& Printer() override { std::abort(); }
    bool IsShellPrint() const override { return false; }
    bool PrintsAndEnds() const override { return false; }

private:
    QObject m_owner;
    Profile m_profile;
};

std::string Source(int members) {
    std::string text = "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n\nstruct Big {\n";
    for (int i = 0; i < members; ++i)
        text += "  int member" + std::to_string(i) + ";\n";
    text += "};\n\nint use(struct Big* p) {\n  return p->member0;\n}\n\nint main(void) {\n  return 0;\n}\n";
    return text;
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return done();
}

void BM_CompletionListShownAfterTheAnswer(benchmark::State& state) {
    if (FindProgramOnPath("clangd").empty()) {
        state.SkipWithError("clangd is not installed");
        return;
    }
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    const std::string text = Source(300);
    std::ofstream(root + "/big.c") << text;
    std::ofstream(root + "/compile_flags.txt") << "-std=c11\n";
    BenchServices services(root + "/lum.ini");
    CLspClient client(services);
    BenchDocument document(text);
    document.Doc().SetPathName(root + "/big.c");
    CLumView& view = document.AddView();
    client.DocumentNamed(document.Doc());
    CLspServer* server = client.ServerOf(document.Doc());
    if (!server || !WaitFor([&] { return server->ReportsOn(document.Doc()) > 0; })) {
        state.SkipWithError("clangd did not look at the file");
        return;
    }
    // "p->" for the members, the start of a statement in main for a whole scope.
    const TextPos caret = state.range(0) == 0 ? static_cast<TextPos>(text.find("p->member0") + 3)
                                              : static_cast<TextPos>(text.find("return 0;"));
    view.SetCaretAndSelection(caret, kNoPos, kNoPos);
    QJsonValue answer;
    bool answered = false;
    server->RequestAt("textDocument/completion", document.Doc(), caret, {},
                      [&](const QJsonValue& result, const QJsonObject&) {
                          answer = result;
                          answered = true;
                      });
    if (!WaitFor([&] { return answered; })) {
        state.SkipWithError("clangd did not answer");
        return;
    }
    CCompletionPopup& popup = *client.CompletionPopup();
    std::vector<double> samples;
    qsizetype shown = 0;
    for (auto _ : state) {
        const double start = ThreadMicros();
        popup.ShowAnswer(view, answer);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
        state.PauseTiming();
        if (!popup.IsShown())
            state.SkipWithError("no list was shown");
        shown = popup.ShownLabels().size();
        popup.Close();
        state.ResumeTiming();
    }
    state.counters["names"] = static_cast<double>(shown);
    ReportPercentiles(state, samples);
    state.counters["answered"] = static_cast<double>(answer.toObject().value("items").toArray().size());
    document.CloseViews();
}
BENCHMARK(BM_CompletionListShownAfterTheAnswer)
    ->ArgName("scope")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
