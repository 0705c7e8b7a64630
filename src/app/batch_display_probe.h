#pragma once

#include <functional>
#include <string>
#include <vector>

// Whether a batch run can show its windows: a window system the toolkit would start is
// there and can be reached (an X server that accepts a connection, a Wayland socket that
// answers, a display-less platform such as "offscreen" that is installed). Asked before
// the windows' libraries are loaded, because the toolkit ends the process at once when
// its window system cannot start; a run that gets "no" converts without windows.
class BatchDisplayProbe {
public:
    // A variable of the environment, empty when it is not set.
    using Environment = std::function<std::string(const char* name)>;

    static bool windowsCanStart(const Environment& environment = processEnvironment);

    // The platforms the toolkit would try, in order: QT_QPA_PLATFORM's list (each name
    // without its options), or the default of the session.
    static std::vector<std::string> platforms(const Environment& environment);

    static std::string processEnvironment(const char* name);
};
