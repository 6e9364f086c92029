#pragma once
// Permission checks as a person at the keyboard meets them. Root reads and writes every
// file whatever its mode, so a test of an unreadable profile or a read-only file run as
// root (as the build machines run the suite) would check nothing. While an OrdinaryUser
// lives, a root process runs as the user "nobody", owner of the test's folder, keeping
// only the means to become root again; for anyone else it changes nothing.

#include <sys/types.h>
#include <string>
#include <vector>

namespace lum::test {

class OrdinaryUser {
public:
    // folder and everything in it become the user's own, as a person's files are.
    explicit OrdinaryUser(const std::string& folder);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    void Restore();

    bool m_dropped = false;
    std::vector<gid_t> m_groups;
};

}  // namespace lum::test
