#pragma once
// A prefab: an object tree kept in its own file (the scene file layout with one root object), loaded once per
// world and cached by path. Its objects live dormant under an inactive holder object that survives scene loads:
// they never wake, searches never find them, and they are the original that Instantiate copies. A reference
// field names a prefab with {"prefab": "prefabs/bullet.json"}.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

class GameObject;

class Prefab {
public:
    // The prefab at that data path of the current data folder, loaded on first use. Null, with the reason
    // logged, when the file cannot be loaded or does not hold exactly one root object.
    static Prefab* Load(const std::string& path);
    static Prefab* Load(const DataFolder& folder, const std::string& path);
    // The prefab whose root object this is, or null for any other object.
    static const Prefab* Of(const GameObject* root);

    const std::string& path() const { return path_; }
    GameObject* root() const { return root_.Get(); }

private:
    std::string path_;
    Ref<GameObject> root_;
};

}  // namespace engine
