#pragma once
// The small dialog both extension pages of the Options sheet use to add an entry: an
// extension of at most three characters and what belongs to it (an outliner library or a
// help file), optionally with a "Browse" button that fills the second field.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace lum {

struct ExtensionEntry {
    std::string extension;  // as typed; the page upper-cases it
    std::string value;
};

struct AddExtensionRequest {
    QString title;       // "Add Outliner plug-in"
    QString valueLabel;  // "Outliner:"
    int valueMaxLength = 255;
    // Asked by "Browse"; no button when empty.
    std::function<std::optional<std::string>()> browse;
};

class CAddExtensionDialog final : public QDialog {
    Q_OBJECT

public:
    CAddExtensionDialog(const AddExtensionRequest& request, QWidget* parent);
    ExtensionEntry Entry() const;

private:
    QLineEdit* m_extension = nullptr;
    QLineEdit* m_value = nullptr;
};

// Runs the dialog; nothing when it was cancelled or the extension is left empty.
std::optional<ExtensionEntry> AskExtensionEntry(const AddExtensionRequest& request, QWidget* parent);

// The extension as a profile key: upper-cased, or "" when it cannot be one (empty, or
// holding "=", ";" of a comment, brackets or a line break).
std::string ExtensionKey(std::string_view extension);

}  // namespace lum
