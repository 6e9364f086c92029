#pragma once
// Fuzzy matching of a typed pattern against a file's path, for picking a file by a few of
// its letters: the pattern's characters must appear in the path in order (ASCII letters
// without regard to case), and among the ways they can, the best one is scored. Runs of
// consecutive characters, characters that start a path component or a word ("_", "-", ".",
// a blank, a digit after a letter, a capital after a small letter) and characters of the
// file name itself score higher; gaps between matched characters cost. Equal scores are
// ordered by the caller (shorter paths first).

#include <optional>
#include <string>
#include <string_view>

namespace lum {

// ASCII letters to small letters; every other byte as it is.
inline char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string FoldAscii(std::string_view text);

// The score of the best match of pattern in path, or nothing when pattern is not a
// subsequence of path. foldedPattern and foldedPath are FoldAscii of the pattern and of
// path (the list keeps its folded paths, so that no keystroke folds them again). An empty
// pattern matches every path with 0.
std::optional<int> FuzzyScore(std::string_view foldedPattern, std::string_view path, std::string_view foldedPath);
std::optional<int> FuzzyScore(std::string_view pattern, std::string_view path);

}  // namespace lum
