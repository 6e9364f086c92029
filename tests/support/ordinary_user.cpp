#include "support/ordinary_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace lum::test {
namespace {

constexpr uid_t kNobody = 65534;

struct Ids {
    uid_t uid;
    gid_t gid;
};

Ids NobodyIds() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? Ids{entry->pw_uid, entry->pw_gid} : Ids{kNobody, kNobody};
}

void ChownTree(const std::string& folder, Ids ids) {
    if (::lchown(folder.c_str(), ids.uid, ids.gid) != 0)
        throw std::runtime_error("cannot hand " + folder + " to the ordinary user");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        ::lchown(entry.path().c_str(), ids.uid, ids.gid);
}

}  // namespace

OrdinaryUser::OrdinaryUser(const std::string& folder) {
    if (::geteuid() != 0)
        return;
    const Ids ids = NobodyIds();
    ChownTree(folder, ids);
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, m_groups.data()) < 0)
        m_groups.clear();
    // The real ids change too, since access() asks about the real user; the saved ids stay
    // root's, so the destructor can take the privileges back. The groups go first, while
    // root may still change them.
    m_dropped = true;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(ids.gid, ids.gid, 0) != 0 ||
        ::setresuid(ids.uid, ids.uid, 0) != 0) {
        Restore();
        throw std::runtime_error("cannot act as the ordinary user");
    }
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
        Restore();  // a throwing constructor gets no destructor
        throw std::runtime_error("the ordinary user cannot reach " + folder +
                                 ": the temporary folder (TMPDIR) must be open to every user");
    }
}

OrdinaryUser::~OrdinaryUser() { Restore(); }

void OrdinaryUser::Restore() {
    if (!m_dropped)
        return;
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
        std::terminate();  // the rest of the suite would run with the wrong rights
    m_dropped = false;
}

}  // namespace lum::test
