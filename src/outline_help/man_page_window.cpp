/*
 * Shows formatted manual pages in one reusable window with history, links and text search.
 * ShowPage and the history moves set the current path and call FormatCurrent, which runs man and
 * the decoding on a worker thread. The result comes back through OnFormatted to ShowText, which
 * builds a new document for the browser. A generation number ties each result to its request, so
 * only the latest request reaches the screen. A clicked reference goes through OpenReference into
 * ShowPage again, and a resize leads to FormatCurrent after a short delay.
 */
#include "outline_help/man_page_window.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>
#include <cstring>
#include <functional>
#include <memory>

#include "outline_help/man_page_text.h"
#include "outline_help/man_pages.h"
#include "platform/user_interface.h"

namespace lum {
namespace {

constexpr int kInitialColumns = 80;
constexpr int kInitialLines = 30;
constexpr int kReformatDelayMs = 300;
// FormatOf writes this scheme into the link addresses and the anchorClicked handler checks for it,
// so both must use the same constant.
constexpr const char* kLinkScheme = "man";
constexpr const char* kFormattingText = "Formatting...";

// The QPointer turns null by itself when the window is destroyed, so a closed window never leaves
// a dangling pointer here.
QPointer<CManPageWindow>& ManWindowSlot() {
    static QPointer<CManPageWindow> window;
    return window;
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A reference gets an address such as "man:open(2)", whose path part is later handed to
// OpenReference.
QTextCharFormat FormatOf(const ManRun& run, const QPalette& palette) {
    QTextCharFormat format;
    if (run.style & kManBold)
        format.setFontWeight(QFont::Bold);
    format.setFontUnderline((run.style & kManUnderline) != 0);
    if (!run.link.empty()) {
        format.setAnchor(true);
        format.setAnchorHref(FromUtf8(std::string(kLinkScheme) + ":" + run.link));
        format.setForeground(palette.link());
    }
    return format;
}

void AddShortcut(QWidget* window, const QKeySequence& keys, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(keys, window);
    // The shortcut works wherever the focus is inside the window, the find box included.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

}  // namespace

// Qt::Window makes this a window of its own even with an owner, which still deletes it as its
// parent.
CManPageWindow::CManPageWindow(const QFont& font, QWidget* owner) : QWidget(owner, Qt::Window), m_font(font) {
    setObjectName("manPageWindow");
    // Closing destroys the window together with its history; the next ShowManPage creates a new
    // one.
    setAttribute(Qt::WA_DeleteOnClose);

    m_back = new QPushButton("&Back", this);
    m_back->setObjectName("manBack");
    m_forward = new QPushButton("&Forward", this);
    m_forward->setObjectName("manForward");
    auto* findLabel = new QLabel("F&ind:", this);
    m_find = new QLineEdit(this);
    m_find->setObjectName("manFind");
    findLabel->setBuddy(m_find);
    auto* findNext = new QPushButton("Find &next", this);
    findNext->setObjectName("manFindNext");
    m_page = new QTextBrowser(this);
    m_page->setObjectName("manPage");
    // The browser would otherwise try to load the "man:" address itself. The anchorClicked signal
    // still comes.
    m_page->setOpenLinks(false);
    m_page->setReadOnly(true);
    // man has already broken the lines for the width from Columns(), so a second wrapping would
    // spoil the layout.
    m_page->setLineWrapMode(QTextEdit::NoWrap);
    m_page->document()->setDefaultFont(m_font);
    m_page->setFont(m_font);
    m_status = new QLabel(this);
    m_status->setObjectName("manStatus");
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Close", QDialogButtonBox::RejectRole);

    auto* top = new QHBoxLayout;
    top->addWidget(m_back);
    top->addWidget(m_forward);
    top->addSpacing(12);
    top->addWidget(findLabel);
    top->addWidget(m_find, 1);
    top->addWidget(findNext);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_page, 1);
    layout->addLayout(bottom);

    connect(m_back, &QPushButton::clicked, this, &CManPageWindow::Back);
    connect(m_forward, &QPushButton::clicked, this, &CManPageWindow::Forward);
    connect(findNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(m_page, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == kLinkScheme)
            OpenReference(url.path(QUrl::FullyDecoded).toStdString());
    });
    AddShortcut(this, QKeySequence(Qt::Key_F3), [this] { FindNext(); });
    AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { FindNext(); });
    AddShortcut(this, QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(true); });
    AddShortcut(this, QKeySequence(Qt::ALT | Qt::Key_F3), [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    AddShortcut(this, QKeySequence::Find, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    AddShortcut(this, QKeySequence::Back, [this] { Back(); });
    AddShortcut(this, QKeySequence::Forward, [this] { Forward(); });

    m_reformatTimer.setSingleShot(true);
    m_reformatTimer.setInterval(kReformatDelayMs);
    // Runs once resizing has paused. A change that leaves the column count as it was, such as one
    // of height only, does not start man again.
    connect(&m_reformatTimer, &QTimer::timeout, this, [this] {
        if (!m_history.empty() && Columns() != m_requestedColumns)
            FormatCurrent();
    });

    const QFontMetrics metrics(m_font);
    // With an "M" 10 pixels wide and a line spacing of 20, this gives 84 * 10 + 40 = 880 by 30 *
    // 20 + 80 = 680 pixels.
    resize(metrics.horizontalAdvance(QString(kInitialColumns + 4, QLatin1Char('M'))) + 40,
           metrics.lineSpacing() * kInitialLines + 80);
    UpdateButtons();
}

std::string CManPageWindow::CurrentPath() const { return m_history.empty() ? std::string() : m_history[m_current]; }

// The width of "M" stands for every character, which is exact only for a fixed-width font. With a
// document margin of 4 the margin is 12, so a viewport of 812 pixels and characters of 10 give 80
// columns. Before the window is visible its viewport width means nothing yet, hence the fixed
// value.
int CManPageWindow::Columns() const {
    if (!isVisible())
        return kInitialColumns;
    // At least 1, as it is the divisor below.
    const int charWidth = std::max(1, QFontMetrics(m_font).horizontalAdvance(QLatin1Char('M')));
    const int margin = 2 * static_cast<int>(m_page->document()->documentMargin()) + 4;
    return std::max(1, (m_page->viewport()->width() - margin) / charWidth);
}

// Works like a web browser's history: with A, B, C and A current, showing D drops B and C and
// leaves A, D. Showing the current page again adds no entry but still formats it anew.
void CManPageWindow::ShowPage(const std::string& path) {
    if (!m_history.empty())
        m_history.resize(m_current + 1);
    if (m_history.empty() || m_history.back() != path)
        m_history.push_back(path);
    m_current = m_history.size() - 1;
    FormatCurrent();
}

bool CManPageWindow::OpenReference(const std::string& link) {
    std::string name;
    std::string section;
    if (!SplitManReference(link, name, section))
        return false;
    // Only the section named in the link is searched, so "open(2)" does not end up at a page of
    // another section.
    const ManLookup found = FindManPage(name, ManSource{{section}});
    if (!found.page) {
        ShowMessage(kNoManualEntryMessage + link, MessageIcon::None);
        return false;
    }
    ShowPage(found.page->path);
    return true;
}

void CManPageWindow::Back() {
    // The keyboard shortcut gets here even while the button is disabled, so the check cannot be
    // left to UpdateButtons. The same holds in Forward.
    if (!CanGoBack())
        return;
    --m_current;
    FormatCurrent();
}

void CManPageWindow::Forward() {
    if (!CanGoForward())
        return;
    ++m_current;
    FormatCurrent();
}

// The history must not be empty. Returns at once; the old page stays on show until the result
// arrives.
void CManPageWindow::FormatCurrent() {
    // A copy, because the history can change while the worker is running.
    const std::string path = m_history[m_current];
    const int columns = Columns();
    // Remembered so that the resize timer can tell whether the width has really changed.
    m_requestedColumns = columns;
    // Makes results of earlier requests stale. Their workers are not stopped, only ignored when
    // they finish.
    const unsigned generation = ++m_generation;
    m_formatting = true;
    setWindowTitle(FromUtf8(ManPageAt(path).Title()));
    m_status->setText(kFormattingText);
    UpdateButtons();
    // man takes a noticeable moment on a long page; the editor stays responsive meanwhile.
    struct Result {
        std::string failure;
        ManPageText text;
    };
    // Shared by the worker and the finished handler, so it stays alive even if the window is
    // closed first. The worker captures no pointer to the window for the same reason.
    auto result = std::make_shared<Result>();
    QThread* worker = QThread::create([result, path, columns] {
        FormattedManPage formatted = FormatManPage(path, columns);
        result->failure = std::move(formatted.failure);
        result->text = DecodeManOutput(formatted.text);
    });
    // With this as context the handler runs in the window's thread and is disconnected when the
    // window is destroyed. The signal comes after the worker's function has returned, so the
    // result is read without a lock.
    connect(worker, &QThread::finished, this,
            [this, generation, path, result] { OnFormatted(generation, path, result->failure, result->text); });
    // The thread has no parent and deletes itself when done; as a child of the window it could be
    // destroyed while still running.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void CManPageWindow::OnFormatted(unsigned generation, const std::string& path, const std::string& failure,
                                 const ManPageText& text) {
    // If request 4 finishes after request 5 was made, its generation no longer matches and the
    // result is dropped, leaving the status text for request 5.
    if (generation != m_generation)
        return;
    m_formatting = false;
    m_status->clear();
    if (!failure.empty()) {
        // Said in the window, where the page was expected; the history stays usable.
        m_page->setPlainText(FromUtf8(failure));
    } else {
        const QScrollBar* bar = m_page->verticalScrollBar();
        // Taken as a fraction before ShowText replaces the document, because the new width changes
        // the number of lines. At 300 of 600 it is 0.5, which becomes 400 when the new maximum is
        // 800. A page without scrolling gives 0.
        const double position = bar->maximum() > 0 ? static_cast<double>(bar->value()) / bar->maximum() : 0.0;
        const bool samePage = m_page->property("manPath").toString() == FromUtf8(path);
        ShowText(text);
        // Formatted again for a new width: stay about where the reader was.
        if (samePage)
            m_page->verticalScrollBar()->setValue(static_cast<int>(position * m_page->verticalScrollBar()->maximum()));
    }
    // Set only after the comparison above, which needs the path of the page shown before.
    m_page->setProperty("manPath", FromUtf8(path));
    UpdateButtons();
    // Sent for a failure text too, but not for a dropped result.
    Q_EMIT PageShown();
}

void CManPageWindow::ShowText(const ManPageText& text) {
    // Filled apart from the browser and handed over whole: filling the document on show
    // lays it out anew at every run, which takes seconds on a long page.
    auto* document = new QTextDocument(m_page);
    // A new document starts with Qt's own settings, so font and margin are carried over each time;
    // Columns() counts on that margin.
    document->setDefaultFont(m_font);
    document->setDocumentMargin(m_page->document()->documentMargin());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const ManRun& run : text.runs)
        cursor.insertText(FromUtf8(run.text), FormatOf(run, palette()));
    cursor.endEditBlock();
    // The browser deletes the document it showed before, being its parent.
    m_page->setDocument(document);
    // Puts a new page at its top. OnFormatted restores the old position afterwards, so that order
    // matters.
    m_page->moveCursor(QTextCursor::Start);
}

// The search starts at the text cursor, and a hit becomes the new selection, so repeated calls
// move from hit to hit.
bool CManPageWindow::FindNext(bool backward) {
    const QString wanted = m_find->text().isEmpty() ? m_page->textCursor().selectedText() : m_find->text();
    if (wanted.isEmpty())
        return false;
    // A search that began from the selection goes into the box, so the next call looks for the
    // same text.
    if (m_find->text().isEmpty())
        m_find->setText(wanted);
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = m_page->document()->find(wanted, m_page->textCursor(), flags);
    if (found.isNull()) {
        // Nothing up to the end, or the start when going backward: search once more from the
        // opposite side. A sole hit is thus found again.
        QTextCursor wrap(m_page->document());
        wrap.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = m_page->document()->find(wanted, wrap, flags);
    }
    if (found.isNull())
        return false;
    m_page->setTextCursor(found);
    return true;
}

void CManPageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Starting a running timer begins its wait anew, so dragging the window edge leads to one
    // check after the last event.
    m_reformatTimer.start();
}

void CManPageWindow::UpdateButtons() {
    m_back->setEnabled(CanGoBack());
    m_forward->setEnabled(CanGoForward());
}

// font and owner count only when a window is created; one already open keeps its own.
CManPageWindow* ShowManPage(const std::string& path, const QFont& font, QWidget* owner) {
    QPointer<CManPageWindow>& slot = ManWindowSlot();
    if (slot.isNull())
        slot = new CManPageWindow(font, owner);
    // Shown first, so that the page is formatted once, for the width it is shown at.
    slot->show();
    slot->ShowPage(path);
    slot->raise();
    slot->activateWindow();
    return slot.data();
}

// Null while no manual page window exists.
CManPageWindow* CurrentManPageWindow() { return ManWindowSlot().data(); }

}  // namespace lum
