/*
 * Decides which road the program's start takes, and answers small questions about it. The
 * constructor reads the batch switches from the arguments and the bMultipleInstances setting once.
 * choose then combines them with whether the instance lock already existed. The mutex name and the
 * hand-off wait are static, so the entry can use them before any window exists.
 */
#include "app/program_start.h"

#include "util/ini_file.h"
#include "util/product_info.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Raises only ASCII a to z by 32 and leaves every other byte as it is, so "tformmain" matches
// "TFormMain".
std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

} // namespace

std::string ProgramStart::mutexName() {
    return std::string("BVN") + ProductInfo::Version + "_MUTEX_B6D5C9C68490";
}

ProgramStart::ProgramStart(const ProgramArguments& arguments, const std::string& settingsFile)
    : m_batch(arguments.IsParamPresent("-b") || arguments.IsParamPresent("-batch")),
      m_allowMany(IniReadBool(settingsFile, "MAIN", "bMultipleInstances", false)) {}

// Batch comes first. Otherwise an existing lock hands off only when many instances are not
// allowed: with the lock present, bMultipleInstances false gives HandOff and true gives
// Interactive.
ProgramStart::Path ProgramStart::choose(bool lockAlreadyExisted) const {
    if (m_batch)
        return Path::Batch;
    return lockAlreadyExisted && !m_allowMany ? Path::HandOff : Path::Interactive;
}

bool ProgramStart::IniReadBool(const std::string& file, const std::string& section,
                               const std::string& key, bool defaultValue) {
    return IniFile(file).readBool(section, key, defaultValue);
}

bool ProgramStart::isRunningInstance(const std::string& ownExecutable,
                                     const std::string& peerExecutable,
                                     const std::string& peerClass) {
    // An empty own path never matches, not even an empty peer path.
    return !ownExecutable.empty() && peerExecutable == ownExecutable &&
           upperAscii(peerClass) == upperAscii(MainWindowClass);
}

std::chrono::milliseconds ProgramStart::handOffWait() {
#ifndef BREVLIN_TEST_HOOKS
    return DefaultHandOffWait;
#else
    const char* value = std::getenv(HandOffWaitVariable);
    if (!value || !*value)
        return DefaultHandOffWait;
    char* end = nullptr;
    // Only a whole non-negative decimal counts: "250" gives 250 ms, while "250ms" or "-5" give the
    // default.
    const long milliseconds = std::strtol(value, &end, 10);
    return *end == '\0' && milliseconds >= 0 ? std::chrono::milliseconds(milliseconds)
                                             : DefaultHandOffWait;
#endif
}
