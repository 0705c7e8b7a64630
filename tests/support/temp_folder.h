#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes out of scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of a name inside the folder.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    static std::string read(const std::string& path);
    // The names in a folder (hidden ones and folders too), sorted.
    static std::vector<std::string> names(const std::string& folder);

private:
    std::string m_path;
};
