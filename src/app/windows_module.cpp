/*
 * Loads the windows module from the helper folder and calls its brevlinRunWindows entry with the
 * start record.
 */
#include "app/windows_module.h"

#include <cstdio>
#include <dlfcn.h>

int WindowsModule::run(const WindowsStart& start, const std::string& helperFolder) {
    const std::string path = helperFolder + "/" + FileName;
    // Never unloaded: the windows' code may still be named by exit handlers.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    using Entry = int (*)(const WindowsStart*);
    const auto entry =
        module ? reinterpret_cast<Entry>(::dlsym(module, "brevlinRunWindows")) : nullptr;
    if (entry)
        return entry(&start);
    // Reached when either dlopen or dlsym fails; dlerror may then give null, hence "no entry".
    const char* reason = ::dlerror();
    std::fprintf(stderr, "brevlin: cannot load the windows module %s: %s\n", path.c_str(),
                 reason ? reason : "no entry");
    return 1;
}
