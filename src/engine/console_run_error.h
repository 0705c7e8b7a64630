#pragma once

#include <stdexcept>
#include <string>

// The console runner could not start the program: "Could not find file <path>",
// "Executable image is not a supported type", or the system's message when a pipe or
// the process cannot be created. No child is running when it is raised.
class ConsoleRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
