#pragma once
// A folder of small manual pages for tests, reached through MANPATH so that no test sees
// the machine's own pages: memchr(3), open(2) and a library open(3) (the first two with a SEE ALSO), close(2) and
// a Perl module's close(3perl).

#include <string>

#include "support/temp_dir.h"

namespace lum::test {

class ManFixture {
public:
    ManFixture();

    // The page file as man -w names it.
    std::string PagePath(const std::string& name, const std::string& section) const;
    // A folder to put on PATH that has a program name in it, a script of body.
    std::string FakeProgram(const std::string& name, const std::string& body);
    const TempDir& Dir() const { return m_dir; }

private:
    void WritePage(const std::string& name, const std::string& section, const std::string& roff);

    TempDir m_dir;
    ScopedEnv m_manPath;
};

}  // namespace lum::test
