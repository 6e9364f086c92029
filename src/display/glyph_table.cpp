#include "display/glyph_table.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <map>

#include "text/utf8.h"

namespace lum {
namespace {

// What a control code shows as: the control pictures of Unicode, then the replacement
// character, then a question mark. Other characters show as themselves.
char32_t ShownCharacter(const QRawFont& raw, char32_t ch) {
    char32_t wanted = ch;
    if (ch < 0x20)
        wanted = 0x2400 + ch;
    else if (ch == 0x7F)
        wanted = 0x2421;
    else if (ch >= 0x80 && ch < 0xA0)
        wanted = 0xFFFD;
    else
        return ch;
    for (char32_t candidate : {wanted, char32_t{0xFFFD}, char32_t{'?'}})
        if (raw.supportsCharacter(candidate))
            return candidate;
    return '?';
}

QString OneCharacter(char32_t ch) { return QString::fromUcs4(&ch, 1); }

}  // namespace

GlyphTable::GlyphTable(const QFont& font, CodePage page)
    : m_font(font), m_rawFont(QRawFont::fromFont(font)), m_page(page) {
    QFontMetrics metrics(font);
    m_fixedPitch = QFontInfo(font).fixedPitch();
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    const int oneByteChars = page == CodePage::Utf8 ? 0x80 : 0x100;
    for (int byte = 0; byte < oneByteChars; ++byte) {
        char32_t ch = ShownCharacter(m_rawFont, DecodeByte(page, static_cast<unsigned char>(byte)));
        if (!m_rawFont.supportsCharacter(ch))
            ch = ShownCharacter(m_rawFont, 0x80);
        QString shown = OneCharacter(ch);
        QList<quint32> glyphs = m_rawFont.glyphIndexesForString(shown);
        m_glyph[byte] = glyphs.isEmpty() ? 0 : glyphs.front();
        m_advance[byte] = metrics.horizontalAdvance(shown);
    }
    m_advance[static_cast<unsigned char>('\t')] = 0;
    // The average over the lower-case letters and the blank, in the pixels the table
    // draws with: for a fixed-pitch font exactly the width of every character.
    int sum = m_advance[static_cast<unsigned char>(' ')];
    for (unsigned char letter = 'a'; letter <= 'z'; ++letter)
        sum += m_advance[letter];
    m_averageWidth = std::max(1, (sum + 13) / 27);
    for (int byte = oneByteChars; byte < 0x100; ++byte)
        m_advance[static_cast<std::size_t>(byte)] = utf8::kInvalidByteColumns * m_averageWidth;
}

std::shared_ptr<const GlyphTable> GlyphTable::For(const QFont& font, CodePage page) {
    static std::map<std::pair<QString, CodePage>, std::weak_ptr<const GlyphTable>> tables;
    auto key = std::make_pair(font.key(), page);
    if (auto table = tables[key].lock())
        return table;
    auto table = std::make_shared<const GlyphTable>(font, page);
    tables[key] = table;
    return table;
}

int GlyphTable::FallbackIndex(const QRawFont& font) const {
    if (font == m_rawFont)
        return 0;
    auto it = std::find(m_fallbacks.begin(), m_fallbacks.end(), font);
    if (it == m_fallbacks.end())
        it = m_fallbacks.insert(m_fallbacks.end(), font);
    return static_cast<int>(it - m_fallbacks.begin()) + 1;
}

GlyphTable::Shown GlyphTable::LookUp(char32_t code) const {
    // Letters of the two-byte range (Latin, Greek, Cyrillic, Hebrew, Arabic) from a flat
    // table, others from the map; a line of one script asks for few characters many times.
    if (code < kFlatCodes) {
        if (m_flat.empty())
            m_flat.resize(kFlatCodes);
        if (m_flat[code].known)
            return m_flat[code];
        m_flat[code] = MakeShown(code);
        return m_flat[code];
    }
    if (code == m_lastCode)
        return m_lastShown;
    auto it = m_shown.find(code);
    if (it == m_shown.end())
        it = m_shown.emplace(code, MakeShown(code)).first;
    m_lastCode = code;
    m_lastShown = it->second;
    return it->second;
}

GlyphTable::Shown GlyphTable::MakeShown(char32_t code) const {
    Shown shown;
    const char32_t ch = ShownCharacter(m_rawFont, code);
    const QString text = OneCharacter(ch);
    if (m_rawFont.supportsCharacter(ch)) {
        QList<quint32> glyphs = m_rawFont.glyphIndexesForString(text);
        shown.glyph = glyphs.isEmpty() ? 0 : glyphs.front();
    } else {
        // The layout engine knows which font of the system stands in for this one.
        QTextLayout layout(text, m_font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (!runs.isEmpty() && !runs.front().glyphIndexes().isEmpty()) {
            shown.glyph = runs.front().glyphIndexes().front();
            shown.font = FallbackIndex(runs.front().rawFont());
        } else {
            shown.glyph = m_glyph[0x7F];
        }
    }
    // A wide character, or one from another font, stands on the column grid whatever the
    // font: two columns or one.
    const int columns = utf8::Columns(code);
    const bool onGrid = m_fixedPitch || columns > 1 || shown.font != 0;
    shown.advance =
        onGrid || columns == 0 ? columns * m_averageWidth : std::max(QFontMetrics(m_font).horizontalAdvance(text), 1);
    shown.known = true;
    return shown;
}

GlyphTable::Shown GlyphTable::CharacterAt(std::string_view text, std::size_t at, int& length) const {
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (m_page != CodePage::Utf8 || byte < 0x80)
        return {m_glyph[byte], m_advance[byte], 0, false};
    const utf8::Char ch = utf8::DecodeAt(text, at);
    length = ch.length;
    if (!ch.valid)
        return {0, m_advance[byte], 0, true};
    return LookUp(ch.code);
}

int GlyphTable::NextTabStop(int x, int tabStop, int tabOrigin) {
    if (tabStop <= 0)
        return x;
    int rel = x - tabOrigin;
    int stops = rel >= 0 ? rel / tabStop + 1 : -((-rel) / tabStop) + ((-rel) % tabStop == 0 ? 1 : 0);
    return tabOrigin + stops * tabStop;
}

int GlyphTable::AdvanceTabbed(int x, std::string_view text, int tabStop, int tabOrigin) const {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') {
            x = NextTabStop(x, tabStop, tabOrigin);
            ++i;
        } else if (byte < 0x80 || m_page != CodePage::Utf8) {
            x += m_advance[byte];
            ++i;
        } else {
            int length = 1;
            x += CharacterAt(text, i, length).advance;
            i += static_cast<std::size_t>(length);
        }
    }
    return x;
}

}  // namespace lum
