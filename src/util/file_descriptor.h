#pragma once

#include <cstddef>

// Owns one open file descriptor and closes it on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes the descriptor, if any; its result does not matter to the caller.
    void reset();
    // Closes and reports whether the last writes reached the file system.
    bool close();
    // Writes all size bytes of data; false with errno saying why not.
    bool writeAll(const void* data, std::size_t size) const;

    // Opens a pipe whose two ends are closed when a program is executed (O_CLOEXEC);
    // 0, or the system's error number.
    static int MakePipe(FileDescriptor& readEnd, FileDescriptor& writeEnd);

private:
    int m_fd;
};
