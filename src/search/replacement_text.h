#pragma once
// The replacement text of a Replace or Replace all with a Perl-syntax pattern, read once and
// expanded for every match. The rule, from the left:
//
//   $1 ... $99   group 1 to 99: the digits after "$", two at most ($123 is group 12, then "3")
//   ${n} ${name} group n (any number of digits) or the group of that name
//   $0 $& ${0}   the whole match
//   $$           one "$"
//   \1 ... \9    group 1 to 9 (one digit: \10 is group 1, then "0")
//   \n \t \\     a line feed, a tab, one backslash
//
// A "$" or "\" before any other character, or at the end, stands for itself, and what
// follows it is read on by the same rule: "$x" gives "$x", "\x" gives "\x", "\$1" gives "\"
// and group 1, "$\t" gives "$" and a tab. A group that took no part in the match gives
// nothing. A reference to a group the pattern does not have, and a "${" that no name or
// number and "}" close, are errors, told before anything is replaced.

#include <string>
#include <string_view>
#include <vector>

#include "search/perl_regex.h"

namespace lum {

class ReplacementText {
public:
    ReplacementText() = default;
    // Reads text for the groups of regex, which must be valid.
    ReplacementText(std::string_view text, const PerlRegex& regex);

    bool IsValid() const { return m_error.empty(); }
    // "reference to a missing group 3 at offset 5"; offsets count
    // characters of the text from 0 (in UTF-8 text) or bytes (in a code page).
    const std::string& ErrorText() const { return m_error; }

    // Appends the replacement for the last match of matcher in subject.
    void Append(std::string_view subject, const PerlMatcher& matcher, std::string& out) const;
    // Appends the replacement for a text that is no match of the pattern: it stands for the
    // whole match, and every group is empty.
    void AppendForText(std::string_view whole, std::string& out) const;

private:
    struct Part {
        std::string literal;  // copied as it is, before the group
        int group = -1;       // -1: none
    };
    void Parse(std::string_view text, const PerlRegex& regex);
    void AddLiteral(std::string_view text);
    void AddGroup(int group);
    bool AddGroupOf(const PerlRegex& regex, int group, std::string_view written, std::string_view text, std::size_t at);
    bool TakeBraced(std::string_view text, std::size_t& i, const PerlRegex& regex);
    void Fail(const std::string& what, std::string_view text, std::size_t at, bool utf8);
    template <class GroupText>
    void AppendParts(std::string& out, GroupText&& groupText) const;

    std::vector<Part> m_parts;
    std::string m_error;
};

}  // namespace lum
