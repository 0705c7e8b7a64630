#pragma once

#include <string>

// A folder typed by the user, read as a shell reads it: "~" is the home folder, "~/Music"
// a folder below it and "~name" the home folder of the user name. Nothing else of the
// shell's syntax applies; "$HOME" or "*" are names like any other.
class HomePath {
public:
    // The folder text with a leading "~" or "~name" replaced (a "~name" of no known user
    // stays as typed), and a relative result taken against home, so the text names one
    // folder wherever the program was started. Surrounding blanks go; an empty text stays
    // empty (it means no folder) and an absolute path stays as it is.
    static std::string expand(const std::string& text, const std::string& home);
    // The same against the user's home folder ($HOME).
    static std::string expand(const std::string& text);

private:
    // The home folder of the user name, or "" for no such user.
    static std::string homeOf(const std::string& user);
};
