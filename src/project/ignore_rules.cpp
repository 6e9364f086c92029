/*
 * Turns ignore patterns into rules and tests paths against them. ReadRule strips a line's markers
 * into flags and splits the rest into components; Push keeps a file's rules with the folder they
 * belong to, on a stack that Pop shortens. IsIgnored searches that stack from the top, and each
 * file's rules from last to first, so the first match found decides. Only the path given is
 * tested, not its parents, so a caller must itself stay out of a folder that is ignored.
 */
#include "project/ignore_rules.h"

#include <fnmatch.h>

#include "base/lum_assert.h"

namespace lum {
namespace {

constexpr std::string_view kGlobCharacters = "*?[\\";

// Empty parts are dropped, so "/a//b" gives "a" and "b". The views point into path's bytes, which
// must outlive them.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::string_view::size_type slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// One component of a pattern against one of a path. Most patterns are names ("build") or
// a star and an extension ("*.o"); those need no fnmatch, which the listing would
// otherwise call for every file and every pattern.
bool ComponentMatches(const std::string& pattern, std::string_view name) {
    if (pattern.find_first_of(kGlobCharacters) == std::string::npos)
        return pattern == name;
    // "*.o" becomes a test for the ending ".o"; a lone "*" leaves an empty ending, which every
    // name has.
    if (pattern[0] == '*' && pattern.find_first_of(kGlobCharacters, 1) == std::string::npos)
        return name.ends_with(std::string_view(pattern).substr(1));
    return ::fnmatch(pattern.c_str(), std::string(name).c_str(), 0) == 0;
}

// steps bounds the tries of patterns with many "**" between names, which a made-up
// .gitignore could use to hold the listing: out of steps, a pattern matches nothing.
bool ComponentsMatch(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string_view>& path,
                     std::size_t t, long& steps) {
    if (--steps < 0)
        return false;
    if (p == pattern.size())
        return t == path.size();
    if (pattern[p] == "**") {
        if (p + 1 == pattern.size())
            return t < path.size();
        for (std::size_t skip = t; skip <= path.size(); ++skip)
            if (ComponentsMatch(pattern, p + 1, path, skip, steps))
                return true;
        return false;
    }
    return t < path.size() && ComponentMatches(pattern[p], path[t]) &&
           ComponentsMatch(pattern, p + 1, path, t + 1, steps);
}

constexpr long kMaxSteps = 10000;

}  // namespace

bool IgnoreRules::ReadRule(std::string_view line, Rule& rule) {
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
        return false;
    while (line.ends_with(' ') && !line.ends_with("\\ "))
        line.remove_suffix(1);
    if (line.empty())
        return false;
    if (line.front() == '!') {
        rule.negated = true;
        line.remove_prefix(1);
    } else if (line.starts_with("\\!") || line.starts_with("\\#")) {
        line.remove_prefix(1);
    }
    // Final slashes go before the test for anchoring, so "build/" still matches at any depth while
    // "/build" is anchored.
    while (line.ends_with('/')) {
        rule.foldersOnly = true;
        line.remove_suffix(1);
    }
    rule.anchored = line.find('/') != std::string_view::npos;
    // "**/**" is "**".
    for (std::string_view part : Components(line))
        if (part != "**" || rule.components.empty() || rule.components.back() != "**")
            rule.components.emplace_back(part);
    // A line such as "/" or "!" leaves no component and is no rule; Matches relies on at least
    // one.
    return !rule.components.empty();
}

void IgnoreRules::Push(std::string_view text, std::string base) {
    File file{std::move(base), {}};
    while (!text.empty()) {
        const std::string_view::size_type end = text.find('\n');
        Rule rule;
        if (ReadRule(text.substr(0, end), rule))
            file.rules.push_back(std::move(rule));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    // The file is pushed even when it holds no rule, so that each Push has its Pop.
    m_files.push_back(std::move(file));
}

void IgnoreRules::Pop() {
    LUM_ASSERT(!m_files.empty());
    m_files.pop_back();
}

bool IgnoreRules::Matches(const Rule& rule, std::string_view relative, bool folder) {
    if (rule.foldersOnly && !folder)
        return false;
    // Only the last name counts here: "src/main.o" is tested as "main.o".
    if (!rule.anchored) {
        const std::string_view::size_type slash = relative.rfind('/');
        return ComponentMatches(rule.components[0],
                                slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    }
    long steps = kMaxSteps;
    return ComponentsMatch(rule.components, 0, Components(relative), 0, steps);
}

bool IgnoreRules::IsIgnored(std::string_view path, bool folder) const {
    for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) {
        if (!path.starts_with(file->base))
            continue;
        const std::string_view relative = path.substr(file->base.size());
        for (auto rule = file->rules.rbegin(); rule != file->rules.rend(); ++rule)
            if (Matches(*rule, relative, folder))
                return !rule->negated;
    }
    return false;
}

}  // namespace lum
