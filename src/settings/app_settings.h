#pragma once
// The settings that belong to the application object: the default editor font, which bars
// show at start, the display colours, the mail flag, the current workset and the open-file
// filter list. The GUI's application object builds on this holder; the core reads
// g_appSettings directly. Initial values are the defaults of the settings key table.

#include <array>
#include <string>
#include <vector>

#include "settings/extension_filters.h"
#include "settings/palette.h"

namespace lum {

// A display colour: the id of the colour button the user chose (what the profile stores)
// and the colour it stands for, always PaletteColor(id).
struct ColorSlot {
    int id = kFirstColorButton;
    Rgb rgb;
};

// The fixed order of the colour slots; each slot's profile key is its name.
enum ColorSlotIndex {
    kColorText,
    kColorTextBk,
    kColorMarked,
    kColorMarkedBk,
    kColorBookmark,
    kColorBookmarkBk,
    kColorCText,
    kColorCBk,
    kColorCppText,
    kColorCppBk,
    kColorComment,
    kColorCommentBk,
    kColorPreprocessor,
    kColorPreprocessorBk,
    kColorLineNumber,
    kColorLineNumberBk,
    kColorCurrentLine,
    kColorCurrentLineBk,
    kColorError,  // the wavy underline of a language server's error; its background is unused
    kColorErrorBk,
    kColorWarning,
    kColorWarningBk,
    kColorString,
    kColorStringBk,
    kColorNumber,
    kColorNumberBk,
    kColorType,
    kColorTypeBk,
    kColorFunction,
    kColorFunctionBk,
    kColorConstant,
    kColorConstantBk,
    kColorOperator,
    kColorOperatorBk,
    kColorSlotCount
};

// The two colour sets; m_colors holds the one in use.
enum class ColorTheme { Light, Dark };

struct CLumAppSettings {
    CLumAppSettings();

    std::string m_fontName;
    int m_fontHeight;   // negative: character height without internal leading (a pixel size)
    int m_fontWeight;   // 400 normal, 700 bold
    int m_fontCharset;  // 0 ANSI, 255 OEM
    int m_fontFamily;   // pitch and family of the font request, 1 = fixed pitch

    // ToolBar and StatusBar are carried through: both bars always start visible and their
    // toggles leave these values alone. The others follow their View menu toggles.
    bool m_showToolBar;
    bool m_showToolBar2;
    bool m_showStatusBar;
    bool m_showOpenWindow;
    bool m_showTabBar;

    bool m_colorMode;                                      // "Display Syntax Coloring"
    std::array<ColorSlot, kColorSlotCount> m_colors;       // the set of m_colorTheme, what is painted
    std::array<ColorSlot, kColorSlotCount> m_otherColors;  // the set of the other theme
    ColorTheme m_colorTheme = ColorTheme::Light;
    std::string m_theme;           // "Light", "Dark" or "System" (the desktop's palette decides)
    bool m_fullCColoring;          // "C/C++: full colouring": C and C++ by their grammars too
    int m_colorSizeLimitMB;        // larger files are not parsed for colours
    bool m_mapiAvailable = false;  // mail commands are offered; never written to the profile
    std::string m_lastWorkset;     // path of the most recently used workset, empty for none

    // The open dialog's filter list: [Extensions] or, without it, the built-in list.
    std::vector<FileFilter> m_fileFilters;
};

extern CLumAppSettings g_appSettings;

}  // namespace lum
