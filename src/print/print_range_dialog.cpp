/*
 * Asks which pages of a PDF to print and writes the answer to the printer. Choose runs the dialog,
 * and on acceptance ApplyTo turns the checked button into the printer's range. The two page fields
 * keep each other in order and switch the choice to the page range when changed.
 */
#include "print/print_range_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/dialog_fields.h"

namespace lum {
namespace {

// More pages than any text prints; a range past the last page ends with it.
constexpr int kMaxPage = 99999;

QSpinBox* PageField(const char* name, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    // Raises the field's initial 0 to 1. This happens before the change handlers are connected, so
    // it does not check the page range by itself.
    field->setRange(1, kMaxPage);
    return field;
}

}  // namespace

CPrintRangeDialog::CPrintRangeDialog(bool hasSelection, QWidget* parent) : QDialog(parent) {
    setWindowTitle(kPrintRangeTitle);
    setObjectName("printRangeDialog");
    m_all = new QRadioButton(kPrintAllPages, this);
    m_all->setObjectName("allPages");
    m_pages = new QRadioButton(kPrintPagesFrom, this);
    m_pages->setObjectName("pageRange");
    m_selection = new QRadioButton(kPrintSelection, this);
    m_selection->setObjectName("selection");
    m_selection->setEnabled(hasSelection);
    (hasSelection ? m_selection : m_all)->setChecked(true);
    m_from = PageField("fromPage", this);
    m_to = PageField("toPage", this);
    // A page typed in chooses the range, and the range never runs backwards.
    connect(m_from, &QSpinBox::valueChanged, this, [this](int from) {
        m_pages->setChecked(true);
        // With 3 in the end field, a start of 8 raises the end to 8. That change runs the other
        // handler, which finds the start already at 8 and sets the same value, so the two do not
        // loop.
        m_to->setValue(std::max(from, m_to->value()));
    });
    connect(m_to, &QSpinBox::valueChanged, this, [this](int to) {
        m_pages->setChecked(true);
        // With a start of 5, an end of 2 lowers the start to 2.
        m_from->setValue(std::min(to, m_from->value()));
    });

    auto* grid = new QGridLayout;
    grid->addWidget(m_all, 0, 0, 1, 4);
    grid->addWidget(m_pages, 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(new QLabel(kPrintPagesTo, this), 1, 2);
    grid->addWidget(m_to, 1, 3);
    grid->addWidget(m_selection, 2, 0, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancelButtons(*this));
}

void CPrintRangeDialog::ApplyTo(QPrinter& printer) const {
    if (m_selection->isChecked()) {
        printer.setPrintRange(QPrinter::Selection);
    } else if (m_pages->isChecked()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(m_from->value(), m_to->value());
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
}

bool CPrintRangeDialog::Choose(QPrinter& printer, bool hasSelection, QWidget* parent) {
    CPrintRangeDialog dialog(hasSelection, parent);
    // On cancel the printer keeps the range it had.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyTo(printer);
    return true;
}

}  // namespace lum
