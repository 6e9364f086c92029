#include "plugins/outline_list_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringDecoder>

#include "plugins/outliner_event.h"

namespace lum::outliner {
namespace {

constexpr int kLineRole = Qt::UserRole;

// The library's last list window; it is gone once the user closes it or the host goes.
QPointer<QListWidget>& LastWindow() {
    static QPointer<QListWidget> window;
    return window;
}

// Sent, not posted: the event belongs to this library, which the host may release as
// soon as its view goes.
void SendGotoLine(QWidget* host, const QListWidgetItem* item) {
    if (host == nullptr || item == nullptr)
        return;
    const long line = item->data(kLineRole).toLongLong();
    if (line <= 0)
        return;
    CGotoLineEvent request(line);
    QCoreApplication::sendEvent(host, &request);
}

void CloseLastListWindow() {
    if (QListWidget* window = LastWindow().data())
        delete window;
}

QWidget* ShowListWindow(QWidget* host, const ListWindowLook& look, const std::vector<OutlineEntry>& entries);

}  // namespace

QWidget* Outline(QWidget* host, const char* path, std::string_view text, LookFunction look, ScanFunction scan) {
    CloseLastListWindow();
    if (host == nullptr)
        return nullptr;
    return ShowListWindow(host, look(host, path != nullptr ? path : ""), scan(text));
}

QString EntryDisplayText(const std::string& entry) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString shown = utf8.decode(QByteArrayView(entry.data(), static_cast<qsizetype>(entry.size())));
    if (!utf8.hasError())
        return shown;
    return QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
}

namespace {

QWidget* ShowListWindow(QWidget* host, const ListWindowLook& look, const std::vector<OutlineEntry>& entries) {
    if (entries.empty()) {
        QMessageBox::warning(host, QString::fromLatin1(look.emptyTitle), QString::fromLatin1(kNothingFound));
        return nullptr;
    }
    // A tool window stays above the view that owns it and goes with it.
    auto* window = new QListWidget(host);
    window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(look.caption);
    window->setUniformItemSizes(true);
    window->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const OutlineEntry& entry : entries) {
        auto* item = new QListWidgetItem(EntryDisplayText(entry.text), window);
        item->setData(kLineRole, static_cast<qlonglong>(entry.line));
    }
    QPointer<QWidget> target(host);
    QObject::connect(window, &QListWidget::itemPressed, window, [target](QListWidgetItem* item) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            SendGotoLine(target.data(), item);
    });
    QObject::connect(window, &QListWidget::itemActivated, window,
                     [target](QListWidgetItem* item) { SendGotoLine(target.data(), item); });
    window->setGeometry(look.geometry);
    window->show();
    LastWindow() = window;
    return window;
}

}  // namespace

QRect WidgetOnScreen(QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QRect DocumentAreaOnScreen(QWidget* host) {
    for (QWidget* w = host->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return WidgetOnScreen(area->viewport());
    }
    return WidgetOnScreen(host->window());
}

QRect ScreenOf(QWidget* host) {
    QScreen* screen = host->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace lum::outliner
