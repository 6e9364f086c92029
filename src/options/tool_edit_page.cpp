/*
 * Edits the tool table through a list of menu texts and a group of fields for the selected entry.
 * The list row serves directly as the table index, so filled entries have to stand ahead of empty
 * ones. Typing and clicking write to the table at once, while adding, deleting and moving change
 * the table first, then the list, and end in Select, which refills the fields. m_showing is set
 * while the code itself changes the list or the fields, so that the signals this causes are not
 * taken for user input. The constructor leaves the list empty; OnSetActive fills it.
 */
#include "options/tool_edit_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/file_chooser.h"
#include "platform/path_text.h"
#include "tools/tool_table.h"
#include "tools/tools_menu.h"

namespace lum {

namespace {

constexpr int kMenuTextLimit = 40;
constexpr int kFieldLimit = 260;

QLineEdit* Field(const char* name, int limit, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(limit);
    return edit;
}

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

CToolEdit::CToolEdit(CToolsMenu& tools, QWidget* parent) : QWidget(parent), m_tools(tools) {
    setObjectName("toolsPage");
    setWindowTitle("Tools");
    BuildLayout();
}

void CToolEdit::BuildLayout() {
    m_list = new QListWidget(this);
    m_list->setObjectName("menuContents");
    m_commandLine = Field("commandLine", kFieldLimit, this);
    m_menuText = Field("menuText", kMenuTextLimit, this);
    m_arguments = Field("arguments", kFieldLimit, this);
    m_initialDir = Field("initialDirectory", kFieldLimit, this);
    m_ask = new QCheckBox("As&k for Arguments", this);
    m_ask->setObjectName("askForArguments");
    m_showOutput = new QCheckBox("&Show output", this);
    m_showOutput->setObjectName("showOutput");
    QPushButton* add = Button("&Add...", "add", this);
    QPushButton* remove = Button("De&lete", "delete", this);
    m_moveUp = Button("Move &Up", "moveUp", this);
    m_moveDown = Button("Move &Down", "moveDown", this);

    auto* top = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    auto* contents = new QLabel("Menu &Contents:", this);
    contents->setBuddy(m_list);
    listColumn->addWidget(contents);
    listColumn->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, remove, m_moveUp, m_moveDown})
        buttons->addWidget(button);
    buttons->addStretch();
    top->addLayout(listColumn);
    top->addLayout(buttons);
    auto* fields = new QFormLayout;
    fields->addRow("C&ommand Line:", m_commandLine);
    fields->addRow("&Menu Text:", m_menuText);
    fields->addRow("Ar&guments:", m_arguments);
    fields->addRow("&Initial Directory:", m_initialDir);
    fields->addRow(m_ask);
    fields->addRow(m_showOutput);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);

    // Filling or shrinking the list can also change the current row. Those changes happen under
    // m_showing and are left to Select, which refills the fields once the list is complete.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showing)
            ShowSelected();
    });
    // textEdited is emitted for typing but not for setText, so filling the fields in ShowSelected
    // does not write back to the table.
    for (QLineEdit* edit : {m_commandLine, m_menuText, m_arguments, m_initialDir})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { StoreField(edit); });
    // clicked, unlike toggled, is not emitted by setChecked, so showing an entry does not store it
    // again. Without a selection the index passed here is -1.
    connect(m_ask, &QCheckBox::clicked, this,
            [this](bool checked) { StoreAskForArguments(m_tools.Table(), Selected(), checked); });
    connect(m_showOutput, &QCheckBox::clicked, this,
            [this](bool checked) { StoreShowOutput(m_tools.Table(), Selected(), checked); });
    connect(add, &QPushButton::clicked, this, &CToolEdit::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CToolEdit::OnDelete);
    connect(m_moveUp, &QPushButton::clicked, this, &CToolEdit::OnMoveUp);
    connect(m_moveDown, &QPushButton::clicked, this, &CToolEdit::OnMoveDown);
}

int CToolEdit::Selected() const { return m_list->currentRow(); }

void CToolEdit::OnSetActive() {
    m_showing = true;
    m_list->clear();
    for (const ToolEntry& tool : m_tools.Table()) {
        // An empty entry gets no row. An empty entry between filled ones would shift the later
        // rows against their table indexes.
        if (!tool.IsEmpty())
            m_list->addItem(PathText(tool.menuText));
    }
    m_showing = false;
    // Select(-1) on an empty list clears the fields and disables both move buttons.
    Select(m_list->count() > 0 ? 0 : -1);
}

