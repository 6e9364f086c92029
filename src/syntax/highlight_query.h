#pragma once
// A grammar's highlight query, compiled: which colour class each capture paints, and the
// predicates (#match?, #eq?, #any-of? and their negations) that decide whether a match
// counts. Colour() paints a stretch of the text from a tree of it, byte by byte: nodes in
// the order they open, so an inner node paints over the node around it; of the patterns
// that capture one node the later one wins, or the first for queries written so.
//
// A query is used by one thread (the one that paints): it keeps its cursor.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/syntax_keywords.h"
#include "syntax/capture_classes.h"
#include "text/text_buffer.h"

#include <tree_sitter/api.h>

namespace lum {

class HighlightQuery {
public:
    struct Options {
        bool splitCppKeywords = false;  // the keywords C++ adds to C as C++ keywords
        bool firstPatternWins = false;
    };
    // The compiled query, or nullptr with the reason in error ("syntax error at byte 12",
    // "bad pattern in #match?: ...").
    static std::unique_ptr<HighlightQuery> Compile(const TSLanguage* language, std::string_view source,
                                                   const Options& options, std::string& error);
    ~HighlightQuery();
    HighlightQuery(const HighlightQuery&) = delete;
    HighlightQuery& operator=(const HighlightQuery&) = delete;

    // classes[i] becomes the class of byte from + i, for the bytes [from, to) of text,
    // which tree describes.
    void Colour(const TSTree* tree, const TextBuffer& text, std::uint32_t from, std::uint32_t to,
                std::vector<SyntaxClass>& classes) const;

private:
    struct Predicate;
    struct Capture {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::uint32_t pattern = 0;
        std::uint32_t id = 0;
    };

    HighlightQuery(TSQuery* query, const Options& options);
    // The child of root that holds from, or the first one after it; nothing when the
    // stretch is blanks between them, null when only the root holds it.
    static std::optional<TSNode> TopLevelNodeAt(TSNode root, const TextBuffer& text, std::uint32_t from,
                                                std::uint32_t to);
    // The captures of the matches in [from, to) of the query run from node.
    void Collect(TSNode node, std::uint32_t from, std::uint32_t to, const TextBuffer& text) const;
    // classes from the captures collected.
    void Paint(const TextBuffer& text, std::uint32_t from, std::uint32_t to, std::vector<SyntaxClass>& classes) const;
    bool ReadPredicates(std::string& error);
    bool MatchHolds(std::uint32_t pattern, const void* match, const TextBuffer& text) const;
    SyntaxClass Refined(SyntaxClass syntaxClass, const Capture& capture, const TextBuffer& text) const;

    TSQuery* m_query = nullptr;
    TSQueryCursor* m_cursor = nullptr;
    Options m_options;
    std::vector<CaptureClass> m_captureClasses;        // by capture id
    std::vector<std::vector<Predicate>> m_predicates;  // by pattern
    mutable std::vector<Capture> m_captures;
    mutable std::string m_scratch;
};

}  // namespace lum
