/*
 * Lets the user browse folders, pick files by mask and collect them in m_workset, which is saved
 * on closing. The process's current directory is the browsing position: the folder and drive
 * handlers call chdir, and the Fill methods read it back. Edits go to m_workset first, and
 * FillEntries rebuilds the shown list from it. A changed pattern or folder marks the file list out
 * of date through m_refreshPending; OnClose, which the folder, drive and type handlers call too,
 * then refreshes the list instead of saving.
 */
#include "tools/edit_workset_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/file_chooser.h"
#include "platform/mounted_volumes.h"
#include "platform/path_text.h"
#include "platform/split_list.h"
#include "platform/user_interface.h"
#include "settings/app_settings.h"
#include "tools/placeholders.h"

namespace lum {

namespace {

// Folder and entry rows keep their path as bytes under this role, because the shown text has gone
// through PathText and, for folders, is indented.
constexpr int kPathRole = Qt::UserRole;

// The directory without its trailing '/', the root excepted.
std::string WithoutSlash(std::string dir) {
    // Stopping at one character keeps "/" whole, while "/usr//" becomes "/usr".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// examined does not.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsOrdinaryFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names in dir, "." and ".." left out, in the order the listing gives.
std::vector<std::string> DirectoryNames(const std::string& dir) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same as one without entries.
    if (DIR* stream = ::opendir(dir.c_str())) {
        while (dirent* entry = ::readdir(stream)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(stream);
    }
    return names;
}

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Qt makes a dialog's buttons auto-default, and a focused one would then take the Enter key
    // from the default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The widgets must exist before the Fill methods run, and m_refreshPending stays at -1 until the
// end, so that filling the pattern field does not count as a change by the user.
CEditWorksetDialog::CEditWorksetDialog(const std::string& worksetPath, QWidget* parent)
    : QDialog(parent), m_path(worksetPath), m_startDir(CurrentDirectory()) {
    setObjectName("editWorksetDialog");
    BuildLayout();
    FillDrives();
    FillFolderTree();
    if (!m_path.empty()) {
        setWindowTitle(PathText(m_path));
        // A file that cannot be opened leaves the list empty.
        m_unreadable = ReadWorkset(m_path, m_workset) == WorksetReadStatus::Unreadable;
    } else {
        setWindowTitle("[Untitled]");
    }
    FillEntries();
    for (const FileFilter& filter : g_appSettings.m_fileFilters)
        m_types->addItem(PathText(filter.description), PathText(filter.mask));
    // The first filter's mask becomes the starting pattern; without filters the pattern stays
    // empty and no file is listed.
    if (m_types->count() > 0)
        m_pattern->setText(m_types->itemData(0).toString());
    FillFileList();
    // From here on a change of the pattern marks the file list as out of date.
    m_refreshPending = 0;
}

void CEditWorksetDialog::BuildLayout() {
    auto* grid = new QGridLayout(this);
    m_pattern = new QLineEdit(this);
    m_pattern->setObjectName("fileName");
    m_files = new QListWidget(this);
    m_files->setObjectName("files");
    m_dirLabel = new QLabel(this);
    m_dirLabel->setObjectName("directory");
    m_folders = new QListWidget(this);
    m_folders->setObjectName("folders");
    m_types = new QComboBox(this);
    m_types->setObjectName("fileTypes");
    m_drives = new QComboBox(this);
    m_drives->setObjectName("drives");
    m_entries = new QListWidget(this);
    m_entries->setObjectName("entries");
    auto* nameLabel = new QLabel("File &Name:", this);
    nameLabel->setBuddy(m_pattern);
    auto* dirsLabel = new QLabel("&Directories:", this);
    dirsLabel->setBuddy(m_folders);
    auto* typesLabel = new QLabel("List Files of &Type:", this);
    typesLabel->setBuddy(m_types);
    auto* drivesLabel = new QLabel("Dri&ves:", this);
    drivesLabel->setBuddy(m_drives);

    QPushButton* close = Button("Cl&ose", "close", this);
    // Enter in the pattern field therefore reaches OnClose, which lists the files of the new
    // pattern before a further press saves.
    close->setDefault(true);
    QPushButton* cancel = Button("Cancel", "cancel", this);
    QPushButton* add = Button("&Add", "add", this);
    QPushButton* addAll = Button("Add A&ll", "addAll", this);
    QPushButton* remove = Button("D&elete", "delete", this);

    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_pattern, 1, 0);
    grid->addWidget(m_files, 2, 0, 3, 1);
    grid->addWidget(typesLabel, 5, 0);
    grid->addWidget(m_types, 6, 0);
    grid->addWidget(dirsLabel, 0, 1);
    grid->addWidget(m_dirLabel, 1, 1);
    grid->addWidget(m_folders, 2, 1, 3, 1);
    grid->addWidget(drivesLabel, 5, 1);
    grid->addWidget(m_drives, 6, 1);
    auto* entriesLabel = new QLabel("Files in Li&st:", this);
    entriesLabel->setBuddy(m_entries);
    grid->addWidget(entriesLabel, 0, 2);
    grid->addWidget(m_entries, 1, 2, 6, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {close, cancel, add, addAll, remove})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 7, 1);

