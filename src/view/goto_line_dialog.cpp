/*
 * Asks for a line number in a modal dialog and hands back only a checked value.
 */
#include "view/goto_line_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/dialog_fields.h"
#include "view/view_messages.h"

namespace lum {

CGotoLineDialog::CGotoLineDialog(long line, QWidget* parent) : QDialog(parent), m_line(line) {
    setWindowTitle(viewstr::kGotoLineCaption);
    setObjectName("gotoLineDialog");
    m_field = new QLineEdit(QString::number(line), this);
    m_field->setObjectName("lineNumber");
    // The preset is selected so that the first typed digit replaces it.
    m_field->selectAll();
    auto* form = new QFormLayout;
    auto* label = new QLabel(viewstr::kGotoLineLabel, this);
    label->setBuddy(m_field);
    form->addRow(label, m_field);
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// OK and Enter end here. With 2000001 in the field CheckIntegerField reports the range and gives
// nothing, so the base accept is not reached, the dialog stays open and m_line keeps its old
// value.
void CGotoLineDialog::accept() {
    const std::optional<long> line = CheckIntegerField(*m_field, kMinLine, kMaxLine);
    if (!line)
        return;
    m_line = *line;
    QDialog::accept();
}

std::optional<long> CGotoLineDialog::Ask(long line, QWidget* parent) {
    CGotoLineDialog dialog(line, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Line();
}

}  // namespace lum
