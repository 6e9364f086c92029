#pragma once
// The right to be the running instance of a profile: an exclusive lock (flock) on a file
// beside the instance's socket. The first start takes it and holds it while it runs; the
// system lets it go when the process ends, however it ends. Another start that finds it
// held knows that an instance is running or on its way, even before it listens.

#include <string>

namespace lum {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of path (the file is made when missing) unless another holder has it,
    // this process included; true when it is held here now.
    bool TryTake(const std::string& path);
    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
};

}  // namespace lum
