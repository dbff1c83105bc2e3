#pragma once
// The folder that holds this user's files: preferences, social records, analytics log, cloud folder.
#include <filesystem>

namespace engine {

struct UserFolder {
    // The folder given to Set, else $XDG_DATA_HOME/ambrix, else $HOME/.local/share/ambrix.
    // Created when asked for; a folder that cannot be created is logged and still returned.
    static std::filesystem::path Path();
    // The shell's command line and tests choose the folder here; an empty path goes back to the default.
    static void Set(std::filesystem::path folder);
};

}  // namespace engine
