#pragma once
// The desktop shell: starts the engine from the data folder, opens the window (or runs headless), feeds input,
// runs the player loop at the display's pace, and saves the preferences on pause and quit.
#include <filesystem>
#include <ostream>

#include "engine/host/options.hpp"

namespace engine::host {

// The process's exit status. Start-up failures print "engine intialization failed",
// "gfx device intialization failed" or "gfx intialization failed" to `err` and answer 1.
int RunHost(const Options& options, const std::filesystem::path& executableDir, std::ostream& err);

}  // namespace engine::host
