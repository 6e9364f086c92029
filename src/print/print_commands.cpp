/*
 * Runs the print and preview commands for the active view. Print settles the output and the page
 * range first, then redirects a PDF through PdfOutput, paginates with PrintJob::Begin, prints
 * under a progress window, and finally places or drops the PDF. Preview repeats Begin, PrintPages
 * and End for each repaint while the side bars are hidden. Both take their printer from the
 * application, so a range set for one job can still be on it at the next. The dialogs and the
 * printer query are replaceable function members.
 */
#include "print/print_commands.h"

#include <QDockWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include "display/glyph_table.h"
#include "platform/user_interface.h"
#include "print/pdf_fallback.h"
#include "print/pdf_output.h"
#include "print/print_progress.h"
#include "print/print_range_dialog.h"
#include "resources/command_ids.h"
#include "services/app_services.h"
#include "settings/options.h"
#include "settings/print_options.h"
#include "text/file_reports.h"
#include "view/lum_view.h"

namespace lum {
namespace {

bool RunPrintDialog(QPrinter& printer, bool hasSelection, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Set before exec so that the dialog opens on the selection when there is one, whatever range
    // an earlier job left on the printer.
    printer.setPrintRange(hasSelection ? QPrinter::Selection : QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

void RunPreviewDialog(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}

}  // namespace

PrintSource PrintSourceOf(CLumView& view) {
    PrintSource source;
    CLumDoc& doc = view.GetDocument();
    source.text = &doc.Buffer();
    source.font = view.ViewFont();
    source.screenDpiY = view.logicalDpiY();
    source.codePage = view.Glyphs().Page();
    source.syntaxColor = view.IsSyntaxColored();
    source.coloring = view.TreeColoring();
    source.path = doc.PathName();
    if (doc.DiskStatus().valid)
        source.fileTime = static_cast<std::time_t>(doc.DiskStatus().mtime);
    // Without a selection both ends stay kNoPos, which PrintJob::Begin takes as the whole text.
    if (view.HasSelection()) {
        source.selStart = view.SelStart();
        source.selEnd = view.SelEnd();
    }
    source.tabLength = g_options.m_tabLength;
    return source;
}

CPrintCommands::CPrintCommands(IAppServices& app)
    : QObject(&app.Owner()),
      m_choosePrinter(RunPrintDialog),
      m_showPreview(RunPreviewDialog),
      m_hasPrinter(SystemHasPrinter),
      m_choosePdfRange(CPrintRangeDialog::Choose),
      m_app(app) {
    setObjectName("printCommands");
}

bool CPrintCommands::OnCommand(int id) {
    if (id != cmd::kPrint && id != cmd::kPrintPreview)
        return false;
    CLumView* view = m_app.ActiveView();
    // The command counts as handled even with no view to print, so the caller gets true and
    // nothing happens.
    if (view == nullptr)
        return true;
    if (id == cmd::kPrint)
        Print(*view);
    else
        Preview(*view);
    return true;
}

bool CPrintCommands::OnUpdateCommand(CmdUI& ui) {
    if (ui.id != cmd::kPrint && ui.id != cmd::kPrintPreview)
        return false;
    ui.enabled = m_app.ActiveView() != nullptr;
    return true;
}

void CPrintCommands::Print(CLumView& view) {
    QPrinter& printer = m_app.Printer();
    // Declared before output and so destroyed after it: PdfOutput first gives the printer the
    // PDF's own name back, then this restores what the printer had before the offer.
    PdfFallback pdf(printer);
    if (NeedsPdfFallback(printer, m_hasPrinter)) {
        if (!pdf.Offer(view.GetDocument().PathName()))
            return;
        // A file printed for the shell holds the whole document.
        if (m_app.IsShellPrint())
            printer.setPrintRange(QPrinter::AllPages);
        else if (!m_choosePdfRange(printer, view.HasSelection(), m_app.MainWindow()))
            return;
    } else if (m_app.IsShellPrint()) {
        // No dialog runs for a shell print, so a range left by an earlier job must be cleared
        // here.
        printer.setPrintRange(QPrinter::AllPages);
    } else if (!m_choosePrinter(printer, view.HasSelection(), m_app.MainWindow())) {
        return;
    }
    // Made after the dialogs, since the user may pick PDF output there. For a printer that writes
    // no PDF file it changes nothing and is ready.
    PdfOutput output(printer);
    if (!output.Ready()) {
        ShowMessage(PrintNotStartedMessage(printer), MessageIcon::Exclamation);
        return;
    }
    PrintJob job(PrintSourceOf(view), g_printOptions, m_app.SystemProfile());
    {
        // Paints the view at once, because Begin paginates the whole text without returning to the
        // event loop.
        view.viewport()->repaint();
        WaitCursor wait;
        job.Begin(printer, printer.printRange() == QPrinter::Selection);
    }
    bool printed = false;
    bool cancelled = false;
    {
        PrintProgress progress(m_app.MainWindow());
        // PrintPages has ended its painter when it returns, so the PDF is fully written before
        // Finish moves it.
        printed = job.PrintPages(printer, progress.Callback());
        // Asked separately because a cancelled job still returns true from PrintPages. It then
        // leads to Finish(false), which gives None, so a cancel shows no message.
        cancelled = progress.WasCancelled();
    }
    job.End();
    // A cancelled PDF holds only the pages before the cancel: the old file stays.
    const FileError placed = output.Finish(printed && !cancelled);
    if (!printed)
        ShowMessage(PrintNotStartedMessage(printer), MessageIcon::Exclamation);
    else if (placed != FileError::None)
        ReportSaveFailure(output.Target(), placed);
}

void CPrintCommands::Preview(CLumView& view) {
    HideBarsForPreview();
    QPrinter& printer = m_app.Printer();
    // The preview shows what Print would print; it repaints on every change of its
    // settings, and each repaint paginates for the printer as it then stands.
    QPointer<CLumView> guard(&view);
    m_showPreview(printer, m_app.MainWindow(), [this, guard](QPrinter& target) {
        // The preview can ask for repaints long after this call was set up. The guard turns null
        // if the view is destroyed meanwhile, and the repaint then draws nothing.
        if (!guard)
            return;
        PrintJob job(PrintSourceOf(*guard), g_printOptions, m_app.SystemProfile());
        job.Begin(target, false);
        // A cancelled preview shows the pages made so far.
        PrintProgress progress(m_app.MainWindow());
        job.PrintPages(target, progress.Callback());
        job.End();
    });
    ShowHiddenBars();
}

void CPrintCommands::HideBarsForPreview() {
    m_hiddenForPreview.clear();
    QMainWindow* frame = m_app.MainWindow();
    if (frame == nullptr)
        return;
    // The file-open window is a docked bar of the main window; the second toolbar and the
    // document tab bar are tool bars of its own. Only the first toolbar stays.
    std::vector<QWidget*> bars;
    for (QDockWidget* dock : frame->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        bars.push_back(dock);
    for (QToolBar* bar : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar != m_app.FirstToolbar())
            bars.push_back(bar);
    for (QWidget* bar : bars) {
        // Bars the user had already hidden are not recorded, so ShowHiddenBars does not bring them
        // up. The record holds guarded pointers because a bar may be destroyed while the preview
        // is open.
        if (bar->isVisible()) {
            bar->hide();
            m_hiddenForPreview.emplace_back(bar);
        }
    }
}

void CPrintCommands::ShowHiddenBars() {
    for (const QPointer<QWidget>& bar : m_hiddenForPreview)
        if (bar)
            bar->show();
    m_hiddenForPreview.clear();
}

void InstallPrinting(IAppServices& app) {
    // The constructor makes the command object a direct child of Owner, so finding one there means
    // printing is already installed. A second target would be a duplicate.
    if (app.Owner().findChild<CPrintCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app.AddCommandTarget(new CPrintCommands(app));
}

}  // namespace lum
