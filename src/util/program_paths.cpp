#include "util/program_paths.h"

#include "util/path_text.h"

#include <cstdlib>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

namespace {

std::string baseNameWithoutExtension(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string userConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

} // namespace

ProgramPaths::ProgramPaths(const std::string& executablePath, const std::string& configHome)
    : m_executable(executablePath), m_programFolder(::folderOf(executablePath)) {
    const std::string folder = m_programFolder.empty() ? "/" : m_programFolder;
    m_dataFolder = ::access(folder.c_str(), W_OK) == 0 ? m_programFolder : configHome + "/brevlin";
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
    return m_programFolder + "/lang";
}
std::string ProgramPaths::helpFolder() const {
    return m_programFolder + "/help";
}
std::string ProgramPaths::genresFile() const {
    return m_programFolder + "/genres.txt";
}
std::string ProgramPaths::categoriesFile() const {
    return m_programFolder + "/lcat.txt";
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
    return ::access(beside.c_str(), X_OK) == 0 ? beside : "lame";
}

std::string ProgramPaths::decoderPath() const {
    return m_programFolder + "/" + DecoderName;
}

void ProgramPaths::createStartFolders() const {
    std::error_code ignored;
    std::filesystem::create_directories(presetsFolder(), ignored);
    std::filesystem::create_directories(langFolder(), ignored);
}
