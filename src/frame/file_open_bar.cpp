/*
 * Shows the current directory as rows of groups and files and acts on them. The process's current
 * directory is the shared state: a refresh reads it into the list model, and the directory label,
 * the rows and the volume box are then filled. Row n of the widget stands for row n of the model,
 * so the rows must be filled again after each change of the model, before a row number is used.
 * Double clicks, keys and menu items all end in the same few methods, which look rows up in the
 * model.
 */
#include "frame/file_open_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "platform/mounted_volumes.h"
#include "platform/path_text.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"
#include "text/modified_mark.h"

namespace lum {
namespace {

// The ids of the context menu's own items.
constexpr int kPropertiesItem = 125;
constexpr int kDeleteItem = 148;

std::string CurrentDirectory() { return PathBytes(QDir::currentPath()); }

// A row's picture is 14 + 16 + 1 = 31 pixels wide: a folder covers columns 1 to 16 and a file 14
// to 29, which leaves a pixel free at the right.
constexpr int kPictureSize = 16;
constexpr int kGroupIndent = 1;
constexpr int kFileIndent = 14;

// Every row's picture has the same width, so that a file's picture can stand indented
// under its group's folder and the texts of each kind line up.
QIcon Indented(const QPixmap& picture, int indent) {
    QPixmap row(kFileIndent + kPictureSize + 1, kPictureSize);
    // A new pixmap starts with undefined contents, so the part beside the picture has to be
    // cleared.
    row.fill(Qt::transparent);
    QPainter painter(&row);
    painter.drawPixmap(indent, 0, picture);
    return QIcon(row);
}

// The mode lets one standard picture serve twice: Disabled gives the greyed file that marks a
// read-only one.
QPixmap Picture(const QStyle& style, QStyle::StandardPixmap which, QIcon::Mode mode = QIcon::Normal) {
    return style.standardIcon(which).pixmap(kPictureSize, kPictureSize, mode);
}

}  // namespace

CFileListWidget::CFileListWidget(QWidget* parent) : QListWidget(parent) {
    setObjectName("fileList");
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Must match the size of the pixmaps made by Indented; with a smaller icon size the view would
    // scale them down and lose the alignment.
    setIconSize(QSize(kFileIndent + kPictureSize + 1, kPictureSize));
}

// Keys handled here do not reach the base class, so Enter does not also set off the list's own
// activation. Enter may pass row -1 when there is no current row, which ActivateRow ignores.
// Delete together with Shift or Ctrl goes to the base class.
void CFileListWidget::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_onEnter) {
        m_onEnter(currentRow(), event->modifiers().testFlag(Qt::ControlModifier));
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && m_onDelete) {
        m_onDelete();
        return;
    }
    QListWidget::keyPressEvent(event);
}

QStringList CFileListWidget::mimeTypes() const { return {"text/uri-list"}; }

// Group rows carry no path and are left out. With no file among the items the result is null, and
// Qt then starts no drag; otherwise the caller takes over the returned object.
QMimeData* CFileListWidget::mimeData(const QList<QListWidgetItem*>& items) const {
    QList<QUrl> urls;
    for (const QListWidgetItem* item : items) {
        const QString path = item->data(kPathRole).toString();
        if (!path.isEmpty())
            urls.push_back(QUrl::fromLocalFile(path));
    }
    if (urls.isEmpty())
        return nullptr;
    auto* dragged = new QMimeData;
    dragged->setUrls(urls);
    return dragged;
}

CFileOpenBar::CFileOpenBar(IAppServices& app) : QDockWidget(app.MainWindow()), m_app(app) {
    setObjectName(kName);
    setWindowTitle("File Open Window");
    // Only the View menu's command shows and hides the bar, so that the setting follows it.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_volumes = new QComboBox(body);
    m_volumes->setObjectName("volumes");
    m_directory = new QLabel(body);
    m_directory->setObjectName("directory");
    m_view = new CFileListWidget(body);
    layout->addWidget(m_volumes);
    layout->addWidget(m_directory);
    layout->addWidget(m_view, 1);
    setWidget(body);

    connect(m_view, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ActivateRow(m_view->row(item), QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    });
    m_view->m_onEnter = [this](int row, bool withCtrl) { ActivateRow(row, withCtrl); };
    m_view->m_onDelete = [this] { DeleteSelected(); };
    // The menu is built anew for each request, so its items fit the selection of that moment, and
    // it is destroyed once exec returns. The position arrives in viewport coordinates.
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MakeContextMenu()->exec(m_view->viewport()->mapToGlobal(at)); });
    // The activated signal comes only from a choice by the user, so filling the box from
    // RefreshFileWindow does not change the directory in turn.
    connect(m_volumes, &QComboBox::activated, this, [this](int index) { ChooseVolume(index); });
    RefreshFileWindow();
}

