#pragma once

#include "app/windows_start.h"

#include <string>

// Loads the windows part of the program (libbrevlin-windows.so) and runs its entry. The
// module is looked for beside the executable, where the install puts it too, and then at
// the fallback the caller names (the build's own module, for copies of the executable).
class WindowsModule {
public:
    static constexpr const char* FileName = "libbrevlin-windows.so";

    // The module's exit status; 1, with the reason on standard error, when no module
    // can be loaded.
    static int run(const WindowsStart& start, const std::string& programFolder,
                   const std::string& fallback);
};
