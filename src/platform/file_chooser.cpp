#include "platform/file_chooser.h"

namespace lum {
namespace {

// Without a window system there is nobody to pick a name: every question is cancelled.
class NoFileChooser final : public IFileChooser {
public:
    std::optional<std::string> ChooseSaveName(const SaveNameRequest&) override { return std::nullopt; }
    std::optional<OpenNamesAnswer> ChooseOpenNames(const OpenNamesRequest&) override { return std::nullopt; }
};

NoFileChooser g_noFileChooser;
IFileChooser* g_fileChooser = &g_noFileChooser;

}  // namespace

IFileChooser& FileChooser() { return *g_fileChooser; }

IFileChooser* SetFileChooser(IFileChooser* chooser) {
    IFileChooser* previous = g_fileChooser;
    g_fileChooser = chooser ? chooser : &g_noFileChooser;
    return previous == &g_noFileChooser ? nullptr : previous;
}

}  // namespace lum
