/*
 * Builds folders of reproducible source-like text and removes them again. The generator draws from
 * one fixed-seed random stream, so a line depends on every draw made before it. A tree asks its
 * callback for each file's text in index order and writes it below a fresh temporary folder, and
 * its destructor deletes that folder and the output file beside it. The name helpers only make
 * relative paths, flat or nested, for the tree to create.
 */
#include "source_tree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/platform_paths.h"

namespace lum::bench {

std::string CSourceGenerator::Line() {
    static const char* const kWords[] = {
        "int",
        "static",
        "const",
        "char",
        "*buffer",
        "=",
        "return",
        "if",
        "(count",
        ">",
        "0)",
        "for",
        "(i",
        "<",
        "length;",
        "++i)",
        "{",
        "}",
        "value",
        "+=",
        "table[i];",
        "struct",
        "node",
        "->next",
        "NULL;",
        "/*",
        "comment",
        "*/",
        "printf(\"%d\\n\",",
        "total);",
        "size_t",
        "offset",
        "memcpy(dest,",
        "src,",
        "n);",
        "while",
        "(p",
        "!=",
        "end)",
    };
    // Evaluated left to right: a draw of 7 gives 7 % 4 * 4 = 12 spaces, so the indent is 0, 4, 8
    // or 12.
    std::string line(m_random() % 4 * 4, ' ');
    const int words = 2 + static_cast<int>(m_random() % 9);
    for (int i = 0; i < words; ++i) {
        line += kWords[m_random() % std::size(kWords)];
        line += ' ';
    }
    // The literals are drawn separately, so one line can hold both. Adding or dropping a draw
    // changes all later text and the number of matches.
    if (m_random() % kRareEvery == 0)
        line += m_random() % 2 ? "NEEDLE_x marks 7 spots" : "NEEDLE_x here";
    if (m_random() % kFrequentEvery == 0)
        line += "counter_total";
    line += '\n';
    return line;
}

std::string CSourceGenerator::Text(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 128);
    while (text.size() < bytes)
        text += Line();
    return text;
}

CTree::CTree(const std::vector<std::string>& names, const std::function<std::string(int)>& makeText) : m_names(names) {
    // mkdtemp overwrites the six X's in place, so pattern must be writable and afterwards holds
    // the real folder name.
    std::string pattern = TempDirectory() + "/lum-fif-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    m_path = pattern;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::filesystem::path file = std::filesystem::path(m_path) / m_names[i];
        std::filesystem::create_directories(file.parent_path());
        const std::string text = makeText(static_cast<int>(i));
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            std::abort();
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    // Beside the folder, not in it, so output written there is never part of the tree being
    // searched.
    m_output = m_path + ".out";
}

namespace {

std::vector<std::string> FlatNames(int count) {
    std::vector<std::string> names;
    for (int f = 0; f < count; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "file%04d.c", f);
        names.push_back(name);
    }
    return names;
}

}  // namespace

CTree::CTree(int count, const std::function<std::string(int)>& makeText) : CTree(FlatNames(count), makeText) {}

CTree::~CTree() {
    // With an error_code these calls report failure instead of throwing out of the destructor; an
    // output file that was never written is fine.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    std::filesystem::remove(m_output, ignored);
}

// With levels 3 there are 7 folders: the root, d1a/, d1b/ and four such as d1a/d2a/. File 8 goes
// to folder 8 % 7 = 1 and becomes d1a/f8.c.
std::vector<std::string> DeepTreeNames(int count, int levels) {
    // Folders of a binary tree levels deep, filled round-robin.
    std::vector<std::string> folders = {""};
    std::vector<std::string> level = {""};
    for (int depth = 1; depth < levels; ++depth) {
        std::vector<std::string> next;
        for (const std::string& folder : level)
            for (const char* sub : {"a", "b"})
                next.push_back(folder + "d" + std::to_string(depth) + sub + "/");
        folders.insert(folders.end(), next.begin(), next.end());
        level = std::move(next);
    }
    std::vector<std::string> names;
    for (int f = 0; f < count; ++f)
        names.push_back(folders[static_cast<std::size_t>(f) % folders.size()] + "f" + std::to_string(f) + ".c");
    return names;
}

}  // namespace lum::bench
