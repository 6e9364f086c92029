/*
 * Compiles a tree-sitter highlight query and colours a byte range of a parsed text, one
 * SyntaxClass per byte. Compile resolves each capture to its paint and reads the predicates into
 * m_predicates, since the library hands predicates out but does not evaluate them. Colour then
 * finds the top-level nodes that touch the range, Collect runs the query on each and gathers the
 * captures whose predicates hold, and Paint sorts these and writes them over one another. The
 * const methods share m_cursor, m_captures and m_scratch, so one object must serve one call at a
 * time.
 */
#include "syntax/highlight_query.h"

#include <tree_sitter/api.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "search/perl_regex.h"
#include "syntax/parse_budget.h"

namespace lum {

// One text condition of a query pattern, as in (#not-eq? @name "self"). capture names the node
// whose text is tested, and kind decides which of the remaining fields are used.
struct HighlightQuery::Predicate {
    enum class Kind : std::uint8_t { Match, Eq, AnyOf };
    Kind kind = Kind::Match;
    bool negated = false;
    std::uint32_t capture = 0;
    std::optional<std::uint32_t> otherCapture;  // #eq? of two captures
    std::vector<std::string> values;            // #eq? and #any-of? strings
    std::shared_ptr<PerlRegex> regex;           // #match?
    std::shared_ptr<PerlMatcher> matcher;       // of regex, kept for every match
};

namespace {

std::string QueryErrorText(TSQueryError type, std::uint32_t offset) {
    const char* what = "error";
    switch (type) {
    case TSQueryErrorSyntax: what = "syntax error"; break;
    case TSQueryErrorNodeType: what = "unknown node type"; break;
    case TSQueryErrorField: what = "unknown field"; break;
    case TSQueryErrorCapture: what = "unknown capture"; break;
    case TSQueryErrorStructure: what = "impossible pattern"; break;
    case TSQueryErrorLanguage: what = "grammar of another version"; break;
    case TSQueryErrorNone: break;
    }
    return std::string(what) + " at byte " + std::to_string(offset);
}

std::string_view CaptureName(const TSQuery* query, std::uint32_t id) {
    std::uint32_t length = 0;
    const char* name = ts_query_capture_name_for_id(query, id, &length);
    return {name, length};
}

std::string_view StringValue(const TSQuery* query, std::uint32_t id) {
    std::uint32_t length = 0;
    const char* text = ts_query_string_value_for_id(query, id, &length);
    return {text, length};
}

void ReadText(const TextBuffer& text, std::uint32_t start, std::uint32_t end, std::string& out) {
    out.clear();
    const auto length = static_cast<std::uint32_t>(text.Length());
    end = std::min(end, length);
    if (start >= end)
        return;
    text.ForEachRun(static_cast<TextPos>(start), static_cast<TextPos>(end),
                    [&out](const char* data, std::size_t size) { out.append(data, size); });
}

}  // namespace

// Takes ownership of query. Capture ids run from 0 without gaps, so m_captureClasses can be
// indexed by id.
HighlightQuery::HighlightQuery(TSQuery* query, const Options& options)
    : m_query(query), m_cursor(ts_query_cursor_new()), m_options(options) {
    const std::uint32_t captures = ts_query_capture_count(query);
    m_captureClasses.reserve(captures);
    for (std::uint32_t id = 0; id < captures; ++id)
        m_captureClasses.push_back(ClassOfCapture(CaptureName(query, id)));
}

HighlightQuery::~HighlightQuery() {
    ts_query_cursor_delete(m_cursor);
    ts_query_delete(m_query);
}

std::unique_ptr<HighlightQuery> HighlightQuery::Compile(const TSLanguage* language, std::string_view source,
                                                        const Options& options, std::string& error) {
    UseCountingAllocator();
    std::uint32_t offset = 0;
    TSQueryError type = TSQueryErrorNone;
    TSQuery* query = ts_query_new(language, source.data(), static_cast<std::uint32_t>(source.size()), &offset, &type);
    if (query == nullptr) {
        error = QueryErrorText(type, offset);
        return nullptr;
    }
    // From here the object owns the query, so a failure in ReadPredicates frees it with the
    // object.
    std::unique_ptr<HighlightQuery> compiled(new HighlightQuery(query, options));
    if (!compiled->ReadPredicates(error))
        return nullptr;
    return compiled;
}

// The library gives each pattern's predicates as one flat list of steps. For (#eq? @a "x") these
// are String, Capture, String, Done: with i at 0, end stops at 3 and the next predicate starts at
// 4. Predicates with fewer than two arguments, or whose first argument is no capture, are passed
// over, and the pattern then matches without them.
bool HighlightQuery::ReadPredicates(std::string& error) {
    const std::uint32_t patterns = ts_query_pattern_count(m_query);
    m_predicates.resize(patterns);
    for (std::uint32_t pattern = 0; pattern < patterns; ++pattern) {
        std::uint32_t count = 0;
        const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(m_query, pattern, &count);
        std::uint32_t i = 0;
        while (i < count) {
            std::uint32_t end = i;
            while (end < count && steps[end].type != TSQueryPredicateStepTypeDone)
                ++end;
            // A predicate is its name, then captures and strings, up to a Done step.
            if (end - i >= 3 && steps[i].type == TSQueryPredicateStepTypeString &&
                steps[i + 1].type == TSQueryPredicateStepTypeCapture) {
                std::string_view name = StringValue(m_query, steps[i].value_id);
                Predicate predicate;
                predicate.capture = steps[i + 1].value_id;
                predicate.negated = name.starts_with("not-");
                if (predicate.negated)
                    name.remove_prefix(4);
                bool known = true;
                if (name == "match?" || name == "lua-match?") {
                    predicate.kind = Predicate::Kind::Match;
                    const std::string_view pattern_text = StringValue(m_query, steps[i + 2].value_id);
                    predicate.regex = std::make_shared<PerlRegex>(pattern_text, PerlRegexOptions{});
                    if (!predicate.regex->IsValid()) {
                        error = "bad pattern in #match?: " + predicate.regex->ErrorText();
                        return false;
                    }
                    predicate.matcher = std::make_shared<PerlMatcher>(*predicate.regex);
                } else if (name == "eq?" || name == "any-of?") {
                    predicate.kind = name == "eq?" ? Predicate::Kind::Eq : Predicate::Kind::AnyOf;
                    // Only Eq reads otherCapture. The loop below starts at the same step and skips
                    // captures, so values stays empty for a comparison of two captures.
                    if (steps[i + 2].type == TSQueryPredicateStepTypeCapture)
                        predicate.otherCapture = steps[i + 2].value_id;
                    for (std::uint32_t k = i + 2; k < end; ++k) {
                        if (steps[k].type == TSQueryPredicateStepTypeString)
                            predicate.values.emplace_back(StringValue(m_query, steps[k].value_id));
                    }
                } else {
                    known = false;  // directives such as #set! say nothing about colours
                }
                if (known)
                    m_predicates[pattern].push_back(std::move(predicate));
            }
            i = end + 1;
        }
    }
    return true;
}

// matchPointer must point to a TSQueryMatch. The first predicate that fails rejects the match; a
// pattern without predicates passes. If a capture occurs several times in the match, only its
// first node is tested.
bool HighlightQuery::MatchHolds(std::uint32_t pattern, const void* matchPointer, const TextBuffer& text) const {
    const auto& match = *static_cast<const TSQueryMatch*>(matchPointer);
    auto textOf = [&](std::uint32_t capture, std::string& out) {
        for (std::uint16_t k = 0; k < match.capture_count; ++k) {
            if (match.captures[k].index == capture) {
                const TSNode node = match.captures[k].node;
                ReadText(text, ts_node_start_byte(node), ts_node_end_byte(node), out);
                return true;
            }
        }
        return false;
    };
    std::string other;
    for (const Predicate& predicate : m_predicates[pattern]) {
        // A capture that this match does not contain, for instance an optional one, does not count
        // against it.
        if (!textOf(predicate.capture, m_scratch))
            continue;
        bool holds = false;
        switch (predicate.kind) {
        case Predicate::Kind::Match: holds = predicate.matcher->Find(m_scratch, 0) == MatchStatus::Match; break;
        case Predicate::Kind::Eq:
            // A missing second capture counts as unequal, so #eq? fails and #not-eq? passes.
            if (predicate.otherCapture)
                holds = textOf(*predicate.otherCapture, other) && other == m_scratch;
            else
                holds = !predicate.values.empty() && predicate.values.front() == m_scratch;
            break;
        case Predicate::Kind::AnyOf:
            holds = std::find(predicate.values.begin(), predicate.values.end(), m_scratch) != predicate.values.end();
            break;
        }
        // For #not-eq? with equal texts holds and negated are both true, so the match is rejected;
        // for #eq? with different texts both are false, with the same result.
        if (holds == predicate.negated)
            return false;
    }
    return true;
}

// Only keywords are looked at again by their text; other classes skip the read. With
// splitCppKeywords off, a C++ keyword stays CKeyword.
SyntaxClass HighlightQuery::Refined(SyntaxClass syntaxClass, const Capture& capture, const TextBuffer& text) const {
    if (syntaxClass != SyntaxClass::CKeyword)
        return syntaxClass;
    ReadText(text, capture.start, capture.end, m_scratch);
    // The grammars call directives keywords; the colours keep them apart as the scanner does.
    if (m_scratch.starts_with('#'))
        return SyntaxClass::Preprocessor;
    if (m_options.splitCppKeywords && LookupKeyword(m_scratch) == SyntaxClass::CppKeyword)
        return SyntaxClass::CppKeyword;
    return syntaxClass;
}

// classes[0] stands for byte from, and bytes no capture paints stay Plain. An empty or reversed
// range gives an empty vector.
void HighlightQuery::Colour(const TSTree* tree, const TextBuffer& text, std::uint32_t from, std::uint32_t to,
                            std::vector<SyntaxClass>& classes) const {
    classes.assign(to > from ? to - from : 0, SyntaxClass::Plain);
    if (tree == nullptr || to <= from)
        return;
    m_captures.clear();
    // A query run from the root walks past every statement in front of the stretch, so it
    // runs from each top-level node that reaches into it, from the first one on.
    const TSNode root = ts_tree_root_node(tree);
    // Three answers: no value means nothing to colour, a null node means no single top-level node
    // was found and the query runs from the root, otherwise the walk starts at the node.
    const std::optional<TSNode> first = TopLevelNodeAt(root, text, from, to);
    if (!first) {
        // blanks between statements
    } else if (ts_node_is_null(*first)) {
        Collect(root, from, to, text);
    } else {
        TSNode node = *first;
        // Siblings come in text order, so the first one starting at or after to ends the walk.
        for (; !ts_node_is_null(node) && ts_node_start_byte(node) < to; node = ts_node_next_sibling(node))
            Collect(node, from, to, text);
    }
    Paint(text, from, to, classes);
}

std::optional<TSNode> HighlightQuery::TopLevelNodeAt(TSNode root, const TextBuffer& text, std::uint32_t from,
                                                     std::uint32_t to) {
    // Between two statements no node but the root holds the position: the next one starts
    // at the first byte that is no blank.
    std::uint32_t at = from;
    const auto length = static_cast<std::uint32_t>(text.Length());
    while (at < std::min(to, length) && std::isspace(text.CharAt(static_cast<TextPos>(at))))
        ++at;
    // When the whole stretch is blank, the lookup goes back to from: inside a multi-line string or
    // comment that still finds a node to colour, while the root itself means a gap between
    // statements.
    const bool blanks = at >= std::min(to, length);
    TSNode node = ts_node_descendant_for_byte_range(root, blanks ? from : at, blanks ? from : at);
    if (blanks && ts_node_eq(node, root))
        return std::nullopt;
    // Climbs until the parent is the root. If the lookup gave the root itself, the loop does not
    // run and the null node below sends Colour to the root.
    while (!ts_node_is_null(node) && !ts_node_eq(node, root)) {
        const TSNode parent = ts_node_parent(node);
        if (ts_node_eq(parent, root))
            return node;
        node = parent;
    }
    return TSNode{};
}

void HighlightQuery::Collect(TSNode node, std::uint32_t from, std::uint32_t to, const TextBuffer& text) const {
    // The range limits which matches are returned, not how far their nodes reach; captures may
    // stick out on both sides until Paint cuts them.
    ts_query_cursor_set_byte_range(m_cursor, from, to);
    ts_query_cursor_exec(m_cursor, m_query, node);
    TSQueryMatch match;
    while (ts_query_cursor_next_match(m_cursor, &match)) {
        if (!m_predicates[match.pattern_index].empty() && !MatchHolds(match.pattern_index, &match, text))
            continue;
        for (std::uint16_t k = 0; k < match.capture_count; ++k) {
            const TSQueryCapture& capture = match.captures[k];
            // Dropped before sorting, so a transparent capture cannot cover what an outer node
            // painted.
            if (m_captureClasses[capture.index].paint == CapturePaint::Transparent)
                continue;
            m_captures.push_back(
                {ts_node_start_byte(capture.node), ts_node_end_byte(capture.node), match.pattern_index, capture.index});
        }
    }
}

void HighlightQuery::Paint(const TextBuffer& text, std::uint32_t from, std::uint32_t to,
                           std::vector<SyntaxClass>& classes) const {
    // Outer nodes first, so that inner ones paint over them; of one node, the winning
    // pattern last.
    const bool firstWins = m_options.firstPatternWins;
    // A node at [0, 20) is painted before one at [5, 8), and [5, 20) before [5, 8). If patterns 2
    // and 7 capture the same node, 7 is painted last and wins; with firstWins the order turns and
    // 2 wins.
    std::sort(m_captures.begin(), m_captures.end(), [firstWins](const Capture& a, const Capture& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end > b.end;
        return firstWins ? a.pattern > b.pattern : a.pattern < b.pattern;
    });
    for (const Capture& capture : m_captures) {
        const std::uint32_t start = std::max(capture.start, from);
        const std::uint32_t end = std::min(capture.end, to);
        if (start >= end)
            continue;
        // Refined gets the capture uncut, so a keyword that crosses the edge of the stretch is
        // still judged by its whole text.
        const SyntaxClass syntaxClass = Refined(m_captureClasses[capture.id].syntaxClass, capture, text);
        std::fill(classes.begin() + (start - from), classes.begin() + (end - from), syntaxClass);
    }
}

}  // namespace lum