    // textChanged also fires for setText, hence the test for the initial -1. Typing only sets the
    // mark; the folder is not read again at each key.
    connect(m_pattern, &QLineEdit::textChanged, this, [this] {
        if (m_refreshPending >= 0)
            m_refreshPending = 1;
    });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnFolderActivated(m_folders->row(item)); });
    // activated reports choices of the user only, so setCurrentIndex in the code, as in
    // OnDriveChosen, does not come back here as a new choice.
    connect(m_types, &QComboBox::activated, this, &CEditWorksetDialog::OnTypeChosen);
    connect(m_drives, &QComboBox::activated, this, &CEditWorksetDialog::OnDriveChosen);
    connect(close, &QPushButton::clicked, this, &CEditWorksetDialog::OnClose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &CEditWorksetDialog::OnAdd);
    connect(addAll, &QPushButton::clicked, this, &CEditWorksetDialog::OnAddAll);
    connect(remove, &QPushButton::clicked, this, &CEditWorksetDialog::OnDelete);
}

// One row per component from the root down to the current folder, then its subfolders.
void CEditWorksetDialog::FillFolderTree() {
    m_folders->clear();
    const std::string current = WithoutSlash(CurrentDirectory());
    std::vector<std::string> chain{"/"};
    // For "/usr/lib" the slash at 4 gives "/usr", then the search ends with npos and substr takes
    // the whole path, so the chain is "/", "/usr", "/usr/lib". For the root itself nothing is
    // added to the "/" already there.
    for (std::size_t slash = current.find('/', 1);; slash = current.find('/', slash + 1)) {
        if (current.size() > 1)
            chain.push_back(current.substr(0, slash));
        if (slash == std::string::npos)
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    auto addRow = [this](const std::string& path, const std::string& name, std::size_t depth, const QIcon& icon) {
        // Passing m_folders to the constructor appends the row and gives the list ownership of it;
        // clear() deletes it.
        auto* item = new QListWidgetItem(icon, QString(static_cast<int>(2 * depth), ' ') + PathText(name), m_folders);
        item->setData(kPathRole, QByteArray::fromStdString(path));
        return item;
    };
    QListWidgetItem* currentItem = nullptr;
    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
        const std::string& path = chain[depth];
        const std::string name = depth == 0 ? "/" : path.substr(path.rfind('/') + 1);
        // After the loop this is the row of the current folder. The chain holds at least "/", so
        // it is not null.
        currentItem = addRow(path, name, depth, open);
    }
    // Subfolders are indented one step deeper than the current folder and keep the order of the
    // directory listing.
    for (const std::string& name : DirectoryNames(current)) {
        const std::string path = WorksetEntryPath(current, name);
        if (IsDirectory(path))
            addRow(path, name, chain.size(), closed);
    }
    m_folders->setCurrentItem(currentItem);
    m_folders->scrollToItem(currentItem);
    // AddFile builds its paths from this text, so it has to name the folder whose files are
    // listed.
    m_dirLabel->setText(PathText(current));
}

// The index is remembered so that OnDriveChosen can go back to it when a volume cannot be entered.
void CEditWorksetDialog::FillDrives() { m_driveIndex = FillVolumeBox(*m_drives, CurrentDirectory()); }

void CEditWorksetDialog::FillFileList() {
    m_files->clear();
    const std::string dir = CurrentDirectory();
    // A pattern such as "*.cpp;*.h" is a list of masks; a name is listed once, however many of
    // them it matches.
    const std::vector<std::string> masks = SplitList(PathBytes(m_pattern->text()), ";");
    QStringList names;
    for (const std::string& name : DirectoryNames(dir)) {
        const bool matches = std::any_of(masks.begin(), masks.end(), [&](const std::string& mask) {
            // With FNM_PERIOD a leading period must be matched by a period in the mask: "*" leaves
            // out ".profile", ".*" finds it.
            return !mask.empty() && ::fnmatch(mask.c_str(), name.c_str(), FNM_PERIOD) == 0;
        });
        // The mask is tried first, so that only matching names cost a stat call.
        if (matches && IsOrdinaryFile(WorksetEntryPath(dir, name)))
            names << PathText(name);
    }
    names.sort();
    m_files->addItems(names);
}

