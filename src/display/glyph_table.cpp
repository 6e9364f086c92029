#include "display/glyph_table.h"

#include <QFontMetrics>
#include <map>

namespace lum {
namespace {

// What a byte shows as when its character is a control code: the control pictures of
// Unicode, then the replacement character, then a question mark.
char32_t ShownCharacter(const QRawFont& raw, char32_t ch) {
    char32_t wanted = ch;
    if (ch < 0x20)
        wanted = 0x2400 + ch;
    else if (ch == 0x7F)
        wanted = 0x2421;
    else if (ch >= 0x80 && ch < 0xA0)
        wanted = 0xFFFD;
    for (char32_t candidate : {wanted, char32_t{0xFFFD}, char32_t{'?'}})
        if (raw.supportsCharacter(candidate))
            return candidate;
    return '?';
}

}  // namespace

CGlyphTable::CGlyphTable(const QFont& font, CodePage page)
    : m_font(font), m_rawFont(QRawFont::fromFont(font)), m_page(page) {
    QFontMetrics metrics(font);
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    m_averageWidth = metrics.averageCharWidth();
    for (int byte = 0; byte < 256; ++byte) {
        char32_t ch = ShownCharacter(m_rawFont, DecodeByte(page, static_cast<unsigned char>(byte)));
        QString shown = QString::fromUcs4(&ch, 1);
        QList<quint32> glyphs = m_rawFont.glyphIndexesForString(shown);
        m_glyph[byte] = glyphs.isEmpty() ? 0 : glyphs.front();
        m_advance[byte] = metrics.horizontalAdvance(shown);
    }
    m_advance[static_cast<unsigned char>('\t')] = 0;
}

std::shared_ptr<const CGlyphTable> CGlyphTable::For(const QFont& font, CodePage page) {
    static std::map<std::pair<QString, CodePage>, std::weak_ptr<const CGlyphTable>> tables;
    auto key = std::make_pair(font.key(), page);
    if (auto table = tables[key].lock())
        return table;
    auto table = std::make_shared<const CGlyphTable>(font, page);
    tables[key] = table;
    return table;
}

int CGlyphTable::NextTabStop(int x, int tabStop, int tabOrigin) {
    if (tabStop <= 0)
        return x;
    int rel = x - tabOrigin;
    int stops = rel >= 0 ? rel / tabStop + 1 : -((-rel) / tabStop) + ((-rel) % tabStop == 0 ? 1 : 0);
    return tabOrigin + stops * tabStop;
}

int CGlyphTable::AdvanceTabbed(int x, std::string_view text, int tabStop, int tabOrigin) const {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        x = byte == '\t' ? NextTabStop(x, tabStop, tabOrigin) : x + m_advance[byte];
    }
    return x;
}

}  // namespace lum
