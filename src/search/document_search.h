#pragma once
// Finding and replacing in one document, plain or by regular expression, and the rules of
// "find next": where the next search starts, the repeat after a regular-expression match
// found again, and which message a failure gives.

#include <functional>
#include <string>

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

// One replacement, told right after it is made: the removed bytes from pos on gave way to
// the inserted ones.
using ReplaceEditSink = std::function<void(TextPos pos, std::int32_t removed, std::int32_t inserted)>;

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
};

struct SearchOptions {
    bool regex = false;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;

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
    TextPos match = -1;           // becomes the view's m_lastFound
    std::int32_t length = 0;      // of the match, to select
    bool invalidPattern = false;  // the engine has said so; nothing else is to be done
    bool emptyMatch = false;      // the pattern matched there without consuming anything
};

// Runs one find next and shows "Cannot find '...'" or "No more occurences of '...'" when
// nothing is found. The view then moves its caret and selection to the match.
FindNextResult FindNext(CLumDoc& doc, const FindNextRequest& request);

}  // namespace lum
