#pragma once
// Builds live objects from a scene or prefab file. The file is {"format": 1, "objects": [...]}; each object is
//   {"id": 3, "name": "Door", "tag": "Untagged", "layer": "Default" or 0, "active": true, "parent": 1,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] or [x, y, z, w], "scale": [x, y, z]},
//    "components": [{"type": "Door", "enabled": true, "enterDelay": 3, "target": {"ref": 5}}]}
// and a component's other members are its fields (see JsonFieldReader). A reference names an object of the same
// file by id, {"ref": 5} or {"ref": 5, "component": "Rigidbody2D"}, or a prefab file, {"prefab": "prefabs/x.json"}.
// An asset field (a sprite, material, font, texture, sound, animator controller) holds the data path of its file,
// "sprite": "sprites/hero.png", or null; every field naming one file holds one asset (see AssetRegistry).
//
// Two phases inside one batch of the world: every object and component is made and its plain fields set, then
// references are resolved; closing the batch wakes them all (Awake, OnEnable) in file order, so links are set
// before any Awake and every Awake runs before any Start. Each problem is logged with the file, the object and
// the field, and the rest still loads.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/data_folder.hpp"
#include "engine/scene/json_field_reader.hpp"

namespace engine {

class Component;
class GameObject;
class Transform;

// The newest layout of scene and prefab files this build reads.
inline constexpr int kSceneFormat = 1;

class SceneReader {
public:
    // `file` is the data path of the document, named in every message.
    SceneReader(const DataFolder& folder, std::string file) : folder_(folder), file_(std::move(file)) {}

    // Make and Link inside one batch. Returns the root objects in file order; with a parent they are made its
    // children.
    std::vector<GameObject*> Build(const nlohmann::json& document, Transform* parent = nullptr);

    // The first phase: every object and component, with its plain fields.
    std::vector<GameObject*> Make(const nlohmann::json& document, Transform* parent = nullptr);
    // The second phase: the references.
    void Link();

private:
    // An object of the file, its members found in one pass: id, name, tag, layer, active, parent, transform,
    // components, each null when the file leaves it out.
    struct Entry {
        const nlohmann::json* data;
        GameObject* object;
        std::array<const nlohmann::json*, 8> members;
    };
    struct PendingLink {
        JsonFieldReader::PendingRef ref;
        size_t entry;             // of the object whose component holds the reference
        const std::string* type;  // that component's type name, kept by the registry
    };

    void Error(const std::string& where, const std::string& problem) const;
    void Warning(const std::string& where, const std::string& problem) const;
    // Where a problem is, for its message: object "Door" (id 3), made only when there is one to tell.
    static std::string Label(const Entry& entry);
    Entry MakeObject(const nlohmann::json& data);
    void ReadTransform(const Entry& entry, const nlohmann::json& transform) const;
    bool SetParent(const Entry& entry, Transform* parent);
    void MakeComponents(size_t entry);
    void MakeComponent(size_t entry, const nlohmann::json& data, size_t index, std::vector<const Component*>& claimed);
    void Resolve(const PendingLink& link) const;

    const DataFolder& folder_;
    std::string file_;
    std::vector<Entry> entries_;
    std::unordered_map<int, GameObject*> byId_;
    std::vector<PendingLink> links_;
};

}  // namespace engine
