#pragma once
// The data folder's manifest, the JSON file "mainData": the build list and the player settings.
//   {"format": 1,
//    "buildList": [{"name": "Menu", "file": "scenes/menu.json"}, ...],      the build index is the position
//    "playerSettings": {
//      "targetFrameRate": 60, "runInBackground": 0,
//      "tags": ["Hero"],                      added to the built-in tags
//      "layers": {"Hero": 8, "Wall": 9},      user layers, 8 to 31
//      "sortingLayers": ["Background", "Default", "Foreground"],   drawing order; "Default" goes first if left out
//      "ignoredLayerCollisions": [["Hero", "Decor"], ["Hero", 4]],   user layer names or layer numbers
//      "gravity": [0, -9.81],
//      "axes": [{"name": "Mouse ScrollWheel", "source": "ScrollWheel", "sensitivity": 0.1}]}}
// Every member but the build list may be left out. A folder without a readable, valid manifest is refused.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/physics/physics2d_settings.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

class World;

struct PlayerSettings {
    int targetFrameRate = -1;     // frames per second; -1 for the platform's default
    int runInBackground = 0;      // background behaviour; the shell pauses the engine in the background at 0 or 1
    std::vector<std::string> tags;                                   // added to the built-in tags
    std::vector<std::string> layers = std::vector<std::string>(32);  // user layers 8..31, "" when unnamed
    std::vector<std::string> sortingLayers = {"Default"};            // in drawing order
    Physics2DSettings physics;    // gravity and the layer collision matrix
    std::vector<InputAxis> axes;
};

struct BuildEntry {
    std::string name;  // the scene's name in LoadLevel
    std::string file;  // its scene file in the data folder
};

struct Manifest {
    static constexpr const char* kFile = "mainData";
    static constexpr int kFormat = 1;

    std::vector<BuildEntry> buildList;
    PlayerSettings settings;

    // Position of the scene in the build list, or -1.
    int BuildIndex(std::string_view name) const;

    // Throws DataError, naming the field, when the manifest is missing or malformed.
    static Manifest Read(const DataFolder& folder);
    // Adds the tags and layers to the world, hands the physics settings to its Physics2D and the axes to Input,
    // sets Application::targetFrameRate and runInBackground, then calls every settings hook.
    void Apply(World& world) const;

    // A subsystem built over the scene layer takes its part of the player settings through a hook it adds
    // once, from a static initialiser, as asset types register their loaders.
    using SettingsHook = void (*)(const PlayerSettings& settings);
    static bool AddSettingsHook(SettingsHook hook);
};

}  // namespace engine
