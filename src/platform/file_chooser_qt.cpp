#include "platform/file_chooser_qt.h"
#include "platform/path_text.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QRegularExpression>

namespace lum {
namespace {

// "C/C++ Source (*.c *.cpp)". A mask of "*.*" means every file, as it always has, also the
// names without a dot. A description that already shows patterns in parentheses ("All
// Files (*)") gets the mask's in their place, so they stand once and are the ones used.
QStringList NameFilters(const std::vector<FileFilter>& filters) {
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList list;
    for (const FileFilter& filter : filters) {
        QStringList patterns = QString::fromStdString(filter.mask).split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == "*.*")
                pattern = "*";
        }
        const QString description = QString::fromStdString(filter.description).remove(shownPatterns);
        list << QString("%1 (%2)").arg(description, patterns.join(' '));
    }
    return list;
}

// Qt's dialog would start where the last one ended; the program's start where the
// working directory is now, which Change Working Directory may have moved.
void StartInWorkingDirectory(QFileDialog& dialog) { dialog.setDirectory(QDir::currentPath()); }

void SetFilters(QFileDialog& dialog, const std::vector<FileFilter>& filters, int index) {
    if (filters.empty())
        return;
    const QStringList list = NameFilters(filters);
    dialog.setNameFilters(list);
    if (index >= 0 && index < list.size())
        dialog.selectNameFilter(list[index]);
}

}  // namespace

std::optional<std::string> QtFileChooser::ChooseSaveName(const SaveNameRequest& request) {
    QFileDialog dialog(m_parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    SetFilters(dialog, request.filters, 0);
    StartInWorkingDirectory(dialog);  // a full suggested path moves it to its own folder
    if (!request.suggestedName.empty())
        dialog.selectFile(PathText(request.suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathBytes(dialog.selectedFiles().front());
}

// The "Read Only" box is the program's own, so the dialog is Qt's rather than the desktop's.
std::optional<OpenNamesAnswer> QtFileChooser::ChooseOpenNames(const OpenNamesRequest& request) {
    QFileDialog dialog(m_parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(!request.fileMustExist  ? QFileDialog::AnyFile
                       : request.allowMultiple ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
    SetFilters(dialog, request.filters, request.filterIndex);
    StartInWorkingDirectory(dialog);
    QCheckBox* readOnly = nullptr;
    if (request.showReadOnly) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            readOnly = new QCheckBox("Read Only", &dialog);
            readOnly->setObjectName("readOnly");
            grid->addWidget(readOnly, grid->rowCount(), 0, 1, -1);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    OpenNamesAnswer answer;
    for (const QString& file : dialog.selectedFiles())
        answer.paths.push_back(PathBytes(file));
    answer.readOnly = readOnly && readOnly->isChecked();
    return answer;
}

std::optional<std::string> QtFileChooser::ChooseDirectory(const DirectoryRequest& request) {
    const QString dir =
        QFileDialog::getExistingDirectory(m_parent, QString::fromStdString(request.title), PathText(request.startDir));
    if (dir.isEmpty())
        return std::nullopt;
    return PathBytes(dir);
}

}  // namespace lum
