/*
 * Builds the OK and Cancel row and checks number entries for small dialogs. The buttons end the
 * dialog through its accept and reject slots, while a failed number check shows a message first
 * and then returns the person to the field.
 */
#include "platform/dialog_fields.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/user_interface.h"

namespace lum {
namespace {

constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Cancel";
constexpr const char* kEnterIntegerBetween = "Please enter an integer between %1 and %2.";
constexpr const char* kEnterInteger = "Please enter an integer.";

}  // namespace

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(kOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addButton(kCancel, QDialogButtonBox::RejectRole)->setObjectName("cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

std::optional<long> CheckIntegerField(QLineEdit& field, long min, long max) {
    bool number = false;
    // toLong gives 0 on failure, so number is what tells a typed 0 from bad text. " 12 " passes as
    // 12; an empty field, "1.5" or digits beyond the range of long get the message without limits.
    const long value = field.text().trimmed().toLong(&number);
    if (number && value >= min && value <= max)
        return value;
    if (number)
        ShowMessage(QString(kEnterIntegerBetween).arg(min).arg(max).toStdString(), MessageIcon::Exclamation);
    else
        ShowMessage(kEnterInteger, MessageIcon::Exclamation);
    field.setFocus();
    field.selectAll();
    return std::nullopt;
}

}  // namespace lum
