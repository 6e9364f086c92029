#pragma once
// How the bytes of a text look in one font: for each of the 256 byte values the glyph
// that shows it and its advance in whole pixels. Drawing and measuring both go through
// this table, so a caret placed by measuring stands exactly where the painter drew the
// character. Tabs advance to the next tab stop, counted from a tab origin.
//
// Bytes are decoded with the font's character set (code_page.h). Control codes and bytes
// without a glyph in the font are shown by a visible substitute.

#include <QFont>
#include <QRawFont>
#include <array>
#include <memory>
#include <string_view>

#include "display/code_page.h"

namespace lum {

class CGlyphTable {
public:
    CGlyphTable(const QFont& font, CodePage page);

    // One table per font and set, shared by all who ask for it while any holds it.
    static std::shared_ptr<const CGlyphTable> For(const QFont& font, CodePage page);

    const QFont& Font() const { return m_font; }
    const QRawFont& RawFont() const { return m_rawFont; }
    CodePage Page() const { return m_page; }
    int Height() const { return m_height; }
    int Ascent() const { return m_ascent; }
    int AverageCharWidth() const { return m_averageWidth; }

    int Advance(unsigned char byte) const { return m_advance[byte]; }
    quint32 Glyph(unsigned char byte) const { return m_glyph[byte]; }
    // Blanks and tabs draw nothing but their background.
    bool DrawsNothing(unsigned char byte) const { return byte == ' ' || byte == '\t'; }

    // x after text drawn from x, tabs going to the next multiple of tabStop from tabOrigin.
    int AdvanceTabbed(int x, std::string_view text, int tabStop, int tabOrigin) const;
    static int NextTabStop(int x, int tabStop, int tabOrigin);

private:
    QFont m_font;
    QRawFont m_rawFont;
    CodePage m_page;
    int m_height = 0;
    int m_ascent = 0;
    int m_averageWidth = 0;
    std::array<int, 256> m_advance{};
    std::array<quint32, 256> m_glyph{};
};

}  // namespace lum
