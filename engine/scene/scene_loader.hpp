#pragma once
// Scene loading by name, as the game calls it. Only names of the manifest's build list load (a name is never
// turned into a path); any other name logs an error and changes nothing.
//
// A load destroys every object that was not marked to survive (DontDestroyOnLoad; OnDisable and OnDestroy are
// sent), builds the new scene's objects (all of them get Awake before any gets Start), then sends
// OnLevelWasLoaded with the build index. LoadLevel carries this out at the end of the frame that asked (of
// several requests in one frame the last wins); LoadLevelAsync on a later frame. A scene file that cannot be read is logged and the current scene stays.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/coroutine.hpp"
#include "engine/scene/manifest.hpp"

namespace engine {

class SceneLoader {
public:
    // Makes the folder the current data folder and applies its manifest to the current world. Throws
    // DataError when the folder has no valid manifest.
    static const Manifest& Open(const std::filesystem::path& dataFolder);
    static const Manifest& manifest();

    static void LoadLevel(const std::string& name);
    static void LoadLevel(int buildIndex);
    // Null (error logged) for a name outside the build list.
    static std::shared_ptr<AsyncOperation> LoadLevelAsync(const std::string& name);

    // Build index and name of the loaded scene; -1 and "" before the first load.
    static int loadedLevel();
    static const std::string& loadedLevelName();
};

}  // namespace engine
