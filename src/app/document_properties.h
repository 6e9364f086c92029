#pragma once
// Document Properties: the document's name, size and state, the settings its project's
// ".editorconfig" files give it with the file that set each, and the two settings the user
// may change there, "UNIX file" and "Read-Only". OK writes the check boxes back to the
// document; Cancel changes nothing. For a file with both kinds of line end "UNIX file"
// stands half set, and OK leaves the line ends alone unless the box was set or cleared.

#include <QDialog>

class QCheckBox;
class QLabel;

namespace lum {

class CLumDoc;

class CDocPropertiesDialog final : public QDialog {
    Q_OBJECT

public:
    explicit CDocPropertiesDialog(CLumDoc& doc, QWidget* parent = nullptr);

    void accept() override;

private:
    CLumDoc& m_doc;
    QCheckBox* m_unixFile;
    QCheckBox* m_readOnly;
};

// Runs the dialog for doc.
void ShowDocumentProperties(CLumDoc& doc, QWidget* parent);

}  // namespace lum
