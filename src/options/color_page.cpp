/*
 * Shows the sixteen palette colours twice, for text and background, and lets the user assign a
 * pair to the item picked in the list. The constructor copies the slot ids from g_appSettings into
 * m_ids, and the handlers change that copy. SelectItem loads the current item's pair into m_textId
 * and m_bkId, and the palette buttons and the sample read them back through TextId and
 * BackgroundId while painting. A change therefore becomes visible only after SelectItem has run,
 * which ends in Repaint. OnSetActive has to fill the check boxes before OnKillActive reads them.
 */
#include "options/color_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/color_theme.h"
#include "settings/settings_keys.h"

namespace lum {
namespace {

struct ColorItem {
    const char* text;
    int resetText;  // the page's own reset pair, button ids
    int resetBk;
};

// In slot order: item i edits slots 2i (text) and 2i + 1 (background).
constexpr ColorItem kColorItems[CColor::kItemCount] = {
    {"Text (Default)", 1069, 1086},
    {"Text Selection", 1070, 1085},
    {"Bookmarks", 1069, 1100},
    {"C keyword", 1073, 1086},
    {"C++ keyword", 1071, 1086},
    {"Comment", 1080, 1086},
    {"Preprocessor directives", 1073, 1086},
    {"Line numbers", 1077, 1086},
    {"Current line", 1069, 1094},
    {"Error underline", 1071, 1086},
    {"Warning underline", 1082, 1086},
    {"String", 1079, 1086},
    {"Number", 1083, 1086},
    {"Type", 1084, 1086},
    {"Function", 1081, 1086},
    {"Constant", 1082, 1086},
    {"Operator", 1077, 1086},
};

// Measured and drawn from the same constant, so the centring in the sample holds if the text
// changes.
constexpr const char* kSampleText = "- Sample Text -";

// A slot stores a button id, not a colour; painting turns it into a colour here.
QColor ToQColor(int buttonId) {
    const Rgb rgb = PaletteColor(buttonId);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Item 3, "C keyword", has its text id in slot 6 and its background id in slot 7.
std::size_t TextSlot(int item) { return static_cast<std::size_t>(2 * item); }
std::size_t BkSlot(int item) { return static_cast<std::size_t>(2 * item + 1); }

}  // namespace

CColorButton::CColorButton(CColor& page, int id, QWidget* parent) : QAbstractButton(parent), m_page(page), m_id(id) {
    setObjectName(QString("color%1").arg(id));
    // Tab focus only: a click on a colour leaves the keyboard focus where it was, for example in
    // the item list.
    setFocusPolicy(Qt::TabFocus);
}

// The button keeps no selected state. It compares its id with the page's current pair at each
// paint, so the page must call update() when the pair changes.
void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height.
    // Without the adjustment the right and bottom edges would fall outside the widget.
    const QRect outline = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), ToQColor(m_id));
    painter.setPen(Qt::black);
    painter.drawRect(outline);
    if (m_id != m_page.TextId() && m_id != m_page.BackgroundId())
        return;
    // The chosen colour stands out with a raised bevel inside the outline.
    const int left = outline.left() + 1, top = outline.top() + 1;
    const int right = outline.right() - 1, bottom = outline.bottom() - 1;
    // Two passes give a bevel two pixels thick. On a 22-pixel square the first runs from 1 to 19
    // and the second from 2 to 18.
    for (int inset = 0; inset < 2; ++inset) {
        painter.setPen(Qt::white);
        painter.drawLine(left + inset, top + inset, right - inset, top + inset);
        painter.drawLine(left + inset, top + inset, left + inset, bottom - inset);
        // Drawn after the white lines, so the grey takes the two corners they share.
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(left + inset, bottom - inset, right - inset, bottom - inset);
        painter.drawLine(right - inset, top + inset, right - inset, bottom - inset);
    }
}

CColorSample::CColorSample(CColor& page, QWidget* parent) : QWidget(parent), m_page(page) { setObjectName("sample"); }

void CColorSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = ToQColor(m_page.BackgroundId());
    painter.fillRect(rect(), background);
    // A sunken frame: grey then black along the top and left, white then light grey
    // along the bottom and right.
    const int right = width() - 1, bottom = height() - 1;
    // The dark strokes come first; the light ones drawn later cover the corners where both meet.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(Qt::black);
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(1, 1, 1, bottom - 1);
    painter.setPen(Qt::white);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.setPen(QColor(192, 192, 192));
    painter.drawLine(1, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, 1, right - 1, bottom - 1);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(kSampleText);
    // With a width of 180 and a text 90 wide, x is 90 - 45 = 45.
    const int x = width() / 2 - textWidth / 2;
    const int y = height() / 2 - metrics.height() / 2;
    painter.setPen(ToQColor(m_page.TextId()));
    // drawText takes the baseline, not the top of the text, hence the added ascent.
    painter.drawText(x, y + metrics.ascent(), kSampleText);
}

CColor::CColor(QWidget* parent) : QWidget(parent) {
    setObjectName("colorsPage");
    // Only ids are copied; OnOk looks the colour values up again in the palette.
    for (std::size_t slot = 0; slot < m_ids.size(); ++slot)
        m_ids[slot] = g_appSettings.m_colors[slot].id;
    m_colorMode = g_appSettings.m_colorMode;
    m_fullCColoring = g_appSettings.m_fullCColoring;

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel("Set Colors &For:", this);
    left->addWidget(listLabel);
    m_list = new QListWidget(this);
    listLabel->setBuddy(m_list);
    m_list->setObjectName("items");
    for (const ColorItem& item : kColorItems)
        m_list->addItem(item.text);
    left->addWidget(m_list);
    m_sample = new CColorSample(*this, this);
    left->addWidget(m_sample);
    auto* resets = new QHBoxLayout;
    auto* reset = new QPushButton("&Reset", this);
    reset->setObjectName("reset");
    auto* resetAll = new QPushButton("Reset A&ll", this);
    resetAll->setObjectName("resetAll");
    resets->addWidget(reset);
    resets->addWidget(resetAll);
    left->addLayout(resets);
    m_syntax = new QCheckBox("Display &Syntax Coloring", this);
    m_syntax->setObjectName("syntaxColoring");
    left->addWidget(m_syntax);
    m_fullC = new QCheckBox("&C/C++: full colouring", this);
    m_fullC->setObjectName("fullCColoring");
    left->addWidget(m_fullC);
    // The set edited here is the one in use; a theme chosen here shows after OK.
    auto* themeRow = new QHBoxLayout;
    auto* themeLabel = new QLabel("&Theme:", this);
    m_theme = new QComboBox(this);
    m_theme->setObjectName("theme");
    themeLabel->setBuddy(m_theme);
    for (const ThemeChoiceName& entry : kThemeChoices)
        m_theme->addItem(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    // The combo rows follow kThemeChoices, so the parsed choice serves as a row number here and
    // the row number as a table index in OnOk.
    m_theme->setCurrentIndex(static_cast<int>(ParseThemeChoice(g_appSettings.m_theme)));
    themeRow->addWidget(themeLabel);
    themeRow->addWidget(m_theme, 1);
    left->addLayout(themeRow);
    layout->addLayout(left);

    auto* palettes = new QVBoxLayout;
    for (int group = 0; group < 2; ++group) {
        auto* box = new QGroupBox(group == 0 ? "Text Color" : "Background Color", this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        for (int k = 0; k < kPaletteSize; ++k) {
            // Group 1 with k = 5 gives kFirstColorButton + kPaletteSize + 5, placed in row 1,
            // column 1 of the background grid.
            const int id = kFirstColorButton + group * kPaletteSize + k;
            auto* button = new CColorButton(*this, id, box);
            // The id is captured by value because the lambda outlives this loop.
            connect(button, &QAbstractButton::clicked, this, [this, id] { OnColorButton(id); });
            grid->addWidget(button, k / 4, k % 4);
            m_buttons[static_cast<std::size_t>(id - kFirstColorButton)] = button;
        }
        palettes->addWidget(box);
    }
    layout->addLayout(palettes);

    // The list reports row -1 when nothing is current, and SelectItem would turn that into a
    // negative slot.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SelectItem(row);
    });
    connect(reset, &QPushButton::clicked, this, &CColor::OnReset);
    connect(resetAll, &QPushButton::clicked, this, &CColor::OnResetAll);
    m_list->setCurrentRow(0);
    // Called directly as well, so the pair is loaded even if the list sent no signal. It must come
    // after the buttons and the sample exist, since Repaint uses them.
    SelectItem(0);
}

