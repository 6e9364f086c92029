/*
 * Follows the mouse through an application-wide event filter and shows a command's tip in a bubble
 * of its own. Mouse moves reach OnMouseMove(), which finds the toolbar and the command under the
 * pointer; ShowTip() then prepares the hidden bubble and starts the timer, and OnTimer() shows it
 * together with the status bar prompt. m_current holds the action already dealt with, and m_shown
 * picks the short delay once a tip has appeared. CancelTips() resets this tracking state, whereas
 * HideTip(false) keeps the short delay for the next button.
 */
#include "frame/tool_tips.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>

#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "search/search_box.h"
#include "services/app_services.h"

namespace lum {
namespace {

constexpr QRgb kBubbleColour = qRgb(255, 255, 112);
constexpr int kBorder = 1;
constexpr const char* kObjectName = "toolTips";

QString Shown(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// An estimate from the style's small icon size: 16 gives 32, and a button's tip then stands 16
// pixels below the pointer.
int CursorHeight() { return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize) * 2; }

}  // namespace

std::string TipText(const CommandInfo& info) {
    const std::string_view shortName = ShortName(info);
    return std::string(shortName.empty() ? PromptText(info) : shortName);
}

CBubble::CBubble() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName("bubble");
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont font;  // the platform's sans-serif face
    font.setPointSize(8);
    setFont(font);
}

void CBubble::SetText(const QString& text) {
    m_text = text;
    const QFontMetrics metrics = fontMetrics();
    // Leaves three border widths on each side of the text: an advance of 60 gives a width of 66.
    resize(metrics.horizontalAdvance(text) + 6 * kBorder, metrics.height() + metrics.leading() + 6 * kBorder);
    update();
}

void CBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBubbleColour));
    painter.setPen(Qt::black);
    // With a pen one pixel wide, drawRect() reaches one pixel beyond the rectangle's size, so the
    // right and lower edges would fall outside the bubble.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

// The owner is the QObject parent and deletes this object with its other children; Qt drops the
// event filter when the object goes.
CToolTips::CToolTips(IAppServices& app) : QObject(&app.Owner()), m_app(app), m_bubble(std::make_unique<CBubble>()) {
    setObjectName(kObjectName);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CToolTips::OnTimer);
    qApp->installEventFilter(this);
}

CToolTips::~CToolTips() = default;

// Only the main window's own toolbars carry tips.
QToolBar* CToolTips::ToolbarOf(QWidget* widget) const {
    QToolBar* first = m_app.FirstToolbar();
    QToolBar* second = m_app.SecondToolbar();
    if (!first)
        return nullptr;
    // The mouse event usually goes to a button inside the toolbar, so the search climbs the
    // parents until it meets one of the two toolbars.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == first || widget == second)
            return static_cast<QToolBar*>(widget);
    }
    return nullptr;
}

bool CToolTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched->isWidgetType())
            OnMouseMove(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::ToolTip:
        // The bubble stands in for the platform's own tips on the toolbars.
        if (watched->isWidgetType() && ToolbarOf(static_cast<QWidget*>(watched)))
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::ApplicationDeactivate:
        // Key and button presses from the whole program pass here, so nothing is done unless
        // tracking is on or a bubble is up.
        if (m_tracking || m_bubble->isVisible())
            CancelTips();
        break;
    case QEvent::WindowDeactivate:
        if (watched == m_app.MainWindow())
            CancelTips();
        break;
    default: break;
    }
    // Events go on to their receiver; only the platform's tool tip event over a toolbar is
    // swallowed above.
    return false;
}

void CToolTips::OnMouseMove(QWidget* widget, QPoint globalPos) {
    // The pointer ran onto the bubble itself. Clearing m_current lets the same button show its tip
    // again, and tracking goes on.
    if (widget == m_bubble.get()) {
        HideTip(false);
        m_current = nullptr;
        return;
    }
    QToolBar* toolbar = ToolbarOf(widget);
    if (!toolbar) {
        if (m_tracking)
            CancelTips();
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // No tips while another window is active or while the focus is inside the toolbar, as when
    // typing in a control there.
    if (QApplication::activeWindow() != toolbar->window() || (focus && toolbar->isAncestorOf(focus))) {
        CancelTips();
        return;
    }
    m_tracking = true;
    QAction* action = toolbar->actionAt(toolbar->mapFromGlobal(globalPos));
    QWidget* control = action ? toolbar->widgetForAction(action) : nullptr;
    const bool isControl = control && control == static_cast<QWidget*>(m_app.SearchBox());
    // An action without data gives 0, which counts as no command. The FindCommand() test below
    // also guards ShowTip(), which dereferences its result unchecked.
    const int id = isControl ? cmd::kSearchBox : action ? action->data().toInt() : 0;
    if (id <= 0 || !FindCommand(id)) {
        if (m_current)
            HideTip(false);
        m_current = nullptr;
        return;
    }
    // Moving within one button must not restart the timer, or the tip would wait until the mouse
    // stood still.
    if (action == m_current)
        return;
    m_current = action;
    // A control's tip stands centred under it; a button's under the pointer.
    if (isControl)
        ShowTip(control->mapToGlobal(QPoint(control->width() / 2, control->height())), id, true);
    else
        ShowTip(globalPos + QPoint(0, CursorHeight() / 2), id, false);
}

void CToolTips::ShowTip(QPoint point, int id, bool centred) {
    m_bubble->hide();
    m_bubble->SetText(Shown(TipText(*FindCommand(id))));
    // SetText() has to come first, since centring uses the new width: a bubble of 66 at x = 200
    // starts at 167.
    m_bubble->move(centred ? point - QPoint(m_bubble->width() / 2, 0) : point);
    m_tipId = id;
    m_timer.start(m_shown ? kNextDelayMs : kFirstDelayMs);
}

void CToolTips::OnTimer() {
    m_bubble->show();
    if (const CommandInfo* info = FindCommand(m_tipId))
        SendStatus(Shown(PromptText(*info)));
    m_shown = true;
}

void CToolTips::HideTip(bool reset) {
    // Read before hiding, because the status text is reset only if the bubble was up.
    const bool wasShown = m_bubble->isVisible();
    m_bubble->hide();
    m_timer.stop();
    if (wasShown)
        SendStatus(QString());  // back to the idle text
    if (reset)
        m_shown = false;
}

void CToolTips::CancelTips() {
    m_tracking = false;
    m_current = nullptr;
    HideTip(true);
}

void CToolTips::SendStatus(const QString& text) {
    if (QMainWindow* frame = m_app.MainWindow()) {
        QStatusTipEvent tip(text);
        QApplication::sendEvent(frame, &tip);
    }
}

void InstallToolTips(IAppServices& app) {
    // The object name marks an earlier installation, so a second call does not add another filter
    // and bubble.
    if (app.Owner().findChild<QObject*>(kObjectName, Qt::FindDirectChildrenOnly))
        return;
    new CToolTips(app);
}

}  // namespace lum
