#pragma once
// Find and Replace all in a document with a Perl-syntax pattern, one line at a time. A line
// is matched whole, without its line feed, from the place the search starts in it: ^ and $
// stand at the line's ends only, and a lookbehind sees the text before that place. The place
// behind a final line feed is no line of its own.
//
// Searching down gives the leftmost match from pos on, in pos's line and then in the lines
// below. Searching up walks as the classic search does: the leftmost match from pos on in
// pos's line, else the match that starts nearest before pos, in that line or above.

#include <cstdint>

#include "search/perl_regex.h"
#include "search/replace_run.h"
#include "search/replacement_text.h"
#include "text/lum_doc.h"

namespace lum {

struct PerlHit {
    TextPos pos = kNoPos;
    std::int32_t length = 0;  // 0 for a match that consumed nothing
    bool runaway = false;     // a match ran away; pos is kNoPos
};

PerlHit FindPerlHit(const TextBuffer& buffer, TextPos pos, PerlMatcher& matcher, bool down);

enum class PerlReplaceEnd { Completed, Cancelled, Runaway };

// Replaces every match from offset 0 down, each by the expansion of replacement, through
// run. Within a line the matches are those of the line as it was before any of them was
// replaced, as in Perl's s///g: the inserted text is never searched. After an empty match the
// next one may not be empty at the same place.
PerlReplaceEnd ReplaceAllPerl(CLumDoc& doc, PerlMatcher& matcher, const ReplacementText& replacement, ReplaceRun& run);

// The match of the pattern that starts at start in its line, when it ends at end: the
// matcher then holds its groups in line, which the function fills with the line's text, and
// start's offset in it is startInLine. False when there is none (or it ran away).
bool MatchAgainAt(const TextBuffer& buffer, TextPos start, TextPos end, PerlMatcher& matcher, std::string& line,
                  std::size_t& startInLine);

}  // namespace lum
