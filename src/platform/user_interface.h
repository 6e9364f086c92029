#pragma once
// The core's only way to reach the person at the keyboard. The GUI installs an
// implementation on top of its message boxes; tests install one that answers from a
// script and records what was asked.

#include <string>

namespace lum {

enum class MessageIcon { None, Exclamation, Stop, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    virtual MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons) = 0;
    // The same question with the answer that Return gives, for a question whose first
    // button would throw work away; an interface without default buttons asks plainly.
    virtual MessageAnswer MessageBoxWithDefault(const std::string& text, const std::string& caption, MessageIcon icon,
                                                MessageButtons buttons, MessageAnswer byDefault) {
        (void)byDefault;
        return MessageBox(text, caption, icon, buttons);
    }
    virtual void Beep() = 0;
    // A passing note in the status bar, for a refusal that needs no dialog.
    virtual void ShowStatus(const std::string& text) { (void)text; }
    // Calls nest: the cursor shows while at least one BeginWaitCursor is open.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The interface in force. Without an installed one, questions get their negative
// answer (No, Cancel, Ok for plain notes) and texts go to standard error.
IUserInterface& Ui();
// Installs ui (not owned) and returns the previous one; nullptr restores the default.
IUserInterface* SetUi(IUserInterface* ui);

// Shows a message with the program's caption.
MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);
// Shows a question whose Return answer is byDefault.
MessageAnswer AskWithDefault(const std::string& text, MessageIcon icon, MessageButtons buttons,
                             MessageAnswer byDefault);

// The caption of every message box of the program.
inline constexpr const char* kAppCaption = "TALO EDIT";

class WaitCursor {
public:
    WaitCursor() { Ui().BeginWaitCursor(); }
    ~WaitCursor() { Ui().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace lum
