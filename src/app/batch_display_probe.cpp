/*
 * Decides whether the toolkit's windows could start by checking each platform the toolkit would
 * try until one has an installed plugin and a reachable display. platforms() takes the names from
 * QT_QPA_PLATFORM or derives the session's default, and windowsCanStart() walks them in order. For
 * each platform, platformCanStart() first finds a plugin whose metadata names it. For "xcb" it
 * then opens a real X connection through libxcb, loaded at run time. For Wayland names it connects
 * to the compositor's socket, and any other installed platform is accepted as it is. Every
 * variable is read through the given Environment function.
 */
#include "app/batch_display_probe.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <cstdlib>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Empty pieces are kept: "a::b" gives "a", "", "b". A text without the separator, or an empty
// text, gives one piece. At the last piece end is npos, and substr clamps the oversized count to
// the rest of the text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Only ASCII A–Z are lowered (adding 32 turns 'A' into 'a'), so the result never depends on the
// locale.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return text;
}

// Searching backwards from position 0 can only match at 0, so this is a prefix test.
bool startsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

// The folders the toolkit looks for platform plugins in.
std::vector<std::string> pluginFolders(const BatchDisplayProbe::Environment& environment) {
    std::vector<std::string> folders;
    // QT_QPA_PLATFORM_PLUGIN_PATH names a platforms folder itself. QT_PLUGIN_PATH is a
    // colon-separated list of plugin roots, so each root gets "/platforms" appended and empty
    // entries are skipped.
    if (const std::string own = environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty())
        folders.push_back(own);
    if (const std::string paths = environment("QT_PLUGIN_PATH"); !paths.empty())
        for (const std::string& path : split(paths, ':'))
            if (!path.empty())
                folders.push_back(path + "/platforms");
    // The toolkit's built-in plugin folder is always searched, and searched last.
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
    return folders;
}

// A plugin names the platforms it provides in its metadata, which is read without
// loading the plugin's code.
bool pluginInstalled(const std::string& platform,
                     const BatchDisplayProbe::Environment& environment) {
    for (const std::string& folder : pluginFolders(environment)) {
        const QDir dir(QString::fromStdString(folder));
        for (const QString& file : dir.entryList({"*.so"}, QDir::Files)) {
            const QJsonArray keys = QPluginLoader(dir.filePath(file))
                                        .metaData()
                                        .value("MetaData")
                                        .toObject()
                                        .value("Keys")
                                        .toArray();
            // The platform name arrives already lowered from platforms(), so a key "XCB" matches
            // "xcb"; the first match in any folder ends the search.
            for (const auto& key : keys)
                if (lowerAscii(key.toString().toStdString()) == platform)
                    return true;
        }
    }
    return false;
}

// An X server takes the connection the toolkit would open: the X client library, which
// the toolkit's X platform loads anyway, connects with the user's credentials.
bool xServerAccepts(const std::string& display) {
    if (display.empty())
        return false;
    // RTLD_LOCAL keeps libxcb's symbols out of the global namespace. Without the library, X counts
    // as unreachable.
    void* library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    bool accepted = false;
    // If any of the three functions is missing, accepted stays false.
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        // A connection counts only when it exists and the library reports no error on it; it is
        // closed again either way.
        accepted = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    ::dlclose(library);
    return accepted;
}

bool waylandAnswers(const BatchDisplayProbe::Environment& environment) {
    const std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    // A relative name is resolved against XDG_RUNTIME_DIR: "wayland-0" with "/run/user/1000" gives
    // "/run/user/1000/wayland-0".
    const std::string path =
        name.front() == '/' ? name : environment("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    // sun_path must also hold the terminating zero, hence >=. The zero-initialised address
    // supplies that terminator after copy().
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    // SOCK_CLOEXEC keeps the descriptor from leaking into a program started meanwhile.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect shows that something listens on the socket; no protocol is exchanged
    // before it is closed.
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

bool platformCanStart(const std::string& platform,
                      const BatchDisplayProbe::Environment& environment) {
    if (!pluginInstalled(platform, environment))
        return false;
    if (platform == "xcb")
        return xServerAccepts(environment("DISPLAY"));
    if (startsWith(platform, "wayland"))
        return waylandAnswers(environment);
    // Platforms without a display, such as "offscreen", need only their plugin.
    return true;
}

} // namespace

// An unset variable and an empty one read the same.
std::string BatchDisplayProbe::processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The toolkit's own choice: the list the user set, otherwise X, or Wayland in a Wayland
// session other than GNOME's.
std::vector<std::string> BatchDisplayProbe::platforms(const Environment& environment) {
    std::vector<std::string> names;
    if (const std::string chosen = environment("QT_QPA_PLATFORM"); !chosen.empty()) {
        // Only the part of each ';' entry before its first ':' is kept: "Wayland:opt;xcb" gives
        // "wayland", "xcb". A list that yields no names returns empty, and windowsCanStart() then
        // answers false.
        for (const std::string& entry : split(chosen, ';'))
            if (const std::string name = lowerAscii(split(entry, ':').front()); !name.empty())
                names.push_back(name);
        return names;
    }
    // "gnome" is searched case-insensitively in either variable, so "ubuntu:GNOME" counts.
    const bool gnome =
        lowerAscii(environment("XDG_CURRENT_DESKTOP")).find("gnome") != std::string::npos ||
        lowerAscii(environment("XDG_SESSION_DESKTOP")).find("gnome") != std::string::npos;
    // Only a session type of exactly "wayland" outside GNOME picks Wayland; anything else, unset
    // included, picks X.
    names.push_back(environment("XDG_SESSION_TYPE") == "wayland" && !gnome ? "wayland" : "xcb");
    return names;
}

bool BatchDisplayProbe::windowsCanStart(const Environment& environment) {
    for (const std::string& platform : platforms(environment))
        if (platformCanStart(platform, environment))
            return true;
    return false;
}
