#pragma once
// The program's file choosers on Qt's file dialogs. Install it with SetFileChooser.

#include "platform/file_chooser.h"

class QWidget;

namespace lum {

class QtFileChooser final : public IFileChooser {
public:
    // parent gives the dialogs a window to stay in front of; it may be null.
    explicit QtFileChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<std::string> ChooseSaveName(const SaveNameRequest& request) override;
    std::optional<OpenNamesAnswer> ChooseOpenNames(const OpenNamesRequest& request) override;
    std::optional<std::string> ChooseDirectory(const DirectoryRequest& request) override;

private:
    QWidget* m_parent;
};

}  // namespace lum
