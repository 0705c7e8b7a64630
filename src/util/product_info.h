#pragma once

// The program's name with its version, and its home page, as the window, the About page,
// the "Encoded by" tag frame and "--version" show them.
namespace ProductInfo {
// "Brevlin".
extern const char* const Name;
// "<major>.<minor>", from the project's version in CMakeLists.txt.
extern const char* const Version;
// "Brevlin <major>.<minor>".
extern const char* const Title;
inline constexpr const char* HomePage = "https://github.com/brevlin/brevlin";
} // namespace ProductInfo
