#include "app/windows_module.h"

#include <cstdio>
#include <dlfcn.h>
#include <vector>

int WindowsModule::run(const WindowsStart& start, const std::string& programFolder,
                       const std::string& fallback) {
    std::vector<std::string> places{programFolder + "/" + FileName};
    if (!fallback.empty())
        places.push_back(fallback);
    std::string problem = "no place to look";
    for (const std::string& place : places) {
        // Never unloaded: the windows' code may still be named by exit handlers.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            problem = ::dlerror();
            continue;
        }
        using Entry = int (*)(const WindowsStart*);
        if (auto entry = reinterpret_cast<Entry>(::dlsym(module, "brevlinRunWindows")))
            return entry(&start);
        problem = ::dlerror();
    }
    std::fprintf(stderr, "brevlin: cannot load the windows (%s)\n", problem.c_str());
    return 1;
}
