// Until the main window exists, lum loads the files it is given and reports on them:
// one line per file with its text length, its line count and whether it is a UNIX file.
// A file that cannot be loaded is reported and makes the exit status non-zero.
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "app/user_interface.h"
#include "text/lum_doc.h"

namespace {

// Messages go to standard error. A question is put to the person at the terminal; without
// one it gets its negative answer.
class TerminalUi final : public lum::IUserInterface {
public:
    lum::MessageAnswer MessageBox(const std::string& text, const std::string&, lum::MessageIcon,
                                  lum::MessageButtons buttons) override {
        // Name the file in hand unless the text does.
        if (m_file.empty() || text.find(m_file) != std::string::npos)
            std::fprintf(stderr, "lum: %s\n", text.c_str());
        else
            std::fprintf(stderr, "lum: %s: %s\n", m_file.c_str(), text.c_str());
        using lum::MessageAnswer;
        switch (buttons) {
        case lum::MessageButtons::Ok: return MessageAnswer::Ok;
        case lum::MessageButtons::OkCancel:
            return Ask("[o]k or [c]ancel? ", 'o') ? MessageAnswer::Ok : MessageAnswer::Cancel;
        case lum::MessageButtons::YesNo:
        case lum::MessageButtons::YesNoCancel:
            return Ask("[y]es or [n]o? ", 'y') ? MessageAnswer::Yes : MessageAnswer::No;
        }
        return MessageAnswer::Cancel;
    }
    void SetFile(const std::string& file) { m_file = file; }
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

private:
    std::string m_file;

    static bool Ask(const char* prompt, char yes) {
        if (!::isatty(STDIN_FILENO))
            return false;
        std::fputs(prompt, stderr);
        std::string answer;
        return std::getline(std::cin, answer) && !answer.empty() && (answer[0] | 0x20) == yes;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: lum FILE...\n");
        return 0;
    }
    TerminalUi ui;
    lum::SetUi(&ui);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        lum::CLumDoc doc;
        ui.SetFile(argv[i]);
        if (!doc.OnOpenDocument(argv[i])) {
            status = 1;
            continue;
        }
        const lum::TextBuffer& text = doc.Buffer();
        std::printf("%s: %d bytes, %d lines, %s\n", argv[i], text.Length(), text.LineBreaks() + 1,
                    doc.m_unixFile ? "UNIX" : "CR LF");
    }
    lum::SetUi(nullptr);
    return status;
}
