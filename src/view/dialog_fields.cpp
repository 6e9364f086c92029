/*
 * Supplies the button row and the integer check that dialogs share.
 */
#include "view/dialog_fields.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/user_interface.h"
#include "view/view_messages.h"

namespace lum {

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(viewstr::kOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addButton(viewstr::kCancel, QDialogButtonBox::RejectRole)->setObjectName("cancel");
    // accept is virtual, so a dialog that overrides it, as CGotoLineDialog does, can check its
    // fields first and stay open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

std::optional<long> CheckIntegerField(QLineEdit& field, long min, long max) {
    bool number = false;
    // toLong clears number for empty text, stray characters and values beyond long, so an overflow
    // gets the plain integer message, not the range one.
    const long value = field.text().trimmed().toLong(&number);
    if (number && value >= min && value <= max)
        return value;
    if (number)
        ShowMessage(QString(viewstr::kEnterIntegerBetween).arg(min).arg(max).toStdString(), MessageIcon::Exclamation);
    else
        ShowMessage(viewstr::kEnterInteger, MessageIcon::Exclamation);
    field.setFocus();
    field.selectAll();
    return std::nullopt;
}

}  // namespace lum
