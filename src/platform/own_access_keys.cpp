/*
 * Lets the controls of one window answer their Alt letters before any shortcut does. A filter on
 * the whole application sees each key twice: first as a ShortcutOverride, which it accepts to
 * claim the key, then as the KeyPress, on which it acts. Target finds the control for both, so a
 * key that fits none passes on untouched. The filter is the window's child and is deleted with it.
 */
#include "platform/own_access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>

namespace lum {
namespace {

// A text without a marked letter has an empty mnemonic, which equals no pressed key; "&Find Next"
// gives Alt+F.
bool Matches(const QString& text, const QKeySequence& pressed) {
    return !text.isEmpty() && QKeySequence::mnemonic(text) == pressed;
}

// Visibility is asked relative to the window, so a control on a hidden page does not take the
// letter. Null, as from a label without a buddy, is not reachable.
bool Reachable(const QWidget* widget, const QWidget& window) {
    return widget && widget->isEnabled() && widget->isVisibleTo(&window);
}

// What the platform's own mnemonic does: a button is pressed (a check box ticked), a
// label gives the focus to its field, a group box to its first control.
class CAccessKeyFilter final : public QObject {
public:
    explicit CAccessKeyFilter(QWidget& window) : QObject(&window), m_window(&window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        // The filter gets the events of all the program's objects; those of other windows must go
        // on unchanged.
        if (!widget || !m_window || widget->window() != m_window)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
            return false;
        QWidget* target = Target(QKeySequence(key->keyCombination()));
        if (!target)
            return false;
        event->accept();
        // Acting on the ShortcutOverride too would click a button twice for one key, and untick a
        // check box just ticked.
        if (event->type() == QEvent::KeyPress)
            Activate(target);
        return true;
    }

private:
    // The first match in findChildren's order wins when two controls share a letter. A label
    // counts only if its buddy can take the focus.
    QWidget* Target(const QKeySequence& pressed) const {
        for (QWidget* child : m_window->findChildren<QWidget*>()) {
            if (!Reachable(child, *m_window))
                continue;
            if (auto* button = qobject_cast<QAbstractButton*>(child); button && Matches(button->text(), pressed))
                return button;
            if (auto* label = qobject_cast<QLabel*>(child);
                label && Matches(label->text(), pressed) && Reachable(label->buddy(), *m_window))
                return label->buddy();
            if (auto* box = qobject_cast<QGroupBox*>(child); box && Matches(box->title(), pressed))
                return box;
        }
        return nullptr;
    }

    static void Activate(QWidget* target) {
        if (auto* box = qobject_cast<QGroupBox*>(target)) {
            for (QWidget* child : box->findChildren<QWidget*>()) {
                if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(box)) {
                    child->setFocus(Qt::ShortcutFocusReason);
                    return;
                }
            }
            return;
        }
        // The focus moves before the click, so that a click handler that moves it elsewhere has
        // the last word.
        target->setFocus(Qt::ShortcutFocusReason);
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            button->click();
    }

    QPointer<QWidget> m_window;
};

}  // namespace

void GiveOwnAccessKeys(QWidget& window) { new CAccessKeyFilter(window); }

}  // namespace lum
