/*
 * Compares and resolves paths of files that may not exist yet. SameFile asks the file system first
 * and falls back to comparing normalized absolute paths; WithFolderResolved resolves only the
 * folder part.
 */
#include "util/same_file.h"

#include "util/path_text.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

bool SameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    if (std::filesystem::equivalent(first, second, error))
        return true;
    const auto normal = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::absolute(path, ignored).lexically_normal();
    };
    return normal(first) == normal(second);
}

std::string WithFolderResolved(const std::string& path) {
    std::string folder = folderOf(path);
    if (folder.empty())
        folder = path.rfind('/') == 0 ? "/" : ".";
    char buffer[PATH_MAX];
    if (!::realpath(folder.c_str(), buffer))
        return {};
    const std::string resolved = buffer;
    // The root resolves to "/", which becomes empty so the result is "/name" rather than "//name".
    return (resolved == "/" ? "" : resolved) + "/" + nameOf(path);
}
