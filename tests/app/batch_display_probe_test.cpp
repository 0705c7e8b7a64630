/*
 * Checks BatchDisplayProbe against made-up environments. environmentOf turns a map into the lookup
 * the probe takes, giving an empty string for any unset name. One test checks the platform names
 * the probe derives from the variables. The other checks whether windows could start.
 */
#include "app/batch_display_probe.h"

#include "temp_folder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Variables = std::map<std::string, std::string>;

BatchDisplayProbe::Environment environmentOf(const Variables& variables) {
    return [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

// "Offscreen:fontengine=freetype" gives "offscreen", lower-cased and cut at ":". "wayland;xcb"
// splits at ";". A Wayland session on a GNOME desktop still gives "xcb".
TEST(BatchDisplayProbe, PlatformsTheToolkitWouldTry) {
    const struct {
        Variables variables;
        std::vector<std::string> platforms;
    } cases[] = {
        {{}, {"xcb"}},
        {{{"QT_QPA_PLATFORM", "Offscreen:fontengine=freetype"}}, {"offscreen"}},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, {"wayland", "xcb"}},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {"wayland"}},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, {"xcb"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchDisplayProbe::platforms(environmentOf(c.variables)), c.platforms);
}

TEST(BatchDisplayProbe, WindowsStartOnlyWhereTheirWindowSystemCanBeReached) {
    // An empty folder, so the named Wayland socket is certainly absent.
    TempFolder runtime;
    const struct {
        const char* name;
        Variables variables;
        bool canStart;
    } cases[] = {
        {"no display at all", {}, false},
        {"an X display nobody serves", {{"DISPLAY", ":4711"}}, false},
        {"an installed platform without a display", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"a platform that is not installed", {{"QT_QPA_PLATFORM", "no-such-platform"}}, false},
        {"the first of a list that can start",
         {{"QT_QPA_PLATFORM", "no-such-platform;offscreen"}},
         true},
        {"a Wayland socket that is not there",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "wayland-gone"},
          {"XDG_RUNTIME_DIR", runtime.path()}},
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchDisplayProbe::windowsCanStart(environmentOf(c.variables)), c.canStart)
            << c.name;
}

} // namespace
