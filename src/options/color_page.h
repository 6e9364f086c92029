#pragma once
// The Colors page of the Options sheet: a text and a background colour out of the
// 16-colour palette for each kind of text, a sample in the chosen pair, and the syntax
// colouring switch. Everything is kept in a working copy until the sheet closes with OK.

#include <QAbstractButton>
#include <QWidget>

#include <array>

#include "settings/app_settings.h"

class QCheckBox;
class QComboBox;
class QListWidget;

namespace lum {

class CColor;

// One owner-drawn palette button; its id is what the settings store.
class CColorButton final : public QAbstractButton {
    Q_OBJECT

public:
    CColorButton(CColor& page, int id, QWidget* parent);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CColor& m_page;
    int m_id;
};

// "- Sample Text -" in the current pair.
class CColorSample final : public QWidget {
    Q_OBJECT

public:
    CColorSample(CColor& page, QWidget* parent);
    QSize sizeHint() const override { return {180, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CColor& m_page;
};

class CColor final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kItemCount = kColorSlotCount / 2;
    static constexpr int kFirstBackgroundButton = kFirstColorButton + kPaletteSize;

    explicit CColor(QWidget* parent = nullptr);

    void OnSetActive();
    bool OnKillActive();
    // The sheet closed with OK: the working copy goes into g_appSettings.
    void OnOk();

    void SelectItem(int item);
    void OnColorButton(int id);
    void OnReset();
    void OnResetAll();

    int TextId() const { return m_textId; }
    int BackgroundId() const { return m_bkId; }
    int SlotId(int slot) const { return m_ids[static_cast<std::size_t>(slot)]; }
    CColorSample* Sample() const { return m_sample; }

private:
    void ResetItem(int item);
    void Repaint();

    std::array<int, kColorSlotCount> m_ids{};
    int m_item = 0;
    int m_textId = kFirstColorButton;
    int m_bkId = kFirstBackgroundButton;
    bool m_colorMode = true;
    bool m_fullCColoring = false;
    QListWidget* m_list = nullptr;
    QCheckBox* m_syntax = nullptr;
    QComboBox* m_theme = nullptr;
    QCheckBox* m_fullC = nullptr;
    CColorSample* m_sample = nullptr;
    std::array<CColorButton*, 2 * kPaletteSize> m_buttons{};
};

}  // namespace lum
