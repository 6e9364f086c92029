/*
 * Gives tests a folder of their own on disk, environment variables that return to their earlier
 * state, and file access that changes no byte. TempDir and ScopedEnv work through constructor and
 * destructor, so the clean-up also runs when a failed assertion leaves the test early. The file
 * functions keep no state and take whole paths, such as those TempDir::File builds.
 */
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lum::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and
    // pattern holds the real path afterwards.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/lum-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave folders without write permission behind; give it back first.
    for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
        if (entry.is_directory(ignored))
            ::chmod(entry.path().c_str(), 0700);
    ::chmod(m_path.c_str(), 0700);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File(std::string_view name) const { return m_path + "/" + std::string(name); }

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    const char* old = std::getenv(name);
    // A variable set to an empty value is not the same as an unset one; the flag keeps the two
    // apart for the destructor.
    m_hadValue = old != nullptr;
    if (old)
        m_oldValue = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_hadValue)
        ::setenv(m_name.c_str(), m_oldValue.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    // The folders on the way are made, so that a test can lay out a tree in one call each.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace lum::test
