/*
 * Expands a leading ~ or ~name in a typed folder through the password database. It then makes a
 * relative result absolute against a home folder.
 */
#include "util/home_path.h"

#include "util/trim_blanks.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

std::string below(const std::string& folder, const std::string& rest) {
    if (rest.empty())
        return folder;
    if (!folder.empty() && folder.back() == '/')
        return folder + rest;
    return folder + "/" + rest;
}

} // namespace

std::string HomePath::homeOf(const std::string& user) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, and a fixed size serves then.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

std::string HomePath::expand(const std::string& text, const std::string& home) {
    std::string path = TrimBlanks(text);
    if (path.empty() || path.front() == '/')
        return path;
    if (path.front() == '~') {
        const std::size_t slash = path.find('/');
        // "~bob/x" gives user "bob" and rest "x"; "~" gives an empty user, which means home.
        const std::string user = path.substr(1, slash == std::string::npos ? slash : slash - 1);
        const std::string rest =
            slash == std::string::npos ? std::string() : path.substr(slash + 1);
        const std::string userHome = user.empty() ? home : homeOf(user);
        if (!userHome.empty())
            path = below(userHome, rest);
        // An unknown user leaves "~bob/x" as typed, and it is then taken against home: with home
        // "/home/a" it becomes "/home/a/~bob/x".
        if (!path.empty() && path.front() == '/')
            return path;
    }
    return below(home, path);
}

std::string HomePath::expand(const std::string& text) {
    // encodeName gives the home path in the file system's byte encoding, like the other paths
    // here.
    return expand(text, QFile::encodeName(QDir::homePath()).toStdString());
}
