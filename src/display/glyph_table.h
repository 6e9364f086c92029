#pragma once
// How the characters of a text look in one font: the glyph that shows each and its advance
// in whole pixels. Drawing and measuring both go through this table, so a caret placed by
// measuring stands exactly where the painter drew the character. Tabs advance to the next
// tab stop, counted from a tab origin.
//
// Bytes are decoded with the document's character set (code_page.h). In the one-byte sets
// every byte is a character, looked up in a table of 256. In UTF-8, ASCII uses that table
// too; any other character is looked up (and remembered) on first use: from the font when
// it has the character, else from the font the system falls back to, so that CJK and emoji
// show even in a font without them. On a fixed-pitch font such a character takes its
// columns of the grid (two for wide ones). A byte that is no valid UTF-8 shows as a box of
// two columns holding its hex value. Control codes and characters without any glyph are
// shown by a visible substitute.

#include <QFont>
#include <QRawFont>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "display/code_page.h"

namespace lum {

class GlyphTable {
public:
    GlyphTable(const QFont& font, CodePage page);

    // One table per font and set, shared by all who ask for it while any holds it.
    static std::shared_ptr<const GlyphTable> For(const QFont& font, CodePage page);

    const QFont& Font() const { return m_font; }
    CodePage Page() const { return m_page; }
    int Height() const { return m_height; }
    int Ascent() const { return m_ascent; }
    // The average advance of the lower-case letters and the blank.
    int AverageCharWidth() const { return m_averageWidth; }

    int Advance(unsigned char byte) const { return m_advance[byte]; }
    quint32 Glyph(unsigned char byte) const { return m_glyph[byte]; }
    // Blanks and tabs draw nothing but their background.
    bool DrawsNothing(unsigned char byte) const { return byte == ' ' || byte == '\t'; }

    // How one character shows: its glyph in font FontAt(font), or a hex box for an
    // invalid byte (box set, no glyph).
    struct Shown {
        quint32 glyph = 0;
        int advance = 0;
        int font = 0;
        bool box = false;
        bool known = false;  // filled in (the look-up tables start empty)
    };
    // The character that starts text[at] and how it shows; length receives its bytes.
    Shown CharacterAt(std::string_view text, std::size_t at, int& length) const;
    const QRawFont& FontAt(int index) const {
        return index == 0 ? m_rawFont : m_fallbacks[static_cast<std::size_t>(index) - 1];
    }

    // x after text drawn from x, tabs going to the next multiple of tabStop from tabOrigin.
    int AdvanceTabbed(int x, std::string_view text, int tabStop, int tabOrigin) const;
    static int NextTabStop(int x, int tabStop, int tabOrigin);

private:
    Shown LookUp(char32_t code) const;
    Shown MakeShown(char32_t code) const;
    int FallbackIndex(const QRawFont& font) const;

    QFont m_font;
    QRawFont m_rawFont;
    CodePage m_page;
    bool m_fixedPitch = true;
    int m_height = 0;
    int m_ascent = 0;
    int m_averageWidth = 0;
    std::array<int, 256> m_advance{};
    std::array<quint32, 256> m_glyph{};
    // Characters outside ASCII met so far (UTF-8 only), and the fonts they came from.
    static constexpr char32_t kFlatCodes = 0x800;
    mutable std::vector<Shown> m_flat;
    mutable std::unordered_map<char32_t, Shown> m_shown;
    mutable char32_t m_lastCode = 0;  // below kFlatCodes: nothing remembered
    mutable Shown m_lastShown;
    mutable std::vector<QRawFont> m_fallbacks;
};

}  // namespace lum
