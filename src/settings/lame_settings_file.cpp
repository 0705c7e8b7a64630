#include "settings/lame_settings_file.h"

#include "settings/lame_settings_fields.h"
#include "util/ini_file.h"
#include "util/number_text.h"
#include "util/trim_blanks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// The INI reader trims every value and splits lines at line feeds, so no value it
// returns can be a lone line feed: that default marks a missing key.
const std::string MissingKey = "\n";

// A stored value that begins and ends with the same quote loses that pair on reading;
// one more pair of double quotes brings the text back as typed. A line break would end
// the value and start a line of its own, so it is stored as a blank.
std::string storedText(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front())
        return '"' + text + '"';
    return text;
}

class FieldWriter {
public:
    explicit FieldWriter(IniFile& ini) : m_ini(ini) {}

    void operator()(const LameFieldKey& key, bool flag) {
        m_ini.writeBool(key.section, key.key, flag);
    }
    void operator()(const LameFieldKey& key, const ListIndex& list) {
        m_ini.writeInteger(key.section, key.key, list.index());
    }
    void operator()(const LameFieldKey& key, const SliderPosition& slider) {
        m_ini.writeInteger(key.section, key.key, slider.position());
    }
    void operator()(const LameFieldKey& key, const SpinNumber& spin) {
        m_ini.writeInteger(key.section, key.key, spin.value());
    }
    void operator()(const LameFieldKey& key, const std::string& text) {
        m_ini.writeString(key.section, key.key, storedText(text));
    }
    template <class Choice> void operator()(const LameFieldKey& key, Choice choice) {
        m_ini.writeString(key.section, key.key, ChoiceWord(choice));
    }

private:
    IniFile& m_ini;
};

template <class Choice> Choice readChoice(const std::string& stored) {
    std::string value = TrimBlanks(stored);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto& options = ChoiceTable<Choice>::options;
    for (const auto& option : options)
        if (std::strlen(option.readKey) > 1 && value == option.readKey)
            return option.value;
    Choice otherwise = options[0].value;
    for (const auto& option : options) {
        if (option.readKey[0] == '\0')
            otherwise = option.value;
        else if (option.readKey[1] == '\0' && !value.empty() && value[0] == option.readKey[0])
            return option.value;
    }
    return otherwise;
}

// Every read leaves the field as it is when the key is missing or its value cannot be
// read; the keys with a value of their own for a missing key get it beforehand.
class FieldReader {
public:
    explicit FieldReader(const IniFile& ini) : m_ini(ini) {}

    void operator()(const LameFieldKey& key, bool& flag) {
        if (const auto number = readNumber(key))
            flag = *number != 0;
    }
    void operator()(const LameFieldKey& key, ListIndex& list) {
        if (const auto number = readNumber(key))
            list.setIndex(*number);
    }
    void operator()(const LameFieldKey& key, SliderPosition& slider) {
        if (const auto number = readNumber(key))
            slider.setPosition(*number);
    }
    // The entry text shows the spin value after a load, also when the key is missing.
    void operator()(const LameFieldKey& key, SpinNumber& spin) {
        spin.setValue(readNumber(key).value_or(spin.value()));
    }
    void operator()(const LameFieldKey& key, std::string& text) {
        if (const auto stored = read(key))
            text = TrimBlanks(*stored);
    }
    template <class Choice> void operator()(const LameFieldKey& key, Choice& choice) {
        if (const auto stored = read(key))
            choice = readChoice<Choice>(*stored);
    }

private:
    std::optional<std::string> read(const LameFieldKey& key) const {
        std::string value = m_ini.readString(key.section, key.key, MissingKey);
        if (value == MissingKey)
            return std::nullopt;
        return value;
    }
    std::optional<std::int64_t> readNumber(const LameFieldKey& key) const {
        const auto stored = read(key);
        return stored ? ParseWholeNumber(TrimBlanks(*stored)) : std::nullopt;
    }

    const IniFile& m_ini;
};

void applyMissingKeyValues(LameSettings& settings) {
    settings.GENERAL.Mode = ModeChoice::Simple;
    settings.GENERAL.CLParams = CLParamsChoice::Encoding;
    settings.SIMPLE.Target = TargetChoice::Quality;
    settings.EXPERT_ADVANCED.UserParams.clear();
    settings.EXPERT_ADVANCED.UseOnlyUserParams = false;
}

} // namespace

bool SaveLameSettings(const std::string& path, const LameSettings& settings) {
    // Replacing the file through a temporary file would otherwise overwrite a preset
    // its owner marked read-only.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return false;
    try {
        IniFile ini(path);
        ini.beginUpdate(); // one replacement of the file for all keys
        forEachLameField(FieldWriter(ini), settings);
        ini.endUpdate();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadLameSettings(const std::string& path, LameSettings& settings) {
    try {
        const IniFile ini(path);
        applyMissingKeyValues(settings);
        forEachLameField(FieldReader(ini), settings);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
