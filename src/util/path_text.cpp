/*
 * Splits and rebuilds "/"-separated paths by finding the last "/" and, for extensions, the last
 * ".".
 */
#include "util/path_text.h"

#include "util/text_rules.h"

std::string withExtension(const std::string& path, const std::string& extension) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // "/x.wav" gives "" and "a/./b" gives "a".
    std::string folder = path.substr(0, slash);
    if (endsWith(folder, "/."))
        folder.resize(folder.size() - 2);
    return folder;
}

std::string nameOf(const std::string& path) {
    // With no "/", rfind gives npos and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

std::string siblingPath(const std::string& path, const std::string& name) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}
