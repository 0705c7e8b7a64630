/*
 * Checks whether the configured encoder can be started, using the console runner's own program
 * lookup. A failed lookup becomes a translated message naming the path.
 */
#include "engine/lame_encoder_check.h"

#include "engine/console_run_error.h"
#include "engine/console_runner.h"
#include "i18n/lang_ini.h"

#include <filesystem>

std::string LameEncoderCheck::runnablePath(const std::string& lamePath) {
    try {
        std::error_code ignored;
        // A ConversionRunError from findProgram means the program cannot be run and gives ""
        // below.
        return std::filesystem::absolute(ConsoleRunner::findProgram(lamePath), ignored);
    } catch (const ConsoleRunError&) {
        return std::string();
    }
}

std::string LameEncoderCheck::problemText(const LangIni& lang, const std::string& lamePath) {
    if (!runnablePath(lamePath).empty())
        return std::string();
    return lang.textWith("MAIN", "LameNotRunnable", {lamePath});
}
