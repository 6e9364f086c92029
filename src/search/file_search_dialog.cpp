/*
 * Builds the File Search dialog, turns its controls into a request and runs the search inside the
 * OK handler, on the window's own thread. Because that handler does not return until the search
 * ends, the search's callbacks process window events at intervals; that is how a click on Cancel
 * arrives while files are being read. The same callbacks move hits from g_searchResults into a
 * results window as they come in. The m_searching flag separates the two states: while it is set,
 * OK does nothing and Cancel only asks the search to stop.
 */
#include "search/file_search_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <unistd.h>

#include "display/code_page_qt.h"
#include "platform/path_text.h"
#include "resources/command_ids.h"
#include "search/file_search_command.h"
#include "search/regex_syntax_box.h"
#include "search/search_hits.h"
#include "search/search_results_window.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "settings/options.h"

namespace lum {
namespace {

// File and directory names are the file system's bytes; Qt's own file-name encoding maps
// them to text and back without loss.

std::string CurrentDirectory() {
    char buffer[4096];
    // getcwd fails when the path does not fit the buffer or the directory is gone. The empty text
    // then still works as a directory field, since FindInFiles takes an empty one as the current
    // directory.
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

QCheckBox* MakeBox(const char* text, const char* name, bool checked) {
    // Made without a parent, as are the fields, labels and buttons below: the layout a widget is
    // added to hands it to the dialog, which then deletes it.
    auto* box = new QCheckBox(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QLineEdit* MakeField(const QString& text, const char* name) {
    auto* field = new QLineEdit(text);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QLabel* Label(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text));
    // The letter marked with & in the label's text moves the focus to the buddy.
    label->setBuddy(buddy);
    return label;
}

QPushButton* MakeButton(const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these instead of OK.
    button->setAutoDefault(false);
    return button;
}

// The application's command: a fresh dialog each time.
class CFindInFilesCommand final : public QObject, public ICommandTarget {
public:
    // The owner object is the QObject parent and deletes the command with itself.
    // InstallFindInFiles looks for the object name set here, so the two must stay equal.
    explicit CFindInFilesCommand(IAppServices& app) : QObject(&app.Owner()), m_app(app) {
        setObjectName(QStringLiteral("findInFilesCommand"));
    }

    bool OnCommand(int id) override {
        // False tells the caller that the command belongs to someone else.
        if (id != cmd::kFindInFiles)
            return false;
        CFileSearch dialog(m_app.MainWindow());
        // Blocks until the dialog closes, so it can live on the stack.
        dialog.exec();
        return true;
    }
    bool OnUpdateCommand(CmdUI& ui) override {
        if (ui.id != cmd::kFindInFiles)
            return false;
        ui.enabled = true;
        return true;
    }

private:
    IAppServices& m_app;
};

}  // namespace

// The directory is read once, when the dialog opens, and the Current button goes back to that
// value.
CFileSearch::CFileSearch(QWidget* parent) : QDialog(parent), m_startDirectory(CurrentDirectory()) {
    setWindowTitle(QStringLiteral("File Search"));
    m_searchFor = MakeField(QString(), "searchFor");
    // These patterns and the states of the next three boxes belong together: "*.c *.cpp" is what
    // the first box alone stands for.
    m_filePatterns = MakeField(QString::fromLatin1(kDefaultFilePatterns), "filePatterns");
    m_cAndCpp = MakeBox(".&C .CPP", "cAndCppBox", true);
    m_headers = MakeBox(".&H", "headersBox", false);
    m_all = MakeBox("&All", "allBox", false);
    m_directory = MakeField(PathText(m_startDirectory), "directory");
    m_ignoreCase = MakeBox("I&gnore case", "ignoreCaseBox", false);
    m_regexBox = MakeBox("Use &regular expression search", "regexBox", false);
    m_syntax = MakeRegexSyntaxBox();
    m_subfolders = MakeBox("Include su&bfolders", "subfoldersBox", g_options.m_includeSubfolders);
    m_searchingName = new QLabel;
    m_searchingName->setObjectName(QStringLiteral("searchingName"));
    // A long path deep in a tree is cut at the edge: the dialog keeps its size, and Cancel
    // stays where the user is about to click it.
    m_searchingName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // No member is needed for these two buttons, as only the connections below use them.
    QPushButton* current = MakeButton("C&urrent", "currentButton");
    QPushButton* include = MakeButton("$&INCLUDE", "includeButton");

    // Labels sit in column 0 and fields span columns 1 to 3, which the three pattern boxes share
    // one by one.
    auto* grid = new QGridLayout;
    grid->addWidget(Label("Search &for: ", m_searchFor), 0, 0);
    grid->addWidget(m_searchFor, 0, 1, 1, 3);
    grid->addWidget(Label("File &patterns:", m_filePatterns), 1, 0);
    grid->addWidget(m_filePatterns, 1, 1, 1, 3);
    grid->addWidget(m_cAndCpp, 2, 1);
    grid->addWidget(m_headers, 2, 2);
    grid->addWidget(m_all, 2, 3);
    grid->addWidget(Label("&Directory:", m_directory), 3, 0);
    grid->addWidget(m_directory, 3, 1, 1, 3);
    auto* directoryButtons = new QHBoxLayout;
    directoryButtons->addWidget(current);
    directoryButtons->addWidget(include);
    directoryButtons->addStretch();
    grid->addLayout(directoryButtons, 4, 1, 1, 3);
    grid->addWidget(m_ignoreCase, 5, 1, 1, 3);
    grid->addLayout(MakeRegexRow(m_regexBox, m_syntax), 6, 1, 1, 3);
    grid->addWidget(m_subfolders, 7, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Searching:")), 8, 0);
    grid->addWidget(m_searchingName, 8, 1, 1, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The signal is clicked and not toggled: setChecked does not emit clicked, so the handlers can
    // clear each other's boxes without setting one another off.
    connect(m_all, &QCheckBox::clicked, this, &CFileSearch::OnAllClicked);
    connect(m_cAndCpp, &QCheckBox::clicked, this, &CFileSearch::OnExtensionBoxClicked);
    connect(m_headers, &QCheckBox::clicked, this, &CFileSearch::OnExtensionBoxClicked);
    connect(current, &QPushButton::clicked, this, &CFileSearch::OnCurrent);
    connect(include, &QPushButton::clicked, this, &CFileSearch::OnInclude);
    // OK leads to PressOk and not straight to accept, because the dialog closes only when there
    // are results to show.
    connect(buttons, &QDialogButtonBox::accepted, this, &CFileSearch::PressOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFileSearch::PressCancel);
}

FindInFilesRequest CFileSearch::Request() const {
    FindInFilesRequest request;
    // Files found on disk are mostly UTF-8: the text is searched as its UTF-8 bytes.
    request.searchText = DocumentBytes(CodePage::Utf8, m_searchFor->text());
    // Patterns and directories are compared with names on disk and so become file-name bytes,
    // unlike the search text above.
    request.filePatterns = PathBytes(m_filePatterns->text());
    request.directories = PathBytes(m_directory->text());
    request.ignoreCase = m_ignoreCase->isChecked();
    request.regularExpression = m_regexBox->isChecked();
    request.syntax = ChosenRegexSyntax(*m_syntax);
    request.includeSubfolders = m_subfolders->isChecked();
    request.encoding = ForcedEncoding(g_options.m_encoding);
    return request;
}

void CFileSearch::PressOk() {
    // The search processes window events, so OK can be pressed again while the first press is
    // still being handled. Without this test a second search would start inside the first.
    if (m_searching)
        return;
    // Remembered for the next dialog, and by the exit step for the next run.
    g_options.m_includeSubfolders = m_subfolders->isChecked();
    // The syntax choice has a meaning only for a regular expression; a plain search leaves the
    // remembered one alone.
    if (m_regexBox->isChecked())
        RememberRegexSyntax(ChosenRegexSyntax(*m_syntax));
    // The state of the previous search is cleared before the new one starts: a leftover cancel
    // request would end it at once, and a leftover window would receive its hits.
    m_searching = true;
    m_cancelRequested = false;
    m_results = nullptr;
    // The first file is shown at once; after it the window answers every 50 ms.
    m_sinceEvents.invalidate();
    // Both functions capture this and are used only during the call, which returns when the search
    // is over.
    const FileSearchDialogResult result = RunFileSearch(
        Request(), [this](const std::string& name) { ShowSearching(name); }, [this] { return PollCancel(); });
    m_searching = false;
    m_searchingName->clear();
    if (result != FileSearchDialogResult::ShowResults)
        return;
    // Hits found since the last round of KeepAlive may still be waiting in g_searchResults and are
    // handed on before the dialog closes.
    StreamResults();
    accept();
}

void CFileSearch::PressCancel() {
    if (m_searching)
        m_cancelRequested = true;  // the search ends within a few milliseconds and OK returns
    else
        QDialog::reject();
}

// Escape and the window's close button reach a QDialog through reject(), so during a search they
// too only request a cancel instead of closing the dialog under it.
void CFileSearch::reject() { PressCancel(); }

void CFileSearch::ShowSearching(const std::string& name) {
    // Only remembered here: the label changes when KeepAlive next lets a round through, so files
    // searched quickly may never be shown.
    m_searchingFile = name;
    KeepAlive();
}

bool CFileSearch::PollCancel() {
    // Events come first, so that a click on Cancel handled in this round is already seen by the
    // return below.
    KeepAlive();
    return m_cancelRequested;
}

void CFileSearch::KeepAlive() {
    // Not so often that the search waits on the window.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    m_searchingName->setText(PathText(m_searchingFile));
    StreamResults();
    // The window keeps answering: Cancel, moving, repainting.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Started after the events are handled, so that the time they took does not count and the
    // search gets the full interval before the next round.
    m_sinceEvents.start();
}

void CFileSearch::StreamResults() {
    // No window is opened before there is a hit, and a round without new hits leaves an open one
    // alone.
    if (g_searchResults.empty())
        return;
    // The first hits of a search create its window, and later ones are added to that same window.
    if (m_results) {
        m_results->AppendResults();
        return;
    }
    // An older results window stays open as it is; the new one belongs to the main window
    // so that it outlives this dialog.
    m_results = new CSearchResults(parentWidget());
    m_results->show();
}

void CFileSearch::OnAllClicked() {
    m_cAndCpp->setChecked(false);
    m_headers->setChecked(false);
    // Replaces whatever was typed in the field, as the extension boxes do below.
    m_filePatterns->setText(QString::fromLatin1(kAllFilesPattern));
}

void CFileSearch::OnExtensionBoxClicked() {
    m_all->setChecked(false);
    // The field is rebuilt from both boxes, not just the clicked one; with both cleared it becomes
    // empty.
    m_filePatterns->setText(PathText(FilePatternsForBoxes(m_cAndCpp->isChecked(), m_headers->isChecked())));
}

void CFileSearch::OnCurrent() { m_directory->setText(PathText(m_startDirectory)); }

void CFileSearch::OnInclude() { m_directory->setText(PathText(IncludeDirectoryField())); }

void InstallFindInFiles(IAppServices& app) {
    // A second call finds the command by its name and adds nothing, so it is not registered twice.
    // Direct children are enough to look at, since the command's parent is the owner itself.
    if (app.Owner().findChild<QObject*>(QStringLiteral("findInFilesCommand"), Qt::FindDirectChildrenOnly))
        return;
    app.AddCommandTarget(new CFindInFilesCommand(app));
}

}  // namespace lum
