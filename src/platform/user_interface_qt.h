#pragma once
// The core's message boxes, beep and wait cursor on Qt.

#include <optional>

#include "platform/user_interface.h"

class QStatusBar;
class QWidget;

namespace lum {

class QtUserInterface final : public IUserInterface {
public:
    // parent gives the boxes a window to stay in front of; it may be null.
    explicit QtUserInterface(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    MessageAnswer MessageBoxWithDefault(const std::string& text, const std::string& caption, MessageIcon icon,
                                        MessageButtons buttons, MessageAnswer byDefault) override;
    void Beep() override;
    void ShowStatus(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon, MessageButtons buttons,
                      std::optional<MessageAnswer> byDefault);

    // The status bar of the parent's main window, of the active one, or of the one shown.
    QStatusBar* StatusBar() const;

    QWidget* m_parent;
};

}  // namespace lum
