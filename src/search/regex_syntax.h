#pragma once
// The two ways a search's regular expression may be written: "Classic", the program's own
// small engine (regex.h), and "Perl", PCRE2's (perl_regex.h). The Find, Replace and File
// Search dialogs offer the choice beside "Regular expression"; the one last used is kept in
// [Search] RegexSyntax and starts every dialog.

#include <array>

#include "settings/options.h"

namespace lum {

enum class RegexSyntax { Classic = 0, Perl = 1 };

// The names the dialogs list, in the enum's order.
inline constexpr std::array<const char*, 2> kRegexSyntaxNames = {"Classic", "Perl"};

inline RegexSyntax RememberedRegexSyntax() {
    return g_options.m_regexSyntax == 1 ? RegexSyntax::Perl : RegexSyntax::Classic;
}

inline void RememberRegexSyntax(RegexSyntax syntax) { g_options.m_regexSyntax = static_cast<int>(syntax); }

}  // namespace lum
