/*
 * Offers a project's files in a dialog, filtered as the user types, and passes the chosen path and
 * line to a callback. Typing and FilesChanged from the store both lead to Refilter, which ranks
 * m_files, refills the model, restores the selection and updates the status. The model holds
 * indices into the path list, so list and ranking are always replaced together. CQuickOpenCommands
 * creates the dialog on first use, finds the project root and supplies the callback that opens the
 * document.
 */
#include "frame/quick_open_window.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "platform/path_text.h"
#include "project/project_root.h"
#include "project/quick_open_query.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "text/lum_doc.h"

namespace lum {

// The rows of the window: the best matches of the field's text, by their place in the list.
class CRankedPathModel final : public QAbstractListModel {
public:
    explicit CRankedPathModel(QObject* parent) : QAbstractListModel(parent) {}

    // Rows are places in files, so ranked must come from that same list. Both change inside one
    // model reset, and the view never sees rows of one list over the paths of another.
    void Show(std::shared_ptr<const PathList> files, const std::vector<RankedPath>& ranked) {
        beginResetModel();
        m_files = std::move(files);
        m_rows.clear();
        m_rows.reserve(ranked.size());
        for (const RankedPath& r : ranked)
            m_rows.push_back(r.index);
        endResetModel();
    }
    // Does not check row; callers keep it below rowCount().
    std::string_view Path(int row) const { return m_files->Path(m_rows[static_cast<std::size_t>(row)]); }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent is an item, and items of a flat list have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return PathText(Path(index.row()));
    }

private:
    std::shared_ptr<const PathList> m_files;
    std::vector<std::uint32_t> m_rows;
};

namespace {

// The keys that move in the list while the field has the focus.
bool MovesInList(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Empty before any reading has completed; ShowStatus then leaves out the parentheses.
QString SourceText(const std::optional<ProjectFileListing>& listing) {
    if (!listing)
        return {};
    if (listing->source == ProjectFileSource::GitIndex)
        return QStringLiteral("git index");
    if (!listing->gitProblem.empty())
        return QStringLiteral("folder tree; the repository cannot be read");
    return QStringLiteral("folder tree");
}

}  // namespace

// m_files takes the store's empty list, so it is never null, even before ShowFor. This needs
// m_store to be declared before m_files.
CQuickOpenWindow::CQuickOpenWindow(QWidget* parent, Opener opener)
    : QDialog(parent), m_opener(std::move(opener)), m_files(m_store.Files({})) {
    setObjectName(QStringLiteral("quickOpenWindow"));
    std::string caption = PlainMenuText(*FindCommand(cmd::kOpenFileInProject));
    if (caption.ends_with("..."))
        caption.resize(caption.size() - 3);
    setWindowTitle(QString::fromStdString(caption));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("quickOpenField"));
    m_field->setPlaceholderText(QStringLiteral("Letters of the path, then :N for a line"));
    // The filter sees keys before the field does, which lets eventFilter pass the arrow keys to
    // the list.
    m_field->installEventFilter(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("quickOpenList"));
    m_list->setUniformItemSizes(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_model = new CRankedPathModel(this);
    m_list->setModel(m_model);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("quickOpenStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addWidget(m_list);
    layout->addWidget(m_status);
    resize(640, 420);

    connect(m_field, &QLineEdit::textChanged, this, [this] { Refilter(); });
    connect(m_list, &QListView::activated, this, [this] { OpenChosen(); });
    connect(&m_store, &CProjectFileStore::FilesChanged, this,
            [this](const std::string& root) { OnFilesChanged(root); });
}

CQuickOpenWindow::~CQuickOpenWindow() = default;

// Refresh must come before Files: for a project not read before, it creates the list that the
// reading then fills. Refilter is called directly because selecting the old text does not emit
// textChanged.
void CQuickOpenWindow::ShowFor(const std::string& root) {
    m_root = root;
    m_store.Refresh(root);
    m_files = m_store.Files(root);
    m_field->selectAll();
    Refilter();
    if (QWidget* host = parentWidget()) {
        const QRect area = host->geometry();
        // Centred across the parent, an eighth of its height down: with a top of 100 and a height
        // of 800, y is 200.
        move(area.center().x() - width() / 2, area.top() + area.height() / 8);
    }
    show();
    raise();
    activateWindow();
    m_field->setFocus();
}

void CQuickOpenWindow::OnFilesChanged(const std::string& root) {
    if (root != m_root)
        return;
    // Fetched again each time, since the store puts a different list in place when a repeated
    // reading completes.
    m_files = m_store.Files(root);
    Refilter();
}

void CQuickOpenWindow::Refilter() {
    const QModelIndex current = m_list->currentIndex();
    // Copied before Show, because the model reset clears the current index. The path is remembered
    // rather than the row, as the same file may rank elsewhere afterwards.
    const std::string chosen = current.isValid() ? RowPath(current.row()) : std::string();
    const QuickOpenQuery query = ParseQuickOpenQuery(PathBytes(m_field->text()));
    m_model->Show(m_files, m_filter.Filter(*m_files, query.pattern, kShownRows));
    // More files arriving, or a list read again, keep the row the person had chosen.
    int row = 0;
    for (int i = 0; !chosen.empty() && i < m_model->rowCount(); ++i)
        if (m_model->Path(i) == chosen)
            row = i;
    // Falls back to row 0, the best match, when the chosen path is no longer listed. With no
    // matches there is no current row, and OpenChosen does nothing.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(row));
    ShowStatus();
}

void CQuickOpenWindow::ShowStatus() {
    QString text =
        QStringLiteral("%1 of %2 files in %3").arg(m_filter.MatchCount()).arg(m_files->Size()).arg(PathText(m_root));
    // Only a first reading shows "(reading...)"; while a known project is read again, the source
    // of its last complete listing stays in view.
    if (m_store.IsReading(m_root) && !m_store.LastListing(m_root))
        text += QStringLiteral(" (reading...)");
    else if (const QString source = SourceText(m_store.LastListing(m_root)); !source.isEmpty())
        text += QStringLiteral(" (%1)").arg(source);
    if (const auto listing = m_store.LastListing(m_root); listing && listing->cut)
        text += QStringLiteral(", only the first %1").arg(kMaxProjectFiles);
    m_status->setText(text);
}

// Gives an empty string for a row out of range, and otherwise a copy that outlasts the model's
// next reset.
std::string CQuickOpenWindow::RowPath(int row) const {
    return row >= 0 && row < m_model->rowCount() ? std::string(m_model->Path(row)) : std::string();
}

int CQuickOpenWindow::RowCount() const { return m_model->rowCount(); }

void CQuickOpenWindow::OpenChosen() {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    // Listed paths are relative to the root. "/a" and "b/c" join as "/a/b/c", while a root of "/"
    // already ends in its slash.
    const std::string path = (m_root == "/" ? m_root : m_root + "/") + RowPath(current.row());
    const std::int32_t line = ParseQuickOpenQuery(PathBytes(m_field->text())).line;
    hide();
    if (m_opener)
        m_opener(path, line);
}

bool CQuickOpenWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (MovesInList(key->key())) {
            // sendEvent delivers at once and takes no ownership, so a copy on the stack will do.
            // Returning true keeps the field from acting on the key as well.
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_list, &copy);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenChosen();
            return true;
        }
    }
    // Other keys, Escape among them, go on to their usual handling.
    return QDialog::eventFilter(watched, event);
}

