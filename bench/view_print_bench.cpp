// Printing 10 MB of C to a PDF file with syntax highlighting and line numbers, against
// vim's `:hardcopy > file.ps` of the same file in the same run, in turn (target: at most 2x
// vim; without vim the benchmark says so and reports lum's time alone).

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "print/print_job.h"
#include "settings/print_options.h"
#include "settings/profile.h"
#include "view_bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBytes = 10u << 20;
constexpr int kRounds = 3;

double PrintOnce(const lum::TextBuffer& text, const lum::Profile& systemProfile, const std::string& pdf, int& pages) {
    lum::CPrintOptions options;
    options.m_header = "$FileName$ page $Page$";
    options.m_printLineNumbers = true;
    const auto start = Clock::now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    lum::PrintSource source;
    source.text = &text;
    source.font = QFont(QStringLiteral("DejaVu Sans Mono"));
    source.font.setPixelSize(13);
    source.syntaxColor = true;
    source.path = "/src/bench.c";
    lum::PrintJob job(source, options, systemProfile);
    job.Begin(printer, false);
    pages = job.PageCount();
    job.PrintPages(printer);
    job.End();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Print10MbVsVim(benchmark::State& state) {
    const std::string bytes = lum::bench::MakeCText(kBytes);
    const std::string path = lum::bench::WriteTempFile(bytes, "print-10mb.c");
    const std::string pdf = path + ".pdf";
    const std::string ps = path + ".ps";
    const std::string winIni = lum::bench::WriteTempFile("", "print-win.ini");
    const lum::Profile systemProfile(winIni);
    lum::TextBuffer text;
    text.Assign(bytes);
    const bool haveVim = lum::bench::HavePeer("vim");
    std::vector<double> lumTimes, vimTimes;
    int pages = 0;
    for (auto _ : state) {
        const double seconds = PrintOnce(text, systemProfile, pdf, pages);
        state.SetIterationTime(seconds);
        lumTimes.push_back(seconds);
        if (haveVim)
            vimTimes.push_back(lum::bench::RunPeer({"vim", "-es", "-N", "-u", "NONE", "-i", "NONE", "-c", "syntax on",
                                                    "-c", "hardcopy > " + ps, "-c", "qa!", path},
                                                   "/dev/null"));
    }
    const double lumMs = lum::bench::Median(lumTimes) * 1e3;
    state.counters["lum_ms"] = lumMs;
    state.counters["pages"] = pages;
    if (haveVim) {
        const double vimMs = lum::bench::Median(vimTimes) * 1e3;
        state.counters["vim_ms"] = vimMs;
        state.counters["ratio"] = lumMs / vimMs;
    } else {
        state.SetLabel("vim is not installed: lum's time alone");
    }
    for (const std::string& file : {path, pdf, ps, winIni})
        std::remove(file.c_str());
}

BENCHMARK(BM_Print10MbVsVim)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Expands to main, so it must stand outside the namespace; it creates the QApplication before any
// benchmark uses fonts or the printer.
LUM_GUI_BENCHMARK_MAIN()
