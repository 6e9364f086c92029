#include "view/goto_line_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/user_interface.h"
#include "view/view_messages.h"

namespace lum {

CGotoLineDialog::CGotoLineDialog(long line, QWidget* parent) : QDialog(parent), m_line(line) {
    setWindowTitle(viewstr::kGotoLineCaption);
    setObjectName("gotoLineDialog");
    m_field = new QLineEdit(QString::number(line), this);
    m_field->setObjectName("lineNumber");
    m_field->selectAll();
    auto* form = new QFormLayout;
    form->addRow(new QLabel(viewstr::kGotoLineLabel, this), m_field);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(viewstr::kOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addButton(viewstr::kCancel, QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CGotoLineDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGotoLineDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CGotoLineDialog::accept() {
    bool number = false;
    const long line = m_field->text().trimmed().toLong(&number);
    if (!number) {
        ShowMessage(viewstr::kEnterInteger, MessageIcon::Exclamation);
        m_field->setFocus();
        return;
    }
    if (line < kMinLine || line > kMaxLine) {
        ShowMessage(QString(viewstr::kEnterIntegerBetween).arg(kMinLine).arg(kMaxLine).toStdString(),
                    MessageIcon::Exclamation);
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    m_line = line;
    QDialog::accept();
}

std::optional<long> CGotoLineDialog::Ask(long line, QWidget* parent) {
    CGotoLineDialog dialog(line, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Line();
}

}  // namespace lum