// The model has to be refreshed first, since the label and the rows are read from it.
void CFileOpenBar::RefreshFileWindow() {
    m_list.Refresh(CurrentDirectory(), g_appSettings.m_fileFilters);
    m_directory->setText(PathText(m_list.Directory()));
    m_directory->setToolTip(m_directory->text());
    FillRows();
    FillVolumes();
}

// A group row has no path, so no document is looked up for it and its text stays unmarked.
QString CFileOpenBar::RowText(std::size_t row) {
    const std::optional<std::string> path = m_list.PathOf(row);
    const CLumDoc* doc = path ? m_app.FindDocument(*path) : nullptr;
    return PathText(WithModifiedMark(m_list.TextOf(row), doc != nullptr && doc->IsModified()));
}

// Changes the texts in place, which keeps the selection and the scroll position and reads nothing
// from the disk.
void CFileOpenBar::MarkModified() {
    for (int row = 0; row < m_view->count(); ++row)
        m_view->item(row)->setText(RowText(static_cast<std::size_t>(row)));
}

void CFileOpenBar::FillRows() {
    const QStyle& look = *style();
    const QIcon closedFolder = Indented(Picture(look, QStyle::SP_DirClosedIcon), kGroupIndent);
    const QIcon openFolder = Indented(Picture(look, QStyle::SP_DirOpenIcon), kGroupIndent);
    const QIcon file = Indented(Picture(look, QStyle::SP_FileIcon), kFileIndent);
    const QIcon readOnlyFile = Indented(Picture(look, QStyle::SP_FileIcon, QIcon::Disabled), kFileIndent);
    // Clearing the list loses the current row, so its number is kept and set again at the end.
    const int current = m_view->currentRow();
    m_view->clear();
    const std::vector<FileRow>& rows = m_list.Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        auto* item = new QListWidgetItem(RowText(row));
        if (rows[row].IsGroup()) {
            const FileGroup& group = m_list.Groups()[static_cast<std::size_t>(rows[row].group)];
            item->setIcon(group.expanded ? openFolder : closedFolder);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            // A row that is no group has both an entry and a path, so neither is checked before
            // use.
            const FileEntry& entry = *m_list.EntryOf(row);
            item->setIcon(entry.readOnly ? readOnlyFile : file);
            // The path is what mimeData collects for a drag; group rows get neither it nor the
            // drag flag.
            item->setData(CFileListWidget::kPathRole, PathText(*m_list.PathOf(row)));
            item->setData(CFileListWidget::kReadOnlyRole, entry.readOnly);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        m_view->addItem(item);
    }
    // The row returns by number, not by file, and NoUpdate makes it current without selecting it.
    // If row 12 was current and only 5 rows are left, none is set.
    if (current >= 0 && current < m_view->count())
        m_view->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

void CFileOpenBar::FillVolumes() { FillVolumeBox(*m_volumes, PathBytes(QDir::currentPath())); }

void CFileOpenBar::ActivateRow(int row, bool withCtrl) {
    if (row < 0)
        return;
    const auto at = static_cast<std::size_t>(row);
    // True means the row was a group and is now switched over. Its files are listed below it, so
    // the group keeps its own row number and can be made current again after the refill.
    if (m_list.ToggleGroup(at)) {
        FillRows();
        m_view->setCurrentRow(row);
        return;
    }
    const std::optional<std::string> path = m_list.PathOf(at);
    if (!path)
        return;
    // The listed directory becomes the current one before the file opens, as the program may have
    // moved elsewhere since the listing. A failure only skips the command update; the file is
    // opened all the same.
    if (QDir::setCurrent(PathText(m_list.Directory())))
        m_app.UpdateCommandUi();
    if (withCtrl)
        QDesktopServices::openUrl(QUrl::fromLocalFile(PathText(*path)));
    else
        m_app.OpenDocumentFile(*path);
}

// Gives the selected file rows from top to bottom, leaving groups out: with group row 0 and file
// rows 1 and 3 selected, the result is 1 and 3. The numbers hold only until the model is listed
// again.
std::vector<std::size_t> CFileOpenBar::SelectedFileRows() const {
    std::vector<std::size_t> rows;
    for (int row = 0; row < m_view->count(); ++row) {
        const auto at = static_cast<std::size_t>(row);
        if (m_view->item(row)->isSelected() && m_list.EntryOf(at))
            rows.push_back(at);
    }
    return rows;
}

void CFileOpenBar::OpenSelected() {
    // The paths need no check because SelectedFileRows returns file rows only.
    for (std::size_t row : SelectedFileRows())
        m_app.OpenDocumentFile(*m_list.PathOf(row));
}

// Works on the current row, not on the selection. Null comes back for no row, for a group and for
// a file whose properties cannot be read. The caller owns the dialog although the bar is its
// parent; deleting it first takes it off the parent's list of children.
std::unique_ptr<QDialog> CFileOpenBar::MakePropertiesDialog() {
    const int row = m_view->currentRow();
    if (row < 0)
        return nullptr;
    const std::optional<std::string> path = m_list.PathOf(static_cast<std::size_t>(row));
    if (!path)
        return nullptr;
    const std::optional<FileProperties> properties = ReadFileProperties(*path);
    if (!properties)
        return nullptr;
    auto dialog = std::make_unique<QDialog>(this);
    dialog->setWindowTitle("File Properties");
    auto* form = new QFormLayout(dialog.get());
    // The object name identifies each value's label, and the text can be selected with the mouse
    // for copying.
    const auto addValue = [&](const char* label, const std::string& value, const char* name) {
        auto* field = new QLabel(PathText(value), dialog.get());
        field->setObjectName(name);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, field);
    };
    addValue("File Name:", properties->name, "fileName");
    addValue("Last Modified:", properties->modified, "lastModified");
    addValue("File Size:", properties->size, "fileSize");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    form->addRow(buttons);
    return dialog;
}

