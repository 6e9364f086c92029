#pragma once
// Finding and replacing in one document, plain or by regular expression (classic or Perl
// syntax), and the rules of "find next": where the next search starts, the repeat after a
// regular-expression match found again, and which message a failure gives.

#include <functional>
#include <optional>
#include <string>

#include "search/regex_syntax.h"
#include "search/replace_run.h"
#include "text/lum_doc.h"

namespace lum {

// Offset of the first match from pos on (down) or back from pos (up), or -1. Without
// matchCase the ASCII letters compare without case, and in a UTF-8 document the Latin-1
// letters too; wholeWord wants no word character on either side of the match. In a UTF-8
// document a match starts and ends between characters.
TextPos FindPlain(const TextBuffer& buffer, TextPos pos, const std::string& text, bool matchCase, bool wholeWord,
                  bool down);

// Offset of a match of pattern, which is tried on the piece from pos to the end of its line
// ("^" matches at pos), then line by line down, or one position further back each time up.
// On success doc.HintValue() is the match length. An invalid pattern shows the engine's
// message, sets RegexError and gives -1.
TextPos FindRegex(CLumDoc& doc, TextPos pos, const std::string& pattern, bool matchCase, bool down);

// A regular-expression match as it lies in the text: length 0 for one that consumed nothing
// («^», «x*»), where FindRegex reports one character.
struct RegexHit {
    TextPos pos = kNoPos;
    std::int32_t length = 0;
};
// As FindRegex, without touching the document.
RegexHit FindRegexHit(const TextBuffer& buffer, TextPos pos, const std::string& pattern, bool matchCase, bool down);

// Replaces every match from offset 0 downwards, all in one undo step, and tells edited
// about each replacement; the offset of the last replacement or -1. An empty match
// replaces nothing: the replacement goes in at its place and the search goes on one
// character further, in the same line, where «^» no longer matches.
TextPos ReplaceAllInDocument(CLumDoc& doc, const std::string& find, const std::string& replacement, bool matchCase,
                             bool wholeWord, bool regex, const ReplaceEditSink& edited = {});

// The search box keeps these bits with each entry.
enum SearchFlag : unsigned {
    kSearchUp = 0x01,
    kSearchDown = 0x02,
    kSearchWholeWord = 0x04,
    kSearchMatchCase = 0x08,
    kSearchRegex = 0x10,
    kSearchPerl = 0x20,  // the regular expression is in Perl syntax
};

struct SearchOptions {
    bool regex = false;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
    RegexSyntax syntax = RegexSyntax::Classic;  // of a regular expression

    bool IsPerl() const { return regex && syntax == RegexSyntax::Perl; }

    static SearchOptions FromFlags(unsigned flags);
    unsigned Flags() const;
};

// Where the view stands when the user asks for the next match.
struct FindNextRequest {
    std::string text;
    SearchOptions options;
    TextPos caret = 0;
    TextPos selStart = -1;
    TextPos selEnd = -1;
    TextPos lastFound = -1;  // where the last search of this view found its match, or -1
};

struct FindNextResult {
    TextPos match = -1;       // becomes the view's m_lastFound
    std::int32_t length = 0;  // of the match, to select
    // The pattern was invalid or its match ran away: the report was shown, nothing else is
    // to be done.
    bool invalidPattern = false;
    bool emptyMatch = false;  // the pattern matched there without consuming anything
};

// Runs one find next and shows "Cannot find '...'" or "No more occurences of '...'" when
// nothing is found. The view then moves its caret and selection to the match. With a Perl
// pattern whole word counts too, and a pattern that does not compile or a match that runs
// away is reported here.
FindNextResult FindNext(CLumDoc& doc, const FindNextRequest& request);

// Replace all with any options, as the Replace dialog asks for it.
struct ReplaceAllRequest {
    std::string find;
    std::string replacement;  // with a Perl pattern expanded for each match (replacement_text.h)
    SearchOptions options;
    ReplaceEditSink edited;
    ReplaceCancelFn cancelled;
};

enum class ReplaceAllEnd { Completed, Cancelled, InvalidPattern, Runaway };

struct ReplaceAllResult {
    TextPos last = kNoPos;  // the offset of the last replacement
    long count = 0;         // the replacements made
    ReplaceAllEnd end = ReplaceAllEnd::Completed;
};

// Replaces every match from offset 0 down with the wait cursor shown. An invalid pattern or
// replacement text is reported before anything changes; a runaway match is reported where it
// stopped the run, and a cancelled run keeps what it replaced, as does a runaway one.
ReplaceAllResult ReplaceAll(CLumDoc& doc, const ReplaceAllRequest& request);

// What the status bar says after a Replace all: "3 occurrences replaced", "1 occurrence
// replaced", "No occurrences replaced", with " (stopped)" after a cancelled or runaway run.
std::string ReplacedCountNote(const ReplaceAllResult& result);

// The text a Replace puts in place of [start, end), the match found last: the replacement as
// it is, but for a Perl pattern expanded with the groups of the match, found again at start
// (a text there that is no match stands for the whole match, its groups empty). Nothing,
// after the report, when the pattern or the replacement text is invalid.
std::optional<std::string> ReplacementFor(const CLumDoc& doc, TextPos start, TextPos end, const std::string& find,
                                          const std::string& replacement, const SearchOptions& options);

}  // namespace lum