// Rebuilds all rows, which deletes the old items: pointers to them are invalid afterwards. The row
// whose path equals select becomes the current one.
void CEditWorksetDialog::FillEntries(const std::string& select) {
    m_entries->clear();
    for (const std::string& path : m_workset.Entries()) {
        auto* item = new QListWidgetItem(PathText(path), m_entries);
        item->setData(kPathRole, QByteArray::fromStdString(path));
        if (path == select)
            m_entries->setCurrentItem(item);
    }
}

QStringList CEditWorksetDialog::ListedFiles() const {
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row)
        names << m_files->item(row)->text();
    return names;
}

void CEditWorksetDialog::AddFile(const QString& name) {
    const std::string path = WorksetEntryPath(PathBytes(m_dirLabel->text()), PathBytes(name));
    // The list is rebuilt, with the new entry selected, only when Add reports true; otherwise the
    // selection stays where it was.
    if (m_workset.Add(path))
        FillEntries(path);
}

void CEditWorksetDialog::OnAdd() {
    if (QListWidgetItem* item = m_files->currentItem())
        AddFile(item->text());
}

void CEditWorksetDialog::OnAddAll() {
    for (const QString& name : ListedFiles())
        AddFile(name);
}

void CEditWorksetDialog::OnDelete() {
    QListWidgetItem* item = m_entries->currentItem();
    if (!item)
        return;
    // The row is read first because FillEntries deletes the item. The selection then stays at the
    // same position, or moves to the new last row: deleting row 2 of three entries selects min(2,
    // 1) = 1.
    const int row = m_entries->row(item);
    m_workset.Remove(item->data(kPathRole).toByteArray().toStdString());
    FillEntries();
    if (m_entries->count() > 0)
        m_entries->setCurrentRow(std::min(row, m_entries->count() - 1));
}

void CEditWorksetDialog::OnFolderActivated(int row) {
    QListWidgetItem* item = m_folders->item(row);
    // The first click of a double click has made the item current already: only the
    // folder itself tells whether there is anywhere to go.
    if (!item)
        return;
    const std::string path = item->data(kPathRole).toByteArray().toStdString();
    if (path == WithoutSlash(CurrentDirectory()))
        return;
    // A folder that cannot be entered leaves the directory, the tree and the file list as they
    // were.
    if (::chdir(path.c_str()) != 0)
        return;
    DirectoryChanged();
}

void CEditWorksetDialog::OnDriveChosen(int index) {
    const std::string root = VolumeRootAt(*m_drives, index);
    // The last test catches a volume that was entered but whose path cannot be told, since the
    // tree and the file list are built from that path.
    if (root.empty() || ::chdir(root.c_str()) != 0 || CurrentDirectory().empty()) {
        m_drives->setCurrentIndex(m_driveIndex);  // silently back to the drive before
        return;
    }
    // Set only after the change succeeded, so that it names a drive that could be entered.
    m_driveIndex = index;
    m_files->scrollToTop();
    DirectoryChanged();
}

void CEditWorksetDialog::OnTypeChosen(int index) {
    m_pattern->setText(m_types->itemData(index).toString());
    // setText signals nothing when the new mask equals the old text, so the mark is set here as
    // well. Without it OnClose would save and close the dialog instead of refreshing.
    m_refreshPending = 1;
    OnClose();
}

// The folder moved: the tree and the label follow, and the file list is refreshed.
void CEditWorksetDialog::DirectoryChanged() {
    FillFolderTree();
    m_refreshPending = 1;
    OnClose();
}

void CEditWorksetDialog::OnClose() {
    // The mark is cleared before returning, so the next press goes on to save. After typing "*.h",
    // the first press lists the headers and selects the pattern, the second one saves.
    if (m_refreshPending == 1) {
        m_refreshPending = 0;
        FillFileList();
        m_pattern->selectAll();
        return;
    }
    Save();
    // The current directory belongs to the whole process and browsing has moved it. It is put back
    // only after Save, which runs in the folder last browsed.
    if (!m_startDir.empty())
        (void)::chdir(m_startDir.c_str());
    accept();
}

void CEditWorksetDialog::Save() {
    std::string name = m_path;
    // Only a new workset asks for a name; leaving the chooser without one returns before anything
    // is written or remembered.
    if (name.empty()) {
        SaveNameRequest request;
        request.title = "Save Set As";
        request.suggestedName = "untitled.set";
        request.filters = {{"File sets", "*.set"}};
        request.promptOverwrite = true;
        request.pathMustExist = true;
        std::optional<std::string> chosen = FileChooser().ChooseSaveName(request);
        if (!chosen || chosen->empty())
            return;
        name = WorksetFileName(*chosen);
    }
    g_appSettings.m_lastWorkset = name;
    // A file that exists but could not be read is not replaced by the list shown here.
    if (m_unreadable || !WriteWorkset(name, m_workset))
        Ui().MessageBox(kWorksetCreateMessage, kWorksetErrorCaption, MessageIcon::Exclamation, MessageButtons::Ok);
}

}  // namespace lum