namespace {

// Routes the menu command to the one dialog under the main window. The dialog's callback captures
// this object, which must therefore outlive the dialog.
class CQuickOpenCommands final : public QObject, public ICommandTarget {
public:
    CQuickOpenCommands(IAppServices& app, QObject* parent) : QObject(parent), m_app(app) { setObjectName(kName); }

    static constexpr const char* kName = "quickOpenCommands";

    bool OnCommand(int id) override {
        QMainWindow* frame = m_app.MainWindow();
        if (id != cmd::kOpenFileInProject || !frame)
            return false;
        // Reusing the child keeps its typed text and the lists its store has read.
        auto* window = frame->findChild<CQuickOpenWindow*>();
        if (!window)
            window =
                new CQuickOpenWindow(frame, [this](const std::string& path, std::int32_t line) { Open(path, line); });
        // Without an active document, the search for the root starts from an empty path name.
        const CLumDoc* doc = m_app.ActiveDocument();
        window->ShowFor(FindProjectRoot(ProjectStartFolder(doc ? doc->PathName() : std::string())));
        return true;
    }

    bool OnUpdateCommand(CmdUI& ui) override {
        if (ui.id != cmd::kOpenFileInProject)
            return false;
        ui.enabled = m_app.MainWindow() != nullptr;
        return true;
    }

private:
    // As a find in files hit opens: the document, then the line through its first view.
    void Open(const std::string& path, std::int32_t line) {
        // A line of 0 means none was typed, so the document opens without a jump.
        if (CLumDoc* doc = m_app.OpenDocumentFile(path); doc && line > 0)
            doc->RequestLine(line);
    }

    IAppServices& m_app;
};

}  // namespace

// A second call finds the named child and adds nothing, so the command is never routed twice.
void InstallQuickOpen(IAppServices& app) {
    if (app.Owner().findChild<QObject*>(CQuickOpenCommands::kName, Qt::FindDirectChildrenOnly))
        return;
    app.AddCommandTarget(new CQuickOpenCommands(app, &app.Owner()));
}

}  // namespace lum
