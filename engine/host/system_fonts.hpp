#pragma once
// The system's fonts the shell draws with where the game names none (the fonts-dejavu-core package).
namespace engine::host {

inline constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kSystemBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace engine::host
