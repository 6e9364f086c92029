// Places as a language server counts them, for documents in UTF-8 (with bytes that start
// no character), Windows-1252 and code page 437, in UTF-8 and UTF-16 units; and the
// ranged changes a document's edits are told as, checked against a server's own copy.

#include "lsp/lsp_position.h"

#include <gtest/gtest.h>

#include <random>

#include "lsp/server_text.h"
#include "text/text_buffer.h"
#include "text/utf8.h"

namespace lum {
namespace {

using E = PositionEncoding;

// One line in a document's code page and its length as a server counts it. The UTF-8 units are
// those of the converted text, not of the document: the single byte E9 in Windows-1252 counts 2.
struct UnitCase {
    CodePage page;
    std::string line;
    std::int32_t utf8Units;
    std::int32_t utf16Units;
};

// The last row adds up mixed widths: x, é, y, the emoji and z give 1 + 2 + 1 + 4 + 1 = 9 in UTF-8
// and 1 + 1 + 1 + 2 + 1 = 6 in UTF-16. In the cut sequence each of the two bytes is replaced by
// itself, 3 units apiece in UTF-8.
const UnitCase kUnitCases[] = {
    {CodePage::Utf8, "abc", 3, 3},
    {CodePage::Utf8, "\xC3\xA9", 2, 1},          // é
    {CodePage::Utf8, "\xE2\x82\xAC", 3, 1},      // €
    {CodePage::Utf8, "\xF0\x9F\x98\x80", 4, 2},  // an emoji beyond the BMP
    {CodePage::Utf8, "\xFF", 3, 1},              // sent as U+FFFD
    {CodePage::Utf8, "\xE2\x82", 6, 2},          // a cut sequence: two U+FFFD
    {CodePage::Ansi, "\xE9", 2, 1},              // é in Windows-1252
    {CodePage::Ansi, "\x80", 3, 1},              // € in Windows-1252
    {CodePage::Oem, "\x82", 2, 1},               // é in code page 437
    {CodePage::Oem, "\xDB", 3, 1},               // a full block
    {CodePage::Utf8, "x\xC3\xA9y\xF0\x9F\x98\x80z", 9, 6},
};

TEST(LspPositionTest, CharactersCountTheirUnitsInEitherEncoding) {
    for (const UnitCase& c : kUnitCases) {
        EXPECT_EQ(UnitsOfBytes(c.page, c.line, E::Utf8), c.utf8Units) << c.line;
        EXPECT_EQ(UnitsOfBytes(c.page, c.line, E::Utf16), c.utf16Units) << c.line;
        // the units are those of the text as sent
        const std::string sent = ServerTextOf(c.page, c.line);
        // What is sent has to be valid UTF-8 even when the document is not, so a stray FF goes out
        // as the three bytes of U+FFFD.
        EXPECT_TRUE(utf8::IsValid(sent)) << c.line;
        EXPECT_EQ(static_cast<std::int32_t>(sent.size()), c.utf8Units) << c.line;
        // The way back yields document bytes, which may be fewer than the units: 3 units of a
        // replaced FF are 1 byte.
        EXPECT_EQ(BytesOfUnits(c.page, c.line, c.utf8Units, E::Utf8), c.line.size());
        EXPECT_EQ(BytesOfUnits(c.page, c.line, c.utf16Units, E::Utf16), c.line.size());
    }
}

TEST(LspPositionTest, EveryCharacterBoundaryMapsThereAndBack) {
    const std::pair<CodePage, std::string> texts[] = {
        {CodePage::Utf8, "int a;\n// \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\n\xFF\xFEx\n\nlast"},
        {CodePage::Ansi, "caf\xE9 \x80 5\n\n\xE9\xE9\xE9"},
        {CodePage::Oem, "\x82\xDB\n\xB0x"},
    };
    for (const auto& [page, text] : texts) {
        for (const E encoding : {E::Utf8, E::Utf16}) {
            // In UTF-8 the walk goes from character to character, because an offset inside a
            // character has no position of its own to come back from. In the two single-byte pages
            // each byte is a boundary. The end of the text is tried as well, and the test on at
            // keeps NextBoundary from being called there.
            for (std::size_t at = 0; at <= text.size();
                 at = page == CodePage::Utf8 && at < text.size() ? utf8::NextBoundary(text, at) : at + 1) {
                const LspPosition place = PositionOf(page, text, static_cast<TextPos>(at), encoding);
                EXPECT_EQ(OffsetOf(page, text, place, encoding), static_cast<TextPos>(at))
                    << text << " at " << at << " line " << place.line << " char " << place.character;
                if (at == text.size())
                    break;
            }
        }
    }
}

TEST(LspPositionTest, PlacesBeyondTheTextAreHeldToIt) {
    const std::string text = "ab\ncd\n";
    struct Case {
        LspPosition place;
        TextPos offset;
    };
    const Case cases[] = {
        {{0, 0}, 0}, {{0, 2}, 2}, {{0, 99}, 2}, {{1, 1}, 4}, {{2, 0}, 6}, {{2, 5}, 6}, {{40, 0}, 6}, {{0, -3}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffsetOf(CodePage::Utf8, text, c.place, E::Utf16), c.offset)
            << c.place.line << ":" << c.place.character;
    EXPECT_EQ(PositionOf(CodePage::Utf8, text, 6, E::Utf8), (LspPosition{2, 0}));
}

TEST(LspPositionTest, TextFromTheServerBecomesTheDocumentsBytes) {
    EXPECT_EQ(DocumentBytesOf(CodePage::Ansi, "caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    EXPECT_EQ(DocumentBytesOf(CodePage::Oem, "\xC3\xA9"), "\x82");
    // This character does not exist in Windows-1252, so a question mark takes its place; the same
    // bytes pass unchanged into a UTF-8 document.
    EXPECT_EQ(DocumentBytesOf(CodePage::Ansi, "\xE4\xB8\xAD"), "?");
    EXPECT_EQ(DocumentBytesOf(CodePage::Utf8, "\xE4\xB8\xAD"), "\xE4\xB8\xAD");
}

// The server's side: applies a ranged change to its UTF-8 text, counting units itself.
std::size_t ServerOffset(const std::string& text, LspPosition place, E encoding) {
    std::size_t at = 0;
    // Each round moves past one line feed. The line must exist in the text: without a line feed
    // left, find gives npos and the sum wraps to 0.
    for (std::int32_t line = 0; line < place.line; ++line)
        at = text.find('\n', at) + 1;
    // Stops at the line feed or the end of the text even if units are left over.
    for (std::int32_t units = 0; units < place.character && at < text.size() && text[at] != '\n';) {
        const utf8::Char ch = utf8::DecodeAt(text, at);
        // A UTF-8 unit is a byte; in UTF-16 a character from 0x10000 up takes a surrogate pair.
        // For the emoji followed by z, character 3 in UTF-16 is reached at byte 4 + 1 = 5.
        units += encoding == E::Utf8 ? ch.length : ch.code >= 0x10000 ? 2 : 1;
        at += static_cast<std::size_t>(ch.length);
    }
    return at;
}

void ServerApplies(std::string& text, const ContentChange& change, E encoding) {
    if (change.whole) {
        text = change.text;
        return;
    }
    // Both ends are places in the text before the change, so they are measured before anything is
    // replaced.
    const std::size_t start = ServerOffset(text, change.start, encoding);
    const std::size_t end = ServerOffset(text, change.end, encoding);
    ASSERT_LE(start, end);
    text.replace(start, end - start, change.text);
}

TEST(ServerTextTest, RandomEditsKeepTheServersCopyEqualToTheDocument) {
    // Bytes that make lead bytes, continuations, line feeds and plain letters meet in
    // every order, so that edits split and join characters.
    const std::string alphabet = "ab\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\x80";
    // The fixed seed repeats the same edits in each run, so a failing round can be reproduced.
    std::mt19937 random(28);
    for (const CodePage page : {CodePage::Utf8, CodePage::Ansi, CodePage::Oem}) {
        for (const E encoding : {E::Utf8, E::Utf16}) {
            TextBuffer buffer;
            buffer.Assign("start\n\xC3\xA9t\xC3\xA9\n");
            // The copy and the simulated server must both start from the buffer's text before the
            // first edit, since from here on they learn of changes alone.
            ServerText copy(page, buffer.GetText(0, buffer.Length()), encoding);
            std::string server = copy.Text();
            for (int round = 0; round < 400; ++round) {
                const std::int32_t length = buffer.Length();
                // The + 1 lets an edit fall at the very end of the text. The removal is then held
                // to the bytes that follow pos, so it is 0 to 3 bytes, and a round may change
                // nothing at all.
                const auto pos = static_cast<TextPos>(random() % static_cast<unsigned>(length + 1));
                const auto removed = std::min<std::int32_t>(length - pos, static_cast<std::int32_t>(random() % 4));
                std::string inserted;
                for (unsigned n = random() % 4; n > 0; --n)
                    inserted += alphabet[random() % alphabet.size()];
                if (removed > 0)
                    buffer.RemoveBytes(pos, removed);
                if (!inserted.empty())
                    buffer.InsertBytes(pos, inserted, false);
                const TextChange change{pos, removed, static_cast<std::int32_t>(inserted.size())};
                // Apply is called once the buffer holds the new text, while the copy still holds
                // the old. The range may have to be wider than the edit: a letter put between C3
                // and A9 splits é, and both halves must be sent again as U+FFFD.
                ServerApplies(server, copy.Apply(change, buffer), encoding);
                const std::string document = buffer.GetText(0, buffer.Length());
                ASSERT_EQ(copy.Bytes(), document) << "round " << round;
                // Compared with a conversion of the whole document, so an error in one ranged
                // change shows in the round that made it.
                ASSERT_EQ(server, ServerTextOf(page, document)) << "round " << round;
                // The copy's own measures, which start from the line it measured last,
                // agree with a count from the start, at places before and after it.
                for (int probe = 0; probe < 3; ++probe) {
                    const auto at = static_cast<TextPos>(random() % static_cast<unsigned>(document.size() + 1));
                    const LspPosition place = PositionOf(page, document, at, encoding);
                    ASSERT_EQ(copy.PositionOf(at), place) << "round " << round << " at " << at;
                    // Compared with the free function and not with at, because at may lie inside a
                    // character and need not come back as itself.
                    ASSERT_EQ(copy.OffsetOf(place), OffsetOf(page, document, place, encoding)) << "round " << round;
                }
            }
        }
    }
}

TEST(ServerTextTest, AChangeOfTheWholeTextIsSentWhole) {
    TextBuffer buffer;
    buffer.Assign("old");
    ServerText copy(CodePage::Utf8, "old", E::Utf8);
    buffer.Assign("caf\xE9\n");
    // The change says that the 3 bytes of "old" gave way to 5 new ones, and its source asks for
    // the text to be sent whole instead of as a range.
    const ContentChange change = copy.Apply({0, 3, 5, TextChange::Source::WholeText}, buffer);
    EXPECT_TRUE(change.whole);
    EXPECT_EQ(change.text, "caf\xEF\xBF\xBD\n");  // not UTF-8: the byte goes as U+FFFD
    // The bytes stay the same and only the code page changes, so E9 is now sent as é.
    const ContentChange again = copy.Replace(CodePage::Ansi, copy.Bytes());
    EXPECT_EQ(again.text, "caf\xC3\xA9\n");
    // Offset 4 lies after é: three letters and 2 UTF-8 units make character 5, though the document
    // has 4 bytes there.
    EXPECT_EQ(copy.PositionOf(4), (LspPosition{0, 5}));
}

TEST(ServerTextTest, ATypedLetterIsToldAsASmallRange) {
    TextBuffer buffer;
    buffer.Assign("int x;\nint y;\n");
    ServerText copy(CodePage::Utf8, buffer.GetText(0, buffer.Length()), E::Utf16);
    buffer.InsertBytes(11, "z", false);
    const ContentChange change = copy.Apply({11, 0, 1}, buffer);
    EXPECT_FALSE(change.whole);
    EXPECT_EQ(change.start, (LspPosition{1, 4}));
    // Nothing was removed, so the range is empty and the text is inserted at its start.
    EXPECT_EQ(change.end, (LspPosition{1, 4}));
    EXPECT_EQ(change.text, "z");
}

}  // namespace
}  // namespace lum
