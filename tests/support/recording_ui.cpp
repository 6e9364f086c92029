/*
 * Takes the place of the current user interface while it lives, so nested ones must end in reverse
 * order. Each message is recorded before its answer is chosen.
 */
#include "support/recording_ui.h"

namespace lum::test {

RecordingUi::RecordingUi() : m_previous(SetUi(this)) {}

RecordingUi::~RecordingUi() { SetUi(m_previous); }

MessageAnswer RecordingUi::MessageBoxWithDefault(const std::string& text, const std::string& caption, MessageIcon icon,
                                                 MessageButtons buttons, MessageAnswer byDefault) {
    // MessageBox has just appended this question, so back() is its record; byDefault is noted but
    // never sways the answer.
    const MessageAnswer answer = MessageBox(text, caption, icon, buttons);
    messages.back().byDefault = byDefault;
    return answer;
}

MessageAnswer RecordingUi::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                      MessageButtons buttons) {
    messages.push_back({text, caption, icon, buttons, std::nullopt});
    if (!m_answers.empty()) {
        MessageAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With no answer queued a question is declined: YesNo gives No, and buttons not named here
    // give Cancel.
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

std::vector<std::string> RecordingUi::Texts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& shown : messages)
        texts.push_back(shown.text);
    return texts;
}

}  // namespace lum::test
