/*
 * Passes messages to the one interface in force, with a console fallback that prints the text and
 * answers by itself. The free functions look the interface up through Ui() at each call, so one
 * installed by SetUi serves from the next message on.
 */
#include "platform/user_interface.h"

#include <cstdio>

namespace lum {
namespace {

class ConsoleUi final : public IUserInterface {
public:
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon,
                             MessageButtons buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::OkCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
        }
        return MessageAnswer::Cancel;
    }
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

ConsoleUi g_consoleUi;
IUserInterface* g_ui = &g_consoleUi;

}  // namespace

IUserInterface& Ui() { return *g_ui; }

IUserInterface* SetUi(IUserInterface* ui) {
    IUserInterface* previous = g_ui;
    g_ui = ui ? ui : &g_consoleUi;
    // The fallback is reported as nullptr, so handing the result back to SetUi restores what was
    // in force before.
    return previous == &g_consoleUi ? nullptr : previous;
}

MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    return Ui().MessageBox(text, kAppCaption, icon, buttons);
}

// The console fallback ignores byDefault: a YesNo question with Yes as its default still gets No.
MessageAnswer AskWithDefault(const std::string& text, MessageIcon icon, MessageButtons buttons,
                             MessageAnswer byDefault) {
    return Ui().MessageBoxWithDefault(text, kAppCaption, icon, buttons, byDefault);
}

}  // namespace lum
