#pragma once

#include <functional>
#include <set>
#include <string>

// The names the files of one run go by. An output may take no name that an input of the
// run or an earlier output of the run has: converting x.mp3 and x.wav together, or two
// tracks called "Intro" into one folder, would otherwise write one file over another and,
// with the inputs deleted, lose a track. Such an output is numbered instead, as file
// managers number a copy: "Intro (2).mp3". Names are compared with their folders resolved
// (links, "..").
class RunNames {
public:
    void claimInput(const std::string& input);
    // output, or the first numbered form of it that is still free (and, with taken, that
    // taken does not report); claimed either way.
    std::string claimOutput(const std::string& output,
                            const std::function<bool(const std::string&)>& taken = {});
    // "dir/Intro.mp3" with number 2 gives "dir/Intro (2).mp3".
    static std::string numbered(const std::string& path, int number);

private:
    static std::string identity(const std::string& path);
    std::set<std::string> m_claimed;
};
