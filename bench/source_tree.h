#pragma once
// Generated source trees for the find in files benchmarks: source-like lines with rare and
// frequent literals, written into a fresh folder that goes when the tree goes.

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace lum::bench {

// Source-like lines of varying length and content; about one line in kRareEvery holds
// "NEEDLE_x", one in kFrequentEvery "counter_total".
class CSourceGenerator {
public:
    static constexpr int kRareEvery = 20000;
    static constexpr int kFrequentEvery = 1000;

    std::string Line();
    // Lines up to at least bytes bytes.
    std::string Text(std::size_t bytes);

private:
    std::mt19937 m_random{2024};
};

// A generated folder of files, removed with everything in it when the object goes.
class CTree {
public:
    // The files names[i] (paths below the folder, "sub/x.c"; folders are made as needed)
    // hold makeText(i).
    CTree(const std::vector<std::string>& names, const std::function<std::string(int)>& makeText);
    // count files "file0000.c" ... in the folder itself.
    CTree(int count, const std::function<std::string(int)>& makeText);
    ~CTree();
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    const std::string& Path() const { return m_path; }
    const std::vector<std::string>& Names() const { return m_names; }
    // A file beside the folder for a program's output.
    const std::string& Output() const { return m_output; }

private:
    std::string m_path;
    std::string m_output;
    std::vector<std::string> m_names;
};

// The tree of the find in files benchmarks: 2000 files "file0000.c" ... of about 100 KB of
// CSourceGenerator's lines (200 MB), made at the first call, gone at the program's end.
CTree& SourceTree2000();

// The names of count files spread over a tree levels deep: every folder holds files and
// two subfolders until the last level.
std::vector<std::string> DeepTreeNames(int count, int levels);

}  // namespace lum::bench
