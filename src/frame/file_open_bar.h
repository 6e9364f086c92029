#pragma once
// The file-open side window: a bar docked at the left of the main window that lists the
// current directory grouped by the extension list. A double click opens a group or a file,
// the context menu opens, deletes or describes the selected files and changes the
// directory, the volume box moves to the root of a mounted volume, and file rows drag out
// as a list of file URLs that the main window (or any file manager) accepts.

#include <QDockWidget>
#include <QListWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/file_open_list.h"

class QComboBox;
class QDialog;
class QLabel;
class QMenu;

namespace lum {

class IAppServices;

// The list of the bar; file rows carry their full path and drag out as URLs.
class CFileListWidget final : public QListWidget {
public:
    explicit CFileListWidget(QWidget* parent);

    static constexpr int kPathRole = Qt::UserRole + 1;
    static constexpr int kReadOnlyRole = Qt::UserRole + 2;

    // Enter acts on the current row as a double click does; Delete deletes the selection.
    std::function<void(int row, bool withCtrl)> m_onEnter;
    std::function<void()> m_onDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class CFileOpenBar final : public QDockWidget {
public:
    explicit CFileOpenBar(IAppServices& app);

    static constexpr const char* kName = "fileOpenBar";

    // Lists the current directory again with every group closed.
    void RefreshFileWindow();
    // The rows of open documents show whether they hold unsaved changes.
    void MarkModified();

    const FileOpenList& List() const { return m_list; }
    CFileListWidget* ListWidget() { return m_view; }
    QComboBox* Volumes() { return m_volumes; }

    // A double click on row: a group opens or closes; a file opens in the editor, or with
    // withCtrl in the program the desktop associates with it.
    void ActivateRow(int row, bool withCtrl);
    void OpenSelected();
    // The File Properties dialog for the caret row; none unless it is a file row.
    std::unique_ptr<QDialog> MakePropertiesDialog();
    // Asks, then removes the selected files and lists the open groups again.
    void DeleteSelected();
    // The main window's change-directory command, which lists the new directory.
    void ChangeDirectory();
    // Makes the root of the volume at index of the volume box the current directory.
    void ChooseVolume(int index);
    std::unique_ptr<QMenu> MakeContextMenu();

private:
    void FillRows();
    // A row's name, marked when it is the file of a modified open document.
    QString RowText(std::size_t row);
    void FillVolumes();
    void ShowProperties();
    std::vector<std::size_t> SelectedFileRows() const;

    IAppServices& m_app;
    FileOpenList m_list;
    CFileListWidget* m_view = nullptr;
    QComboBox* m_volumes = nullptr;
    QLabel* m_directory = nullptr;
};

}  // namespace lum
