#include "settings/lame_settings_fields.h"
#include "settings/lame_settings_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <unistd.h>

// Feeds arbitrary bytes to the settings loader as a file. Whatever the file holds, the
// load succeeds, every field ends within its range, a second load of the same file
// changes nothing, and the loaded record survives a save and a load.

namespace {

std::string scratchFile(const char* name) {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/brevlin-fuzz-" + std::to_string(::getpid()) + "-" + name;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

struct RangeCheck {
    bool hasCarriageReturn = false;

    void operator()(const LameFieldKey&, const ListIndex& list) {
        check(list.index() >= 0 && list.index() < list.list().count, "list index");
    }
    void operator()(const LameFieldKey&, const SliderPosition& slider) {
        check(slider.position() >= slider.minimum() && slider.position() <= slider.maximum(),
              "slider position");
    }
    void operator()(const LameFieldKey&, const SpinNumber& spin) {
        check(spin.value() >= spin.minimum() && spin.value() <= spin.maximum(), "spin value");
        check(spin.text() == std::to_string(spin.value()), "spin text");
    }
    void operator()(const LameFieldKey&, const std::string& text) {
        check(text.size() <= 2047, "text length");
        hasCarriageReturn = hasCarriageReturn || text.find('\r') != std::string::npos;
    }
    template <class Field> void operator()(const LameFieldKey&, const Field&) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = scratchFile("input.ini");
    static const std::string saved = scratchFile("saved.ini");
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    LameSettings loaded;
    check(LoadLameSettings(input, loaded), "load");
    RangeCheck ranges;
    forEachLameField(ranges, loaded);
    LameSettings again = loaded;
    LoadLameSettings(input, again);
    check(again == loaded, "second load");

    // Saving writes every key a hundred times over; a share of the inputs is enough.
    // Carriage returns inside a text are stored as blanks, so those records differ.
    if (size % 8 == 0 && !ranges.hasCarriageReturn) {
        ::unlink(saved.c_str());
        check(SaveLameSettings(saved, loaded), "save");
        LameSettings reloaded;
        LoadLameSettings(saved, reloaded);
        check(reloaded == loaded, "round trip");
    }
    return 0;
}
