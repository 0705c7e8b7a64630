/*
 * Scans the command line once for help, version and unknown two-dash words, records which one
 * wins, and prints usage, versions or an error. The version text joins the encoder's first output
 * line, id3lib's text, TagLib's compile-time version and Qt's run-time version.
 */
#include "app/help_and_version.h"

#include "app/params_rec.h"
#include "engine/lame_version.h"
#include "i18n/lang_ini.h"
#include "tagging/id3lib_version.h"
#include "util/product_info.h"
#include "util/program_arguments.h"

#include <QtGlobal>
#include <taglib/taglib.h>

namespace {

bool isWord(const std::string& argument, const char* word) {
    return argument == word;
}

bool isHelp(const std::string& argument) {
    return isWord(argument, "--help") || isWord(argument, "-h") || isWord(argument, "-H");
}

// "--" alone names no switch: it stays a file name, as before.
bool isTwoDashWord(const std::string& argument) {
    return argument.size() > 2 && argument.compare(0, 2, "--") == 0;
}

// A message of the caption table's MAIN section with its argument in place.
std::string message(const LangIni& lang, const char* key, const std::string& argument) {
    return lang.textWith("MAIN", key, {argument});
}

std::string taglibVersion() {
    return std::to_string(TAGLIB_MAJOR_VERSION) + "." + std::to_string(TAGLIB_MINOR_VERSION) + "." +
           std::to_string(TAGLIB_PATCH_VERSION);
}

} // namespace

HelpAndVersion::HelpAndVersion(const ProgramArguments& arguments) {
    bool help = false;
    bool version = false;
    const auto& all = arguments.all();
    // Starts at 1 to pass over the program path.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& argument = all[i];
        // The value after a switch that takes one is skipped, so "-LP --tt" does not report --tt
        // as unknown.
        if (SwitchTakesValue(argument)) {
            ++i;
        } else if (isHelp(argument)) {
            help = true;
        } else if (isWord(argument, "--version")) {
            version = true;
        } else if (isTwoDashWord(argument) && m_unknownSwitch.empty()) {
            m_unknownSwitch = argument;
        }
    }
    // Precedence follows this order: "--version --foo" gives UnknownSwitch, and "--help --version"
    // gives Help.
    m_request = !m_unknownSwitch.empty() ? Request::UnknownSwitch
                : help                   ? Request::Help
                : version                ? Request::Version
                                         : Request::None;
}

int HelpAndVersion::print(const LangIni& lang, const std::string& dataFolder,
                          const std::string& lamePath, std::FILE* out, std::FILE* err) const {
    switch (m_request) {
    case Request::None:
        return 0;
    case Request::Help:
        std::fputs(usage(lang, dataFolder).c_str(), out);
        return 0;
    case Request::Version:
        std::fputs(versions(lang, lamePath).c_str(), out);
        return 0;
    case Request::UnknownSwitch:
        // The error goes to err with the program's name in front and ends the program with status
        // 2; help and version end with status 0.
        std::fprintf(err, "brevlin: %s\n", message(lang, "UnknownSwitch", m_unknownSwitch).c_str());
        return UnknownSwitchStatus;
    }
    // Reached only with a value outside the enumeration.
    return 0;
}

std::string HelpAndVersion::usage(const LangIni& lang, const std::string& dataFolder) {
    return message(lang, "CmdLineUsage", dataFolder) + "\n";
}

std::string HelpAndVersion::versions(const LangIni& lang, const std::string& lamePath) {
    const std::string lame = LameVersion::firstLine(lamePath);
    // An empty first line stands for an encoder that could not be run; the message then names the
    // path that was tried.
    return std::string(ProductInfo::Title) + "\n" +
           (lame.empty() ? "LAME: " + message(lang, "LameNotFound", lamePath) : lame) + "\n" +
           Id3libVersion::text() + "\n" + "TagLib " + taglibVersion() + "\n" + "Qt " + qVersion() +
           "\n";
}
