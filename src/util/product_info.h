#pragma once

// The program's name with its version, and its home page, as the window, the About page
// and the "Encoded by" tag frame show them.
namespace ProductInfo {
inline constexpr const char* Title = "Brevlin 1.8";
inline constexpr const char* HomePage = "https://github.com/brevlin/brevlin";
} // namespace ProductInfo
