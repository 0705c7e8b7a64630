/*
 * Records a run's names by their folder-resolved identity. Inputs are claimed first; each output
 * then keeps its name or takes the first free numbered form, which is claimed in turn.
 */
#include "engine/run_names.h"

#include "util/path_text.h"
#include "util/same_file.h"

void RunNames::claimInput(const std::string& input) {
    m_claimed.insert(identity(input));
}

std::string RunNames::claimOutput(const std::string& output,
                                  const std::function<bool(const std::string&)>& taken) {
    std::string name = output;
    // Each try is numbered from the original output, not from the last try: x.mp3, then x (2).mp3,
    // then x (3).mp3.
    for (int number = 2; m_claimed.count(identity(name)) != 0 || (taken && taken(name)); ++number)
        name = numbered(output, number);
    m_claimed.insert(identity(name));
    return name;
}

std::string RunNames::numbered(const std::string& path, int number) {
    const std::string name = nameOf(path);
    const auto dot = name.rfind('.');
    // With no dot, or only a leading one, the number goes at the end: "Intro" gives "Intro (2)".
    const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
    const std::string renamed =
        name.substr(0, stem) + " (" + std::to_string(number) + ")" + name.substr(stem);
    return path.size() == name.size() ? renamed
                                      : path.substr(0, path.size() - name.size()) + renamed;
}

std::string RunNames::identity(const std::string& path) {
    const std::string resolved = WithFolderResolved(path);
    return resolved.empty() ? path : resolved;
}
