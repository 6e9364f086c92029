/*
 * Checks the byte tables used for folding case and the literal search built on them. A finder gets
 * its needle already folded and folds the text's bytes as it compares, so callers pass the needle
 * through FoldText first. A randomized test compares each position the finder gives with that of a
 * plain loop, under three fold tables. Fixed cases then cover the empty finder, a start behind the
 * text and needles that cannot match.
 */
#include "search/literal_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "search/ansi_case.h"

namespace lum {
namespace {

// Rows that map to themselves guard against folding by a fixed distance: 0xF7 is the division
// sign, and 0xF7 - 0x20 would give 0xD7, the multiplication sign. 0xFF goes to 0x9F, outside that
// pattern altogether.
TEST(AnsiCaseTest, UpperCasesAccentedLettersOfTheAnsiSet) {
    struct Case {
        unsigned char from, to;
    } cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {0xE9, 0xC9}, {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF7, 0xF7},
        {0xDF, 0xDF}, {0xB5, 0xB5}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xC9, 0xC9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kAnsiUpper[c.from], c.to) << int(c.from);
    EXPECT_EQ(kAsciiLower['Q'], 'q');
    EXPECT_EQ(kAsciiLower[0xC9], 0xC9);
}

// Only the text is folded here, so the needle must be folded already. Adding the needle's size to
// i, rather than subtracting it from the text's, keeps the unsigned bound right when the needle is
// the longer one.
std::size_t NaiveFind(const std::string& text, const std::string& needle, const FoldTable& fold, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; j < needle.size() && all; ++j)
            all = fold[static_cast<unsigned char>(text[i + j])] == static_cast<unsigned char>(needle[j]);
        if (all)
            return i;
    }
    return LiteralFinder::npos;
}

// Every match position in the order the finder gives them, against a plain loop, over
// texts long enough for the wide scans and their tails.
TEST(LiteralFinderTest, FindsExactlyWhatAPlainLoopFinds) {
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    const FoldTable* folds[] = {&kNoFold, &kAnsiUpper, &kAsciiLower};
    // Few different bytes make chance matches and near misses frequent; the accented ones are
    // pairs that kAnsiUpper folds together.
    const std::string alphabet = "abAB_\n\xE9\xC9\xFF\x9F x";
    for (int round = 0; round < 3000; ++round) {
        const FoldTable& fold = *folds[round % 3];
        std::string text(random() % 200, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        std::string needle(1 + random() % 5, ' ');
        for (char& c : needle)
            c = alphabet[random() % alphabet.size()];
        // About half the rounds try to plant the needle, so that longer ones are found too. The
        // size check also keeps the modulus below above zero.
        if (random() % 2 && text.size() > needle.size() + 10) {
            const std::size_t at = random() % (text.size() - needle.size());
            text.replace(at, needle.size(), needle);
        }
        needle = FoldText(needle, fold);
        LiteralFinder finder(needle, fold);
        std::size_t from = random() % 8;
        for (int k = 0; k < 50; ++k) {
            const std::size_t expected = NaiveFind(text, needle, fold, from);
            ASSERT_EQ(finder.Find(text.data(), text.size(), from), expected)
                << "needle " << needle << " text " << text << " from " << from;
            if (expected == LiteralFinder::npos)
                break;
            // One step on, not a needle's length, so overlapping matches count: "aa" in "aaa" is
            // found at 0 and at 1.
            from = expected + 1;
        }
    }
}

TEST(LiteralFinderTest, EdgeCases) {
    const std::string text = "one Needle two NEEDLE";
    EXPECT_EQ(LiteralFinder().Find(text.data(), text.size(), 5), 5u);
    EXPECT_EQ(LiteralFinder("Needle", kNoFold).Find(text.data(), text.size(), 0), 4u);
    EXPECT_EQ(LiteralFinder("NEEDLE", kAnsiUpper).Find(text.data(), text.size(), 0), 4u);
    // Starting at 5 skips the first word, which begins at 4, and reaches the second at 15.
    EXPECT_EQ(LiteralFinder("NEEDLE", kAnsiUpper).Find(text.data(), text.size(), 5), 15u);
    // A needle that must match the end exactly, and one that runs past it.
    EXPECT_EQ(LiteralFinder("NEEDLE", kNoFold).Find(text.data(), text.size(), 15), 15u);
    EXPECT_EQ(LiteralFinder("NEEDLEX", kNoFold).Find(text.data(), text.size(), 0), LiteralFinder::npos);
    EXPECT_EQ(LiteralFinder("x", kNoFold).Find(text.data(), text.size(), 100), LiteralFinder::npos);
    // No byte lower-cases to "N", so a lower-cased search can never find it.
    EXPECT_EQ(LiteralFinder("Needle", kAsciiLower).Find(text.data(), text.size(), 0), LiteralFinder::npos);
    EXPECT_EQ(LiteralFinder("needle", kAsciiLower).Find(text.data(), text.size(), 0), 4u);
}

}  // namespace
}  // namespace lum