// Fills the boxes from the working switches, not from g_appSettings, so changes survive moving
// between pages.
void CColor::OnSetActive() {
    m_syntax->setChecked(m_colorMode);
    m_fullC->setChecked(m_fullCColoring);
}

bool CColor::OnKillActive() {
    m_colorMode = m_syntax->isChecked();
    m_fullCColoring = m_fullC->isChecked();
    return true;
}

// Each slot is stored as an id together with the colour the palette gives for it, so the two
// cannot disagree.
void CColor::OnOk() {
    // Only the working switch counts: the check box is set when the page is shown, so a
    // sheet closed without a visit here would read it unchecked. OK on this page leaves
    // it first, which copies the box into the switch.
    for (std::size_t slot = 0; slot < m_ids.size(); ++slot)
        g_appSettings.m_colors[slot] = ColorSlot{m_ids[slot], PaletteColor(m_ids[slot])};
    g_appSettings.m_colorMode = m_colorMode;
    g_appSettings.m_fullCColoring = m_fullCColoring;
    g_appSettings.m_theme = std::string(kThemeChoices[static_cast<std::size_t>(m_theme->currentIndex())].name);
}

// Setting the row makes the list signal, which calls this method again with the same item. By then
// the row matches, so the nested call only loads the pair.
void CColor::SelectItem(int item) {
    m_item = item;
    if (m_list->currentRow() != item)
        m_list->setCurrentRow(item);
    m_textId = m_ids[TextSlot(item)];
    m_bkId = m_ids[BkSlot(item)];
    Repaint();
}

// Ids below kFirstBackgroundButton belong to the text palette, the others to the background
// palette. m_textId and m_bkId are copies, so the item is selected again to refresh them.
void CColor::OnColorButton(int id) {
    if (id < kFirstBackgroundButton)
        m_ids[TextSlot(m_item)] = id;
    else
        m_ids[BkSlot(m_item)] = id;
    SelectItem(m_item);
}

// Changes m_ids only; the caller must run SelectItem afterwards to show the result. The theme in
// use decides, not the one picked in the combo. Outside the dark theme, item 2, "Bookmarks", gets
// 1069 in slot 4 and 1100 in slot 5.
void CColor::ResetItem(int item) {
    // The dark set's reset pairs are its defaults.
    const bool dark = g_appSettings.m_colorTheme == ColorTheme::Dark;
    m_ids[TextSlot(item)] =
        dark ? DefaultColorId(static_cast<int>(TextSlot(item)), ColorTheme::Dark) : kColorItems[item].resetText;
    m_ids[BkSlot(item)] =
        dark ? DefaultColorId(static_cast<int>(BkSlot(item)), ColorTheme::Dark) : kColorItems[item].resetBk;
}

void CColor::OnReset() {
    ResetItem(m_item);
    SelectItem(m_item);
}

// Resets the colours of every item but keeps the current selection, the check boxes and the theme
// choice.
void CColor::OnResetAll() {
    for (int item = 0; item < kItemCount; ++item)
        ResetItem(item);
    SelectItem(m_item);
}

// Every button is repainted, because the bevel has to vanish from the old choice as well as appear
// on the new one.
void CColor::Repaint() {
    for (CColorButton* button : m_buttons)
        button->update();
    m_sample->update();
}

}  // namespace lum
