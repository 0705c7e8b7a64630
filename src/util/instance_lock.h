#pragma once

#include <string>

// A named lock that tells whether another instance of the program holds the same name,
// like a named mutex: every holder keeps it while it runs, and it vanishes with the
// last one. It is an OFD lock on a file in the user's private runtime folder.
class InstanceLock {
public:
    // Creates or opens the lock. When it cannot be made (no private runtime folder, for
    // example because another user took its name first), the lock is not usable and
    // problem() says why.
    explicit InstanceLock(const std::string& name,
                          const std::string& fallbackFolder = tmpFallbackFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Whether another holder had the name when this one was created.
    bool alreadyExisted() const { return m_alreadyExisted; }
    // Whether the lock could be made; when not, nobody can be told apart by it.
    bool usable() const { return m_fd >= 0; }
    const std::string& problem() const { return m_problem; }

    // The user's private folder for such names: $XDG_RUNTIME_DIR, or a folder
    // "/tmp/brevlin-<uid>" that only the user can enter. "" when neither is usable, and
    // then problem (when given) says why.
    static std::string runtimeFolder(std::string* problem = nullptr,
                                     const std::string& fallbackFolder = tmpFallbackFolder());
    // "/tmp/brevlin-<uid>", used when $XDG_RUNTIME_DIR is not set or not private.
    static std::string tmpFallbackFolder();
    // The path for a name with an extension in that folder.
    static std::string pathFor(const std::string& name, const std::string& extension);

private:
    int m_fd = -1;
    bool m_alreadyExisted = false;
    std::string m_problem;
};
