#include "app/document_properties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "platform/path_text.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

// role becomes the object name, by which the label can be found; parent owns the label.
QLabel* ValueLabel(const QString& text, const char* role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(role);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Each property the project's ".editorconfig" files give the document, with the file that
// set it, or why they gave nothing.
QString ProjectSettingsText(const EditorConfigProperties& properties) {
    if (!properties.problem.empty())
        return "Ignored: " + PathText(properties.problem);
    QStringList lines;
    for (std::size_t i = 0; i < kEditorConfigKeyCount; ++i) {
        const auto key = static_cast<EditorConfigKey>(i);
        if (const std::optional<EditorConfigValue>& value = properties.Get(key)) {
            const std::string_view name = EditorConfigName(key);
            lines << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + " = " +
                         QString::fromStdString(value->value) + "   (" + PathText(value->source) + ")";
        }
    }
    return lines.isEmpty() ? QString("None") : lines.join('\n');
}

}  // namespace

CDocPropertiesDialog::CDocPropertiesDialog(CLumDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    setObjectName("documentProperties");
    setWindowTitle("Document Properties");

    auto* fields = new QFormLayout;
    fields->addRow("Name:", ValueLabel(PathText(doc.PathName()), "name", this));
    fields->addRow("Size:",
                   ValueLabel(QString::asprintf("%ld", static_cast<long>(doc.Buffer().Length())), "size", this));
    const std::string_view encoding = EncodingName(doc.Encoding());
    fields->addRow("Encoding:", ValueLabel(QString::fromUtf8(encoding.data(), static_cast<qsizetype>(encoding.size())),
                                           "encoding", this));
    fields->addRow("Status:", ValueLabel(doc.IsModified() ? "Modified" : "Not changed", "status", this));
    fields->addRow("Project settings:",
                   ValueLabel(ProjectSettingsText(doc.Format().properties), "projectSettings", this));

    m_unixFile = new QCheckBox("&UNIX file", this);
    m_unixFile->setObjectName("unixFile");
    // Half set for a file with both kinds of line end: left so, every line keeps its own.
    m_unixFile->setTristate(doc.LineEndKind() == LineEnds::Mixed);
    m_unixFile->setCheckState(m_unixFile->isTristate() ? Qt::PartiallyChecked
                              : doc.IsUnixFile()       ? Qt::Checked
                                                       : Qt::Unchecked);
    m_readOnly = new QCheckBox("&Read-Only", this);
    m_readOnly->setObjectName("readOnly");
    m_readOnly->setChecked(doc.IsReadOnly());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_unixFile);
    layout->addWidget(m_readOnly);
    layout->addWidget(buttons);
}

void CDocPropertiesDialog::accept() {
    if (m_unixFile->checkState() != Qt::PartiallyChecked)
        m_doc.SetUnixFile(m_unixFile->isChecked());
    m_doc.SetReadOnly(m_readOnly->isChecked());
    QDialog::accept();
}

void ShowDocumentProperties(CLumDoc& doc, QWidget* parent) {
    CDocPropertiesDialog dialog(doc, parent);
    dialog.exec();
}

}  // namespace lum
