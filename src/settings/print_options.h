#pragma once
// The printing options, read once at start-up and written once at exit. The header and
// footer are templates with the print placeholders; the initial values are the defaults of
// the settings key table (settings_keys.cpp).

#include <string>

namespace lum {

// Alignment codes of m_headerStyle and m_footerStyle.
enum PrintAlignment { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

struct CPrintOptions {
    CPrintOptions();

    std::string m_header;
    std::string m_footer;
    int m_headerStyle;  // a PrintAlignment; other values come only from a hand-edited profile
    int m_footerStyle;
    bool m_printLineNumbers;
    bool m_printColor;  // "Use color if possible" for syntax highlighting
    bool m_printBold;
    bool m_printItalic;
    bool m_printUnderline;
};

extern CPrintOptions g_printOptions;

}  // namespace lum
