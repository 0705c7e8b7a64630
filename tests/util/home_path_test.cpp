#include "util/home_path.h"

#include <gtest/gtest.h>

#include <pwd.h>

namespace {

// The output folder "~/Music-mp3" names a folder in the home folder, never a folder
// named "~" in the folder the program was started from.
TEST(HomePath, TildeAndRelativeFoldersNameFoldersBelowTheHomeFolder) {
    const passwd* root = ::getpwuid(0);
    ASSERT_NE(root, nullptr);
    const std::string rootHome = root->pw_dir;
    struct Case {
        std::string typed;
        std::string expanded;
    };
    const Case cases[] = {
        {"~", "/home/u"},
        {"~/", "/home/u"},
        {"~/Music-mp3", "/home/u/Music-mp3"},
        {"  ~/Music-mp3 ", "/home/u/Music-mp3"},
        {"Music-mp3", "/home/u/Music-mp3"},
        {"Music/mp3/", "/home/u/Music/mp3/"},
        {"./out", "/home/u/./out"},
        {"~" + std::string(root->pw_name) + "/x", rootHome + "/x"},
        {"~" + std::string(root->pw_name), rootHome},
        // A user nobody has is a name like any other, below the home folder.
        {"~no-such-user-here/x", "/home/u/~no-such-user-here/x"},
        // Only a leading "~" is the home folder.
        {"a/~/b", "/home/u/a/~/b"},
        {"/srv/~/music", "/srv/~/music"},
        {"/srv/music", "/srv/music"},
        {"$HOME/x", "/home/u/$HOME/x"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomePath::expand(c.typed, "/home/u"), c.expanded) << c.typed;
    // The root folder as home gives no doubled "/".
    EXPECT_EQ(HomePath::expand("~/x", "/"), "/x");
    EXPECT_EQ(HomePath::expand("x", "/"), "/x");
}

} // namespace
