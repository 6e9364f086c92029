#pragma once
// The Edit Workset dialog: a file pattern, the matching files of the current directory,
// a folder tree and the mounted volumes to move around with, and the workset's entries.
// "Cl&ose" first refreshes a file list whose pattern or folder changed, and otherwise
// saves the workset (asking for a name when it is new) and makes it the current one.

#include <QDialog>

#include <string>

#include "tools/workset.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace lum {

class CEditWorksetDialog final : public QDialog {
    Q_OBJECT

public:
    // worksetPath empty edits a new, untitled workset.
    explicit CEditWorksetDialog(const std::string& worksetPath, QWidget* parent = nullptr);

    const Workset& Entries() const { return m_workset; }
    // The file names the list of the current directory shows.
    QStringList ListedFiles() const;

    void OnClose();
    void OnAdd();
    void OnAddAll();
    void OnDelete();
    // A double-click on the folder tree's row.
    void OnFolderActivated(int row);

private:
    void BuildLayout();
    void FillFolderTree();
    void FillDrives();
    void FillFileList();
    void FillEntries(const std::string& select = {});
    void AddFile(const QString& name);
    void DirectoryChanged();
    void OnDriveChosen(int index);
    void OnTypeChosen(int index);
    void Save();

    std::string m_path;         // empty for a new workset
    std::string m_startDir;     // made current again on "Cl&ose"
    int m_refreshPending = -1;  // -1 while initialising, 1 when the file list is out of date
    int m_driveIndex = -1;
    bool m_unreadable = false;  // the workset's file exists but could not be read
    Workset m_workset;
    QLineEdit* m_pattern = nullptr;
    QListWidget* m_files = nullptr;
    QLabel* m_dirLabel = nullptr;
    QListWidget* m_folders = nullptr;
    QComboBox* m_types = nullptr;
    QComboBox* m_drives = nullptr;
    QListWidget* m_entries = nullptr;
};

}  // namespace lum