void CToolEdit::OnKillActive() {
    // The save has to come first: LoadTools reads the saved table back, so the reverse order would
    // drop the edits made on the page.
    m_tools.SaveTools();
    m_tools.LoadTools();
}

void CToolEdit::OnCancel() { m_tools.LoadTools(); }

void CToolEdit::Select(int index) {
    m_showing = true;
    m_list->setCurrentRow(index);
    m_showing = false;
    // setCurrentRow emits nothing when the row stays the same, so the fields are refilled by a
    // direct call. The flag is cleared before it because ShowSelected sets and clears the flag
    // itself; it does not nest.
    ShowSelected();
}

// The selected entry in the fields, or empty fields without a selection.
void CToolEdit::ShowSelected() {
    const int index = Selected();
    // A default entry stands in when no row is selected, which lets the code below fill the fields
    // the same way in both cases.
    const ToolEntry none;
    const ToolEntry& tool = index >= 0 && index < kToolCount ? m_tools.Table()[index] : none;
    m_showing = true;
    m_commandLine->setText(PathText(tool.commandLine));
    m_menuText->setText(PathText(tool.menuText));
    m_arguments->setText(PathText(tool.arguments));
    m_initialDir->setText(PathText(tool.initialDir));
    m_ask->setChecked(tool.askForArguments);
    m_showOutput->setChecked(tool.showOutput);
    m_showing = false;
    UpdateMoveButtons();
}

void CToolEdit::UpdateMoveButtons() {
    const int index = Selected();
    m_moveUp->setEnabled(index > 0);
    // With three rows, row 1 can move down (1 + 1 < 3) but row 2 cannot (2 + 1 = 3).
    m_moveDown->setEnabled(index >= 0 && index + 1 < m_list->count());
}

void CToolEdit::StoreField(QLineEdit* edit) {
    const int index = Selected();
    if (m_showing || index < 0)
        return;
    // Whatever matches none of the three comparisons counts as the initial directory, so a further
    // edit connected to StoreField needs its own case here.
    const ToolField field = edit == m_menuText      ? ToolField::MenuText
                            : edit == m_commandLine ? ToolField::CommandLine
                            : edit == m_arguments   ? ToolField::Arguments
                                                    : ToolField::InitialDirectory;
    if (!StoreToolField(m_tools.Table(), index, field, PathBytes(edit->text())))
        return;
    // The row text comes from the table rather than from the edit, so the list shows what was
    // actually stored.
    if (field == ToolField::MenuText)
        m_list->item(index)->setText(PathText(m_tools.Table()[index].menuText));
}

void CToolEdit::OnAdd() {
    OpenNamesRequest request;
    request.title = "Add tool";
    request.filters = {{"Executable files (*)", "*"}};
    request.fileMustExist = true;
    std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (!answer || answer->paths.empty())
        return;
    // Only the first chosen path is used. A negative index means that no entry was added, and the
    // list then stays as it is.
    const int index = AddTool(m_tools.Table(), answer->paths.front(), m_ask->isChecked());
    if (index < 0)
        return;
    m_showing = true;
    // The new row goes to the end of the list, so it matches the table only if AddTool filled the
    // entry right after the used ones.
    m_list->addItem(PathText(m_tools.Table()[index].menuText));
    m_showing = false;
    Select(index);
}

void CToolEdit::OnDelete() {
    const int index = Selected();
    if (!DeleteTool(m_tools.Table(), index))
        return;
    m_showing = true;
    // takeItem removes the row and hands its item over to the caller, hence the delete.
    delete m_list->takeItem(index);
    m_showing = false;
    // The selection stays at the same position, or moves to the new last row: deleting row 2 of 3
    // gives min(2, 1) = 1, and deleting the only row gives min(0, -1) = -1, no selection.
    Select(std::min(index, m_list->count() - 1));
}

void CToolEdit::OnMoveUp() {
    const int index = Selected();
    if (!MoveToolUp(m_tools.Table(), index))
        return;
    // Rebuilding the list selects row 0, so the moved entry has to be selected again afterwards,
    // at its new position.
    OnSetActive();
    Select(index - 1);
}

void CToolEdit::OnMoveDown() {
    const int index = Selected();
    if (!MoveToolDown(m_tools.Table(), index))
        return;
    OnSetActive();
    Select(index + 1);
}

}  // namespace lum
