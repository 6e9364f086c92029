#pragma once
// "Open file in project": a small window with a field over the files of the project of
// the active document (see project/project_root.h). Typing filters them by fuzzy match on
// the path, best first; Up, Down, Page Up and Page Down move in the list while the field
// keeps the focus; Return opens the chosen file, at line N when the text ends in ":N";
// Escape closes the window. The window stays with the main window and keeps the lists it
// has read (frame/project_file_store.h).

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/project_file_store.h"
#include "project/path_filter.h"

class QLabel;
class QLineEdit;
class QListView;

namespace lum {

class IAppServices;
class CRankedPathModel;

class CQuickOpenWindow final : public QDialog {
    Q_OBJECT

public:
    // Opens a file (an absolute path) at a line, 0 for none.
    using Opener = std::function<void(const std::string& path, std::int32_t line)>;

    // At most this many of the best matches are listed.
    static constexpr std::size_t kShownRows = 1000;

    CQuickOpenWindow(QWidget* parent, Opener opener);
    ~CQuickOpenWindow() override;

    // Shows the window over the files below root, at once with what is kept of them, and
    // reads them again.
    void ShowFor(const std::string& root);
    const std::string& Root() const { return m_root; }
    // Whether the root's files are being read (again).
    bool IsReadingFiles() const { return m_store.IsReading(m_root); }
    // The relative path of a listed row.
    std::string RowPath(int row) const;
    int RowCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refilter();
    void ShowStatus();
    void OpenChosen();
    void OnFilesChanged(const std::string& root);

    Opener m_opener;
    CProjectFileStore m_store;
    PathFilter m_filter;
    std::shared_ptr<const PathList> m_files;
    std::string m_root;
    QLineEdit* m_field = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_status = nullptr;
    CRankedPathModel* m_model = nullptr;
};

// Adds the "Open file in project" command to the application.
void InstallQuickOpen(IAppServices& app);

}  // namespace lum
