#pragma once

#include <string>

// A named lock that tells whether another instance of the program holds the same name,
// like a named mutex: every holder keeps it while it runs, and it vanishes with the
// last one. It is an OFD lock on a file in the user's private runtime folder.
class InstanceLock {
public:
    // Creates or opens the lock. When the lock cannot be made at all, it counts as held
    // by another instance.
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Whether another holder had the name when this one was created.
    bool alreadyExisted() const { return m_alreadyExisted; }

    // The user's private folder for such names: $XDG_RUNTIME_DIR, or a folder
    // "/tmp/brevlin-<uid>" that only the user can enter. "" when neither is usable.
    static std::string runtimeFolder();
    // The path for a name with an extension in that folder.
    static std::string pathFor(const std::string& name, const std::string& extension);

private:
    int m_fd = -1;
    bool m_alreadyExisted = true;
};
