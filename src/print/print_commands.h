#pragma once
// The Print and Print Preview commands of the active editing view: the print dialog
// (offering the selection when there is one), the print job on the application's
// printer, and the preview window with the side bars hidden while it is up. Without a
// printer, Print offers a PDF file instead, and the choice of its pages (the selection
// when there is one); a job the printer did not start is reported.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "print/print_job.h"
#include "services/command_target.h"

class QPrinter;
class QWidget;

namespace lum {

class IAppServices;
class CLumView;

// What the print job is given of a view.
PrintSource PrintSourceOf(CLumView& view);

class CPrintCommands final : public QObject, public ICommandTarget {
    Q_OBJECT

public:
    explicit CPrintCommands(IAppServices& app);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

    // The print dialog: false when the user cancelled. It chooses the printer, the page
    // range and, when hasSelection, whether only the selection prints. Tests put their own.
    std::function<bool(QPrinter& printer, bool hasSelection, QWidget* parent)> m_choosePrinter;
    // Shows the preview of the printer's pages; the default runs the platform's preview
    // window, which calls paint for every repaint.
    std::function<void(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& paint)> m_showPreview;

    // Whether the system has a printer; without one Print offers a PDF file. Tests put
    // their own.
    std::function<bool()> m_hasPrinter;
    // The pages of such a PDF file: all, a range or, when hasSelection, the selection;
    // false when the user cancelled. Tests put their own.
    std::function<bool(QPrinter& printer, bool hasSelection, QWidget* parent)> m_choosePdfRange;

    // The bars that were visible and are hidden while a preview is up.
    const std::vector<QPointer<QWidget>>& HiddenForPreview() const { return m_hiddenForPreview; }

private:
    void Print(CLumView& view);
    void Preview(CLumView& view);
    void HideBarsForPreview();
    void ShowHiddenBars();

    IAppServices& m_app;
    std::vector<QPointer<QWidget>> m_hiddenForPreview;
};

// Adds the print commands to app once.
void InstallPrinting(IAppServices& app);

}  // namespace lum
