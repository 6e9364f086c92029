#include "plugins/outline_list_window.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCoreApplication>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "plugins/outliner_event.h"

namespace lum::outliner {
namespace {

// How often the window looks whether its scan is done.
constexpr int kPollMilliseconds = 10;

// The entries as the list shows them; the texts are made when a row is painted, so that
// filling the list costs one move of the vector however long it is.
class CEntryModel : public QAbstractListModel {
public:
    CEntryModel(std::vector<OutlineEntry> entries, QObject* parent)
        : QAbstractListModel(parent), m_entries(std::move(entries)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(m_entries.size()))
            return {};
        const OutlineEntry& entry = m_entries[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole)
            return EntryDisplayText(entry.text);
        if (role == kLineRole)
            return static_cast<qlonglong>(entry.line);
        return {};
    }

private:
    std::vector<OutlineEntry> m_entries;
};

// What the worker hands over: the text it reads and, once done is set, the entries.
struct ScanState {
    std::string text;
    std::vector<OutlineEntry> entries;
    ScanStop stop;
    std::atomic<bool> done{false};
};

class CListWindow : public QListView {
public:
    CListWindow(QWidget* host, ListWindowLook look, std::string_view text, ScanFunction scan)
        : QListView(host), m_look(std::move(look)), m_state(std::make_shared<ScanState>()) {
        // A tool window stays above the view that owns it and goes with it.
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(m_look.caption);
        setUniformItemSizes(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(this, &QListView::pressed, this, [this](const QModelIndex& index) {
            if (QApplication::mouseButtons() & Qt::LeftButton)
                SendGotoLine(index);
        });
        connect(this, &QListView::activated, this, [this](const QModelIndex& index) { SendGotoLine(index); });

        // The copy lets the user edit the document while the worker reads.
        m_state->text.assign(text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_worker = std::thread([state = m_state, scan] {
            state->entries = scan(state->text, &state->stop);
            state->text.clear();
            state->text.shrink_to_fit();
            state->done.store(true, std::memory_order_release);
        });
        connect(&m_poll, &QTimer::timeout, this, &CListWindow::CheckScan);
        m_poll.start(kPollMilliseconds);
    }

    ~CListWindow() override {
        // The worker's code lives in this library, which the host may release once the
        // window is gone, so the worker cannot be left running: stop it and wait the few
        // thousand lines it takes to notice.
        if (m_worker.joinable()) {
            m_state->stop.Request();
            m_worker.join();
        }
        RestoreCursor();
    }

private:
    void CheckScan() {
        if (!m_state->done.load(std::memory_order_acquire))
            return;
        m_poll.stop();
        m_worker.join();
        RestoreCursor();
        if (m_state->entries.empty()) {
            QWidget* host = parentWidget();
            const QString title = QString::fromLatin1(m_look.emptyTitle);
            deleteLater();
            hide();
            QMessageBox::warning(host, title, QString::fromLatin1(kNothingFound));
            return;
        }
        setModel(new CEntryModel(std::move(m_state->entries), this));
        setGeometry(m_look.geometry);
        show();
    }

    void RestoreCursor() {
        if (m_cursorSet) {
            m_cursorSet = false;
            QApplication::restoreOverrideCursor();
        }
    }

    // Sent, not posted: the event belongs to this library, which the host may release as
    // soon as its view goes.
    void SendGotoLine(const QModelIndex& index) {
        QWidget* host = parentWidget();
        if (host == nullptr || !index.isValid())
            return;
        const long line = static_cast<long>(index.data(kLineRole).toLongLong());
        if (line <= 0)
            return;
        CGotoLineEvent request(line);
        QCoreApplication::sendEvent(host, &request);
    }

    ListWindowLook m_look;
    std::shared_ptr<ScanState> m_state;
    std::thread m_worker;
    QTimer m_poll;
    bool m_cursorSet = true;
};

// The library's last list window; it is gone once the user closes it or the host goes.
QPointer<CListWindow>& LastWindow() {
    static QPointer<CListWindow> window;
    return window;
}

void CloseLastListWindow() {
    if (CListWindow* window = LastWindow().data())
        delete window;
}

}  // namespace

QWidget* Outline(QWidget* host, const char* path, std::string_view text, LookFunction look, ScanFunction scan) {
    CloseLastListWindow();
    if (host == nullptr)
        return nullptr;
    auto* window = new CListWindow(host, look(host, path != nullptr ? path : ""), text, scan);
    LastWindow() = window;
    return window;
}

QString EntryDisplayText(const std::string& entry) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString shown = utf8.decode(QByteArrayView(entry.data(), static_cast<qsizetype>(entry.size())));
    if (!utf8.hasError())
        return shown;
    return QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
}

QRect WidgetOnScreen(QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

QRect PlaceBesideView(const QRect& view, const QRect& screen, QSize size, Side preferred) {
    const int width = std::min(size.width(), screen.width());
    const int height = std::min(size.height(), screen.height());
    const bool roomRight = view.right() + width <= screen.right();
    const bool roomLeft = view.left() - width >= screen.left();
    QRect placed;
    if (roomRight && (preferred == Side::Right || !roomLeft))
        placed = QRect(view.right() + 1, view.top(), width, height);
    else if (roomLeft)
        placed = QRect(view.left() - width, view.top(), width, height);
    if (!placed.isNull()) {
        // Level with the view, but not past the screen's bottom.
        placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - height)));
        return placed;
    }
    const QRect shown = view.intersected(screen);
    placed = QRect(0, 0, std::min(width, shown.width() / 2), std::min(height, shown.height() * 2 / 3));
    placed.moveBottomRight(shown.bottomRight());
    return placed;
}

QRect ScreenOf(QWidget* host) {
    QScreen* screen = host->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace lum::outliner
