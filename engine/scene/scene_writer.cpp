/*
 * Saves object trees as JSON in two passes: the first numbers every object under the given roots,
 * the second writes each object using those numbers. Numbering first lets a parent link or a
 * component field name an object that comes later in the list. SaveScene picks the roots of one
 * scene and hands them to SaveObjects, which makes a new Writer for each call, so ids have meaning
 * only within one result.
 */
#include "engine/scene/scene_writer.hpp"

#include <unordered_map>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/json_field_writer.hpp"
#include "engine/scene/json_values.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_reader.hpp"

namespace engine {
namespace {

class Writer {
public:
    nlohmann::json Save(const std::vector<GameObject*>& roots) {
        for (GameObject* root : roots) Number(*root);
        nlohmann::json objects = nlohmann::json::array();
        for (const GameObject* go : order_) objects.push_back(WriteObject(*go));
        return {{"format", kSceneFormat}, {"objects", std::move(objects)}};
    }

private:
    void Number(const GameObject& go) {
        // Ids are positions in order_ plus one, parents before children: a root whose first child
        // has one child of its own gets 1, then 2 and 3, and the root's second child gets 4.
        ids_[&go] = int(order_.size()) + 1;
        order_.push_back(&go);
        for (Transform* child : go.transform()->children()) Number(*child->gameObject());
    }

    nlohmann::json WriteObject(const GameObject& go) {
        const World& world = World::Current();
        nlohmann::json out = {{"id", ids_.at(&go)}, {"name", go.name}, {"tag", go.tag}};
        // A layer index that is out of range or has an empty name is written as the number itself,
        // so the value is kept.
        bool namedLayer = go.layer >= 0 && go.layer < int(world.layers.size()) && !world.layers[go.layer].empty();
        out["layer"] = namedLayer ? nlohmann::json(world.layers[go.layer]) : nlohmann::json(int(go.layer));
        out["active"] = go.activeSelf();
        // A root taken from under an object that is not being saved gets no "parent" entry, since
        // that object has no id here.
        if (Transform* parent = go.transform()->parent(); parent && ids_.count(parent->gameObject()))
            out["parent"] = ids_.at(parent->gameObject());
        const Transform& t = *go.transform();
        out["transform"] = {{"position", ToJson(t.localPosition())},
                            {"rotation", ToJson(t.localRotation())},
                            {"scale", ToJson(t.localScale())}};
        nlohmann::json components = nlohmann::json::array();
        for (auto& owned : go.components()) {
            Component* c = owned.get();
            // The type is compared exactly, so a class derived from Transform, such as
            // RectTransform, still gets a component entry of its own.
            if (!c->IsDestroyed() && typeid(*c) != typeid(Transform)) WriteComponent(*c, components);
        }
        out["components"] = std::move(components);
        return out;
    }

    void WriteComponent(Component& c, nlohmann::json& components) {
        const TypeInfo* type = Registry::Instance().Find(std::type_index(typeid(c)));
        if (!type) {
            Debug::LogWarning(c.ToString() + " is not a registered component type and is left out of the saved file");
            return;
        }
        nlohmann::json out = {{"type", type->name}};
        if (auto* behaviour = dynamic_cast<Behaviour*>(&c); behaviour && !behaviour->enabled()) out["enabled"] = false;
        if (type->fields) {
            JsonFieldWriter writer(
                out, [&](Object* target, const std::string& field) { return Reference(*target, c.ToString() + "." + field); },
                c.ToString());
            type->fields(c, writer);
        }
        components.push_back(std::move(out));
    }

    nlohmann::json Reference(Object& target, const std::string& field) {
        auto* component = dynamic_cast<Component*>(&target);
        const GameObject* owner = component ? component->gameObject() : dynamic_cast<const GameObject*>(&target);
        nlohmann::json ref;
        // Ids are tried before prefabs, so a link inside the saved trees stays a link between the
        // saved objects.
        if (auto id = ids_.find(owner); owner && id != ids_.end())
            ref = {{"ref", id->second}};
        else if (const Prefab* prefab = Prefab::Of(owner))
            ref = {{"prefab", prefab->path()}};
        else {
            Debug::LogWarning(field + " refers to " + target.ToString() +
                              ", which is outside the saved objects; saved as null");
            return nullptr;
        }
        if (component) ref["component"] = component->TypeName();
        return ref;
    }

    std::unordered_map<const GameObject*, int> ids_;
    std::vector<const GameObject*> order_;
};

}  // namespace

nlohmann::json SaveObjects(const std::vector<GameObject*>& roots) { return Writer().Save(roots); }

nlohmann::json SaveScene(const World& world, int scene) {
    std::vector<GameObject*> roots;
    // Flags are tested on roots alone: a flagged root takes its whole tree with it, while a
    // flagged child of an unflagged root is written.
    for (GameObject* go : world.AllObjects())
        if (!go->transform()->parent() && go->scene() == scene && !(go->hideFlags & DontSaveInBuild)) roots.push_back(go);
    return SaveObjects(roots);
}

}  // namespace engine
