#pragma once

#include "temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

// A small file system of its own (tmpfs) in a temporary folder, to fill up. Mounting
// needs privileges the machine may not grant; tests that need it skip then.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& path() const { return m_folder.path(); }
    std::string file(const std::string& name) const { return m_folder.file(name); }
    // Writes the file "filler" until only about `room` bytes remain free.
    void leaveFree(std::uint64_t room) const;
    void removeFiller() const;
    // The names in the file system's top folder, sorted.
    std::vector<std::string> names() const;

private:
    TempFolder m_folder;
    bool m_mounted = false;
};