void CFileOpenBar::ShowProperties() {
    if (std::unique_ptr<QDialog> dialog = MakePropertiesDialog())
        dialog->exec();
}

void CFileOpenBar::DeleteSelected() {
    const std::vector<std::size_t> rows = SelectedFileRows();
    if (rows.empty())
        return;
    // The names are gathered for the question, so that the user sees what will go before anything
    // is removed.
    std::vector<std::string> names;
    for (std::size_t row : rows)
        names.push_back(m_list.EntryOf(row)->name);
    if (ShowMessage(DeleteQuestion(names), MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    std::string failed;
    // A failure does not stop the loop; its name is added to one message shown at the end. The
    // groups are listed again only after this loop, because the row numbers and names come from
    // the model as it was when the user chose.
    for (std::size_t row : rows) {
        std::error_code error;
        // A file that is gone already is no failure.
        std::filesystem::remove(*m_list.PathOf(row), error);
        if (error)
            failed += "\n" + m_list.EntryOf(row)->name;
    }
    // Every open group may have listed a removed file, not only the first selected one's.
    for (std::size_t group = 0; group < m_list.Groups().size(); ++group)
        if (m_list.Groups()[group].expanded)
            m_list.Relist(static_cast<int>(group));
    // Refilling the rows is enough here; RefreshFileWindow would close the groups the user has
    // open.
    FillRows();
    if (!failed.empty())
        ShowMessage("Cannot delete:" + failed, MessageIcon::Exclamation);
}

void CFileOpenBar::ChangeDirectory() {
    if (ICommandRouter* router = m_app.Router())
        router->Route(cmd::kChangeDirectory);
}

// An index without a root, or a volume that cannot be entered, leaves directory and list as they
// were. The directory must change before the refresh, which reads it.
void CFileOpenBar::ChooseVolume(int index) {
    const std::string root = VolumeRootAt(*m_volumes, index);
    if (root.empty() || !QDir::setCurrent(PathText(root)))
        return;
    RefreshFileWindow();
    m_app.UpdateCommandUi();
}

std::unique_ptr<QMenu> CFileOpenBar::MakeContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    // Group rows count too, so Delete can appear with only a group selected; DeleteSelected then
    // finds no files and returns without asking.
    const auto selected = m_view->selectedItems().size();
    // Each action carries its id as data, by which it can be told apart without its text, and is
    // returned so that the caller can enable or disable it.
    const auto add = [&](const char* text, int id, auto handler) {
        QAction* action = menu->addAction(text, this, handler);
        action->setData(id);
        return action;
    };
    add("Open", cmd::kFileOpen, [this] { OpenSelected(); });
    add("Change directory", cmd::kChangeDirectory, [this] { ChangeDirectory(); });
    add("Properties...", kPropertiesItem, [this] { ShowProperties(); })->setEnabled(selected == 1);
    if (selected > 0)
        add("Delete", kDeleteItem, [this] { DeleteSelected(); });
    return menu;
}

}  // namespace lum
