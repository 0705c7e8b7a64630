/*
 * Mounts a tmpfs of the given size over a fresh temporary folder and records whether the mount
 * worked. The destructor body detaches it before the TempFolder member removes the folder.
 * leaveFree fills a file in 4096-byte blocks against the free space measured once at the start.
 */
#include "small_file_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/statvfs.h>

SmallFileSystem::SmallFileSystem(const std::string& size) {
    m_mounted =
        ::mount("tmpfs", m_folder.path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (m_mounted)
        ::umount2(m_folder.path().c_str(), MNT_DETACH);
}

void SmallFileSystem::leaveFree(std::uint64_t room) const {
    struct statvfs info {};
    ::statvfs(m_folder.path().c_str(), &info);
    const std::uint64_t free = std::uint64_t{info.f_bavail} * info.f_frsize;
    std::ofstream filler(file("filler"), std::ios::binary | std::ios::app);
    const std::string block(4096, 'x');
    // Stops before a block would leave less than room: with 20480 free and room 8192 it writes 3
    // blocks (12288), leaving 8192.
    for (std::uint64_t put = 0; put + room + block.size() <= free; put += block.size())
        filler.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void SmallFileSystem::removeFiller() const {
    std::error_code ignored;
    std::filesystem::remove(file("filler"), ignored);
}

std::vector<std::string> SmallFileSystem::names() const {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}
