#pragma once

#include <string>

// The rules for the parts of a path, with "/" as the separator.

// The path with the extension of its last part (from its last ".") replaced, or the
// extension appended when that part has none. A "." in a folder name is no extension.
std::string withExtension(const std::string& path, const std::string& extension);
// The folder part of a path: everything before its last "/", with a trailing "/." dropped.
// A file in the root folder ("/x.wav") and a bare name ("x.wav") have an empty folder
// part, so folder + "/" + name gives the full path back for the former.
std::string folderOf(const std::string& path);
// The last part of a path, after its last "/".
std::string nameOf(const std::string& path);
// The path of name in the folder that holds path ("a/b.ini", ".x" gives "a/.x"; a bare
// name gives name itself, in the current folder).
std::string siblingPath(const std::string& path, const std::string& name);
