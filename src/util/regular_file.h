#pragma once

#include <cstddef>
#include <string>

// Reads the files the program is given to read (settings, presets, language files, file
// lists, pick lists) only when they are ordinary files of a bounded size. A FIFO, a
// device such as /dev/zero or a link to one is never opened for reading, so nothing
// hangs and nothing grows without bound.
class RegularFile {
public:
    enum class Status { Read, Missing, Unreadable, NotRegular, TooLarge };
    struct Content {
        Status status = Status::Missing;
        std::string bytes; // the whole file when status is Read
    };

    static Content read(const std::string& path, std::size_t maxBytes);
    // The whole file, or a std::runtime_error whose message says what is wrong with it.
    static std::string readOrThrow(const std::string& path, std::size_t maxBytes);
    // The error message for a file that could not be read.
    static std::string problem(const std::string& path, Status status, std::size_t maxBytes);
};
