/*
 * Works out, once from the executable's path and the config home, whether this copy is installed
 * and which folders hold shipped files, helpers and written data; the accessors then only join
 * names onto those folders. The installed test needs the lang folder to be missing beside the
 * program and the share folder to exist, and the data folder follows from that and from write
 * access to the program folder.
 */
#include "util/program_paths.h"

#include "util/path_text.h"

#include <cstdlib>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

// The build sets both from the install folders; a build without them installs the usual way.
#ifndef BREVLIN_INSTALLED_SHARE
#define BREVLIN_INSTALLED_SHARE "../share/brevlin"
#endif
#ifndef BREVLIN_INSTALLED_LIB
#define BREVLIN_INSTALLED_LIB "../lib/brevlin"
#endif
const char* const ProgramPaths::InstalledShareFolder = BREVLIN_INSTALLED_SHARE;
const char* const ProgramPaths::InstalledLibFolder = BREVLIN_INSTALLED_LIB;

namespace {

std::string baseNameWithoutExtension(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    // The extension is cut at the last ".": "a.b.c" gives "a.b", while a name that begins with its
    // only "." stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string userConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored; with HOME unset too the result is "/.config".
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

bool isFolder(const std::string& path) {
    std::error_code ignored;
    // The error_code overload makes a missing or unreadable path read as not a folder instead of
    // throwing.
    return std::filesystem::is_directory(path, ignored);
}

// A folder relative to the program folder, without its "..": paths the program shows and
// writes into settings stay readable.
std::string besideProgram(const std::string& programFolder, const char* relative) {
    // For example "/usr/bin" with "../share/brevlin" gives "/usr/share/brevlin".
    return std::filesystem::path(programFolder + "/" + relative).lexically_normal().string();
}

} // namespace

ProgramPaths::ProgramPaths(const std::string& executablePath, const std::string& configHome)
    : m_executable(executablePath), m_programFolder(::folderOf(executablePath)) {
    const std::string installedShare = besideProgram(m_programFolder, InstalledShareFolder);
    m_installed = !isFolder(m_programFolder + "/lang") && isFolder(installedShare);
    m_shippedFolder = m_installed ? installedShare : m_programFolder;
    m_helperFolder =
        m_installed ? besideProgram(m_programFolder, InstalledLibFolder) : m_programFolder;
    // An executable in the root folder has an empty program folder, so its write access is tested
    // on "/".
    const std::string folder = m_programFolder.empty() ? "/" : m_programFolder;
    const bool writable = !m_installed && ::access(folder.c_str(), W_OK) == 0;
    m_dataFolder = writable ? m_programFolder : configHome + "/brevlin";
}

ProgramPaths ProgramPaths::forThisProcess() {
    return ProgramPaths(currentExecutable(), userConfigHome());
}

std::string ProgramPaths::currentExecutable() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string ProgramPaths::settingsFile() const {
    return m_dataFolder + "/" + baseNameWithoutExtension(m_executable) + ".ini";
}
std::string ProgramPaths::langFolder() const {
    return m_shippedFolder + "/lang";
}
std::string ProgramPaths::helpFolder() const {
    return m_shippedFolder + "/help";
}
std::string ProgramPaths::genresFile() const {
    return m_shippedFolder + "/genres.txt";
}
std::string ProgramPaths::categoriesFile() const {
    return m_shippedFolder + "/lcat.txt";
}
std::string ProgramPaths::presetsFolder() const {
    return m_dataFolder + "/presets";
}
std::string ProgramPaths::lastSettingsFile() const {
    return presetsFolder() + "/__Last.ini";
}
std::string ProgramPaths::errorLogFile() const {
    return m_dataFolder + "/Errors.log";
}
std::string ProgramPaths::lastOperationFile() const {
    return m_dataFolder + "/last_operation.txt";
}

std::string ProgramPaths::defaultLamePath() const {
    const std::string beside = m_programFolder + "/lame";
    // Only a file beside the program that may be executed counts; otherwise the bare name without
    // a folder is given back.
    return ::access(beside.c_str(), X_OK) == 0 ? beside : "lame";
}

std::string ProgramPaths::decoderPath() const {
    return m_helperFolder + "/" + DecoderName;
}

void ProgramPaths::createStartFolders() const {
    std::error_code ignored;
    // create_directories also makes the missing folders above, so the data folder appears with the
    // presets folder; the error_code form keeps failures silent.
    std::filesystem::create_directories(presetsFolder(), ignored);
    std::filesystem::create_directories(langFolder(), ignored);
}
