#include "i18n/lang_ini.h"

#include "util/ini_file.h"
#include "util/text_rules.h"

#include <memory>

namespace {

std::unique_ptr<IniFile>& current() {
    static std::unique_ptr<IniFile> file;
    return file;
}

} // namespace

void LangIni::open(const std::string& path) {
    current() = std::make_unique<IniFile>(path);
}

void LangIni::close() {
    current().reset();
}

bool LangIni::isOpen() {
    return current() != nullptr;
}

std::string LangIni::path() {
    return current() ? current()->path() : std::string();
}

std::string LangIni::read(const std::string& section, const std::string& key,
                          const std::string& defaultText) {
    if (!current())
        return defaultText;
    const std::string value = current()->readString(section, key, defaultText);
    return value.empty() ? defaultText : value;
}

std::string GetLangStr(const std::string& section, const std::string& key,
                       const std::string& defaultText) {
    return expandLineBreaks(LangIni::read(section, key, defaultText));
}

std::string GetLangStrFmt(const std::string& section, const std::string& key,
                          const std::string& defaultFormat, const std::string& argument) {
    return substituteArgument(GetLangStr(section, key, defaultFormat), argument);
}
