/*
 * Asks for a line length and a keep-breaks flag in a modal dialog. Ask runs the dialog, accept()
 * stores the checked input in m_choice, and Ask then copies that out before the dialog is
 * destroyed.
 */
#include "view/reformat_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/dialog_fields.h"
#include "view/view_messages.h"

namespace lum {

CReformatDialog::CReformatDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(viewstr::kReformatCaption);
    setObjectName("reformatDialog");
    // 0 lies below kMinLength, so OK on the untouched field is refused; selecting the text lets
    // typing replace it.
    m_field = new QLineEdit(QStringLiteral("0"), this);
    m_field->setObjectName("lineLength");
    m_field->selectAll();
    m_keep = new QCheckBox(viewstr::kKeepLineBreaks, this);
    m_keep->setObjectName("keepLineBreaks");
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(viewstr::kReformatLabel, this);
    label->setBuddy(m_field);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(m_keep);
    layout->addWidget(buttons);
}

void CReformatDialog::accept() {
    const std::optional<long> length = CheckIntegerField(*m_field, kMinLength, kMaxLength);
    if (!length)
        return;
    // Set before the base accept() ends exec(), so Ask finds it filled; the 32000 limit keeps the
    // narrowing lossless.
    m_choice = {static_cast<std::int32_t>(*length), m_keep->isChecked()};
    QDialog::accept();
}

std::optional<ReformatChoice> CReformatDialog::Ask(QWidget* parent) {
    CReformatDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

}  // namespace lum
