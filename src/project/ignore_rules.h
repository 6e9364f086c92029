#pragma once
// The ".gitignore" files of a folder tree that is not a git repository, read the way git
// reads them as far as a listing of files needs: each file's patterns apply to its own
// folder and everything below it, a deeper file's patterns before a higher one's, and in
// one file the last pattern that matches decides. A pattern is matched with the shell's
// rules (fnmatch), one path component at a time:
//   - "#" starts a comment, blank lines are skipped, trailing blanks are dropped unless
//     escaped with "\"; "\#" and "\!" begin a pattern with those characters;
//   - "!" re-includes what an earlier pattern left out;
//   - a final "/" matches folders only;
//   - a pattern with a "/" elsewhere is anchored to the file's folder; one without it
//     matches a name at any depth;
//   - "**" as a whole component matches any number of components ("**/build",
//     "doc/**/*.txt"); at the end ("out/**") everything below the folder.
// A folder left out takes everything below it along: it is not entered, so nothing in it
// can be re-included, as with git.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

class IgnoreRules {
public:
    // Adds the patterns of a ".gitignore" of the folder base, relative to the listing's
    // root ("" for the root itself, else "sub/folder/"). Call Pop to drop them again once
    // the listing leaves the folder.
    void Push(std::string_view text, std::string base);
    void Pop();
    std::size_t Depth() const { return m_files.size(); }

    // Whether path (relative to the root, "sub/name") is left out; folder says whether it
    // names a folder.
    bool IsIgnored(std::string_view path, bool folder) const;

private:
    struct Rule {
        std::vector<std::string> components;  // split at "/"; one for a name at any depth
        bool anchored = false;
        bool negated = false;
        bool foldersOnly = false;
    };
    struct File {
        std::string base;
        std::vector<Rule> rules;
    };

    static bool ReadRule(std::string_view line, Rule& rule);
    static bool Matches(const Rule& rule, std::string_view relative, bool folder);

    std::vector<File> m_files;
};

}  // namespace lum
