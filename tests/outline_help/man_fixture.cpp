#include "outline_help/man_fixture.h"

#include <sys/stat.h>

namespace lum::test {
namespace {

// Its references cover both cases: open(2) is a page of this fixture, strchr(3) has none here.
constexpr const char* kMemchrPage = R"(.TH MEMCHR 3 2024-01-01 "lum tests" "Test Library Manual"
.SH NAME
memchr \- scan memory for a character
.SH SYNOPSIS
.B #include <string.h>
.PP
.BI "void *memchr(const void *" s ", int " c ", size_t " n );
.SH DESCRIPTION
The
.BR memchr ()
function scans the initial
.I n
bytes of the memory area pointed to by
.I s
for the first instance of
.IR c .
A second paragraph names memchr once more, so that a search has two places to find.
.SH SEE ALSO
.BR open (2),
.BR strchr (3)
)";

constexpr const char* kOpenPage = R"(.TH OPEN 2 2024-01-01 "lum tests" "Test System Calls Manual"
.SH NAME
open \- open and possibly create a file
.SH DESCRIPTION
The system call
.BR open ()
opens the file specified by
.IR pathname .
.SH SEE ALSO
.BR memchr (3)
)";

constexpr const char* kOpenLibraryPage = R"(.TH OPEN 3 2024-01-01 "lum tests" "Test Library Manual"
.SH NAME
open \- the library flavour of open
.SH DESCRIPTION
Only here so that sections 2 and 3 both have a page of this name.
)";

// A Perl module and a system call of one name, as perl-doc and manpages-dev install them.
constexpr const char* kClosePerlPage = R"(.TH close 3perl 2024-01-01 "perl" "Perl Programmers Reference Guide"
.SH NAME
close \- a Perl module that only shares the name
)";

constexpr const char* kClosePage = R"(.TH CLOSE 2 2024-01-01 "lum tests" "Test System Calls Manual"
.SH NAME
close \- close a file descriptor
)";

}  // namespace

ManFixture::ManFixture() : m_manPath("MANPATH", m_dir.Path()) {
    WritePage("memchr", "3", kMemchrPage);
    WritePage("open", "2", kOpenPage);
    WritePage("open", "3", kOpenLibraryPage);
    WritePage("close", "3perl", kClosePerlPage);
    WritePage("close", "2", kClosePage);
}

// The folder takes only the first character of the section, the file name all of it: close in
// 3perl becomes man3/close.3perl.
std::string ManFixture::PagePath(const std::string& name, const std::string& section) const {
    return m_dir.File("man" + section.substr(0, 1) + "/" + name + "." + section);
}

void ManFixture::WritePage(const std::string& name, const std::string& section, const std::string& roff) {
    // The result is ignored because the folder exists already from the second page of a section
    // on.
    mkdir(m_dir.File("man" + section.substr(0, 1)).c_str(), 0755);
    WriteFileBytes(PagePath(name, section), roff);
}

// Returns the folder, not the program, which suits a search path. The body is shell code without
// the "#!" line, and the execute permission set below lets it be started by name.
std::string ManFixture::FakeProgram(const std::string& name, const std::string& body) {
    std::string folder = m_dir.File("bin");
    mkdir(folder.c_str(), 0755);
    const std::string program = folder + "/" + name;
    WriteFileBytes(program, "#!/bin/sh\n" + body);
    chmod(program.c_str(), 0755);
    return folder;
}

}  // namespace lum::test
