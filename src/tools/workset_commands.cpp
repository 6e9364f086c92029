/*
 * Lets the user pick, edit and load a workset, and shows a loaded one as a list whose entries open
 * documents. The path in g_appSettings.m_lastWorkset links the commands: OpenWorkset sets it,
 * while loading and editing read it and call the picker first when it is empty. LoadFromWorkset
 * reads the file into a Workset, closes the earlier list and hands the entries to a new
 * CWorksetList, which is either a popup that closes on use or a window that stays.
 */
#include "tools/workset_commands.h"

#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <unistd.h>

#include <algorithm>

#include "platform/file_chooser.h"
#include "platform/path_text.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "services/app_services.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "tools/edit_workset_dialog.h"
#include "tools/placeholders.h"
#include "tools/workset.h"

namespace lum {

namespace {

constexpr int kListLeft = 10;        // the list's corner in the document area
constexpr int kListMaxHeight = 200;  // taller lists show this many rows and scroll
constexpr int kListScrollRows = 8;
constexpr int kPathRole = Qt::UserRole;

}  // namespace

CWorksetList::CWorksetList(IAppServices& app, const std::string& worksetPath, const std::vector<std::string>& entries,
                           bool permanent, QWidget* owner)
    : QListWidget(owner), m_app(app), m_permanent(permanent) {
    setObjectName("worksetList");
    setWindowFlags(permanent ? Qt::Window : Qt::Popup);
    // close() also deletes the list, so it has to be created with new, as LoadFromWorkset does.
    setAttribute(Qt::WA_DeleteOnClose);
    setSortingEnabled(true);
    if (permanent)
        setWindowTitle(PathText(worksetPath));
    for (const std::string& path : entries) {
        auto* item = new QListWidgetItem(PathText(path), this);
        // The exact bytes of the path travel beside the shown text, so opening does not depend on
        // turning that text back into a path.
        item->setData(kPathRole, QByteArray::fromStdString(path));
    }
    FitToEntries();
}

int CWorksetList::ListHeight(int entryCount, int rowHeight) {
    const int height = entryCount * rowHeight;
    // With rows of 20, ten entries make 200 and all show, while eleven make 220 and the list
    // shrinks to eight rows, 160.
    return height > kListMaxHeight ? kListScrollRows * rowHeight : height;
}

void CWorksetList::FitToEntries() {
    // An empty list has no row to measure, so the font height stands in.
    const int rowHeight = std::max(1, count() > 0 ? sizeHintForRow(0) : fontMetrics().height());
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item(row)->text()));
    const int frame = 2 * frameWidth();
    resize(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + frame, ListHeight(count(), rowHeight) + frame);
}

bool CWorksetList::event(QEvent* event) {
    // Presses on the items go to the viewport and arrive in mousePressEvent; this catches those Qt
    // sends to the popup itself, such as one outside it.
    if (event->type() == QEvent::MouseButtonPress && !m_permanent &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QListWidget::event(event);
}

void CWorksetList::mousePressEvent(QMouseEvent* event) {
    const bool inside = viewport()->rect().contains(event->position().toPoint());
    QListWidgetItem* hit = inside && event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
    if (hit) {
        setCurrentItem(hit);
        // Copied before close(), which marks the list and its items for deletion. Qt deletes them
        // later from the event loop, so m_app can still be used after it.
        const std::string path = hit->data(kPathRole).toByteArray().toStdString();
        if (!m_permanent)
            close();
        m_app.OpenDocumentFile(path);
        return;
    }
    if (!m_permanent && event->button() == Qt::LeftButton) {
        close();
        return;
    }
    QListWidget::mousePressEvent(event);
}

CWorksetCommands::CWorksetCommands(IAppServices& app) : QObject(&app.Owner()), m_app(app) {}

void CWorksetCommands::OpenWorkset() {
    // The picker must not move the current directory.
    const std::string before = CurrentDirectory();
    OpenNamesRequest request;
    request.title = "Load Workset";
    request.filters = {{"Workset files (*.set)", "*.set"}};
    request.fileMustExist = true;
    request.showReadOnly = false;
    std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    // After Cancel the earlier workset stays chosen.
    if (answer && !answer->paths.empty())
        g_appSettings.m_lastWorkset = answer->paths.front();
    if (!before.empty() && CurrentDirectory() != before)
        (void)::chdir(before.c_str());
}

void CWorksetCommands::LoadFromWorkset() {
    if (g_appSettings.m_lastWorkset.empty())
        OpenWorkset();
    if (g_appSettings.m_lastWorkset.empty())
        return;
    const std::string path = g_appSettings.m_lastWorkset;
    Workset workset;
    const WorksetReadStatus status = ReadWorkset(path, workset);
    // Truncated is let through, so the entries read up to the limit are shown without a message.
    if (status == WorksetReadStatus::Missing || status == WorksetReadStatus::Unreadable) {
        Ui().MessageBox(kWorksetAccessMessage, kWorksetErrorCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    if (m_list)
        m_list->close();
    QMainWindow* frame = m_app.MainWindow();
    auto* list = new CWorksetList(m_app, path, workset.Entries(), g_options.m_permanentFileList, frame);
    // The list is a top-level window, so its position must be in screen coordinates.
    if (QMdiArea* area = m_app.MdiArea())
        list->move(area->mapToGlobal(QPoint(kListLeft, 0)));
    list->show();
    list->setFocus();
    m_list = list;
}

void CWorksetCommands::EditWorkset(const std::string& path) {
    CEditWorksetDialog dialog(path, m_app.MainWindow());
    dialog.exec();
}

bool CWorksetCommands::OnCommand(int id) {
    switch (id) {
    case cmd::kWorksetOpen: OpenWorkset(); return true;
    case cmd::kWorksetNew: EditWorkset({}); return true;
    case cmd::kWorksetEdit:
        if (g_appSettings.m_lastWorkset.empty())
            OpenWorkset();
        if (!g_appSettings.m_lastWorkset.empty())
            EditWorkset(g_appSettings.m_lastWorkset);
        return true;
    case cmd::kWorksetLoad: LoadFromWorkset(); return true;
    default: return false;
    }
}

// Claims the whole id range, so the commands handled in OnCommand must lie between kWorksetOpen
// and kWorksetLoad. ui.enabled is left as it came.
bool CWorksetCommands::OnUpdateCommand(CmdUI& ui) { return ui.id >= cmd::kWorksetOpen && ui.id <= cmd::kWorksetLoad; }

CWorksetCommands* WorksetCommandsOf(IAppServices& app) {
    return app.Owner().findChild<CWorksetCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

void InstallWorksets(IAppServices& app) {
    // A second call finds the existing object and adds nothing.
    if (!WorksetCommandsOf(app))
        app.AddCommandTarget(new CWorksetCommands(app));
}

}  // namespace lum
