#pragma once
// A user interface for tests: answers questions from a queue and records every message.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_interface.h"

namespace lum::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
    // The answer Return would give, when the question chose one.
    std::optional<MessageAnswer> byDefault;
};

class RecordingUi final : public IUserInterface {
public:
    RecordingUi();            // installs itself
    ~RecordingUi() override;  // restores the previous interface

    // Answers for the next questions, in order; an empty queue answers No / Cancel / Ok.
    void QueueAnswer(MessageAnswer answer) { m_answers.push_back(answer); }

    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    MessageAnswer MessageBoxWithDefault(const std::string& text, const std::string& caption, MessageIcon icon,
                                        MessageButtons buttons, MessageAnswer byDefault) override;
    void Beep() override { ++beeps; }
    void ShowStatus(const std::string& text) override { statusTexts.push_back(text); }
    void BeginWaitCursor() override {
        ++waitDepth;
        ++waitCursorsShown;
        if (onWaitCursor)
            onWaitCursor();
    }
    void EndWaitCursor() override { --waitDepth; }

    // The texts of messages, in the order shown.
    std::vector<std::string> Texts() const;

    std::vector<ShownMessage> messages;
    std::vector<std::string> statusTexts;
    int beeps = 0;
    int waitDepth = 0;
    int waitCursorsShown = 0;
    // Runs inside every BeginWaitCursor, as events handled while the program is busy would.
    std::function<void()> onWaitCursor;

private:
    std::deque<MessageAnswer> m_answers;
    IUserInterface* m_previous;
};

}  // namespace lum::test
