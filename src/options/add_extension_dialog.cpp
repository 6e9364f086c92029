/*
 * Builds a small modal form, runs it and returns the typed fields as bytes in the ANSI code page.
 * AskExtensionEntry constructs the dialog, executes it, reads Entry and drops the answer if
 * ExtensionKey finds the extension unusable. The key serves only as a test there: the caller
 * receives the extension as typed.
 */
#include "options/add_extension_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "display/code_page_qt.h"

namespace lum {

CAddExtensionDialog::CAddExtensionDialog(const AddExtensionRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName("addExtensionDialog");
    setWindowTitle(request.title);
    m_extension = new QLineEdit(this);
    m_extension->setObjectName("extension");
    m_extension->setMaxLength(3);
    m_value = new QLineEdit(this);
    m_value->setObjectName("value");
    m_value->setMaxLength(request.valueMaxLength);

    auto* form = new QFormLayout(this);
    form->addRow("&Extension:", m_extension);
    if (request.browse) {
        auto* row = new QHBoxLayout;
        row->addWidget(m_value);
        auto* browse = new QPushButton("&Browse", this);
        browse->setObjectName("browse");
        row->addWidget(browse);
        // addRow sets a buddy by itself only for a single widget, not for a layout, so the label
        // is made by hand to let its shortcut key reach the field.
        auto* label = new QLabel(request.valueLabel, this);
        label->setBuddy(m_value);
        form->addRow(label, row);
        // The callback is copied, so the button does not depend on the request staying alive. An
        // empty answer leaves the field as it was.
        connect(browse, &QPushButton::clicked, this, [this, ask = request.browse] {
            if (std::optional<std::string> path = ask())
                m_value->setText(ShownText(CodePage::Ansi, *path));
        });
    } else {
        form->addRow(request.valueLabel, m_value);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ExtensionEntry CAddExtensionDialog::Entry() const {
    return {DocumentBytes(CodePage::Ansi, m_extension->text()), DocumentBytes(CodePage::Ansi, m_value->text())};
}

std::optional<ExtensionEntry> AskExtensionEntry(const AddExtensionRequest& request, QWidget* parent) {
    CAddExtensionDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ExtensionEntry entry = dialog.Entry();
    // An unusable extension such as "a=b" looks the same to the caller as a cancelled dialog.
    if (ExtensionKey(entry.extension).empty())
        return std::nullopt;
    return entry;
}

std::string ExtensionKey(std::string_view extension) {
    // One such character rejects the whole extension; nothing is stripped.
    if (extension.empty() || extension.find_first_of("=;[]\r\n") != std::string_view::npos)
        return {};
    std::string key(extension);
    // Only a to z change, whatever the locale: "mac" becomes "MAC", while national letters keep
    // their bytes.
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

}  // namespace lum
