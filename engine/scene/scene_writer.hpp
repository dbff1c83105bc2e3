#pragma once
// Writes live object trees as a scene file that SceneReader loads back: objects numbered from 1 in tree order,
// transforms as local position, rotation (a quaternion) and scale, components with their serialised fields.
// References to objects of the written trees become {"ref": id}, to prefabs {"prefab": path}; a reference to
// anything else cannot be named in the file, so it is written as null with a warning. Assets are written as the
// data paths they were loaded from; one made in code is written as null, with a warning too.
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

nlohmann::json SaveObjects(const std::vector<GameObject*>& roots);
// Every root object of the scene with that id (World::activeScene, kPersistentScene), in creation order,
// but those flagged not to be saved (the prefab holder).
nlohmann::json SaveScene(const World& world, int scene);

}  // namespace engine
