#pragma once
// The data folder's manifest, the JSON file "mainData": the build list and the player settings.
//   {"format": 1,
//    "buildList": [{"name": "Menu", "file": "scenes/menu.json"}, ...],      the build index is the position
//    "playerSettings": {
//      "targetFrameRate": 60, "runInBackground": 0,
//      "tags": ["Hero"],                      added to the built-in tags
//      "layers": {"Hero": 8, "Wall": 9},      user layers, 8 to 31
//      "ignoredLayerCollisions": [["Hero", "Decor"], ["Hero", 4]],   user layer names or layer numbers
//      "gravity": [0, -9.81],
//      "axes": [{"name": "Mouse ScrollWheel", "source": "ScrollWheel", "sensitivity": 0.1}]}}
// Every member but the build list may be left out. A folder without a readable, valid manifest is refused.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector2.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

class World;

// What drives an input axis: two keys (-1, 0 or 1) or a pointer device's movement in the frame.
enum class AxisSource { Keys, MouseX, MouseY, ScrollWheel };

struct InputAxis {
    std::string name;             // as GetAxis asks for it: "Mouse ScrollWheel"
    AxisSource source = AxisSource::Keys;
    std::string positiveKey;      // Keys only
    std::string negativeKey;
    float sensitivity = 1;        // the device's movement (or the key value) is multiplied by it
    float dead = 0;               // magnitudes below it read as 0
    bool invert = false;
};

// Settings the engine's systems read: physics its gravity and which layers collide, input its axes.
struct PlayerSettings {
    int targetFrameRate = -1;     // frames per second; -1 for the platform's default
    int runInBackground = 0;      // background behaviour; the shell pauses the engine in the background at 0 or 1
    std::vector<std::string> tags;              // the tags added to the built-in ones
    std::vector<std::string> layers = std::vector<std::string>(32);  // names of user layers 8..31, "" when unnamed
    Vector2 gravity{0, -9.81f};   // metres per second squared
    std::vector<InputAxis> axes;

    // Whether objects on layers a and b collide (all pairs do unless the manifest says otherwise).
    bool LayersCollide(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    const InputAxis* FindAxis(std::string_view name) const;

    // The settings of the data folder the game runs from.
    static PlayerSettings& Current();

private:
    std::array<uint32_t, 32> collisionMasks_ = MakeAllColliding();
    static constexpr std::array<uint32_t, 32> MakeAllColliding() {
        std::array<uint32_t, 32> masks{};
        masks.fill(0xffffffffu);
        return masks;
    }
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
    // Adds the tags and layers to the world, sets Application::targetFrameRate and runInBackground and makes
    // these settings PlayerSettings::Current().
    void Apply(World& world) const;
};

}  // namespace engine
