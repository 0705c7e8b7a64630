#pragma once

#include "app/windows_start.h"

#include <string>

// Loads the windows part of the program (libbrevlin-windows.so) and runs its entry. The
// module is looked for only in the program's helper folder (ProgramPaths::helperFolder:
// beside the executable, or the installed lib folder), where the build and the install
// put it: the program never loads windows code from anywhere else.
class WindowsModule {
public:
    static constexpr const char* FileName = "libbrevlin-windows.so";

    // The module's exit status; 1, with a message naming the module on standard error,
    // when it cannot be loaded.
    static int run(const WindowsStart& start, const std::string& helperFolder);
};
