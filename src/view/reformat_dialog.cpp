#include "view/reformat_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/user_interface.h"
#include "view/view_messages.h"

namespace lum {

CReformatDialog::CReformatDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(viewstr::kReformatCaption);
    setObjectName("reformatDialog");
    m_field = new QLineEdit(QStringLiteral("0"), this);
    m_field->setObjectName("lineLength");
    m_field->selectAll();
    m_keep = new QCheckBox(viewstr::kKeepLineBreaks, this);
    m_keep->setObjectName("keepLineBreaks");
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(viewstr::kOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addButton(viewstr::kCancel, QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CReformatDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReformatDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(viewstr::kReformatLabel, this));
    layout->addWidget(m_field);
    layout->addWidget(m_keep);
    layout->addWidget(buttons);
}

void CReformatDialog::accept() {
    // The field holds a 16-bit number: anything that is not one is no integer at all.
    bool number = false;
    const short length = m_field->text().trimmed().toShort(&number);
    if (!number) {
        ShowMessage(viewstr::kEnterInteger, MessageIcon::Exclamation);
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    if (length < kMinLength || length > kMaxLength) {
        ShowMessage(QString(viewstr::kEnterIntegerBetween).arg(kMinLength).arg(kMaxLength).toStdString(),
                    MessageIcon::Exclamation);
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    m_choice = {length, m_keep->isChecked()};
    QDialog::accept();
}

std::optional<ReformatChoice> CReformatDialog::Ask(QWidget* parent) {
    CReformatDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

}  // namespace lum
