/*
 * Clones an object tree in three passes: the objects with their transforms, then the components,
 * then the components' fields. The passes share one map from original to copy, which the first two
 * fill and the last reads, so a field can refer to an object or component that comes later in the
 * tree. Parenting and placing the root come last, and the whole copy runs inside one world batch.
 * The Instantiate overloads differ only in the root, parent and pose they hand to Copy.
 */
#include "engine/scene/instantiate.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/add_component.hpp"
#include "engine/scene/field_copy.hpp"
#include "engine/scene/prefab.hpp"

namespace engine {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

struct FieldCopy {
    const TypeInfo* type;
    Component* from;
    Component* to;
};

// The copied objects in tree order, each made under the copy of its parent.
void CopyObjects(World& world, const GameObject& from, Transform* parent, ObjectMap& copies,
                 std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject* to = world.CreateGameObject(from.name);
    to->tag = from.tag;
    to->layer = from.layer;
    to->hideFlags = from.hideFlags;
    to->SetActive(from.activeSelf());
    Transform* t = to->transform();
    // Joined to its parent before the local values are set, so those count relative to the copied
    // parent just as they did to the original one.
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(from.transform()->localPosition());
    t->SetLocalRotation(from.transform()->localRotation());
    t->SetLocalScale(from.transform()->localScale());
    copies[&from] = to;
    pairs.emplace_back(&from, to);
    for (Transform* child : from.transform()->children()) CopyObjects(world, *child->gameObject(), t, copies, pairs);
}

// The copied components, in their order on each object; the field copies are left for when all exist.
void CopyComponents(const GameObject& from, GameObject& to, ObjectMap& copies, std::vector<FieldCopy>& fields) {
    std::vector<const Component*> claimed;
    for (auto& owned : from.components()) {
        Component* c = owned.get();
        // The Transform is skipped because the new object already has one, filled in by
        // CopyObjects; it enters the map after the loop.
        if (c->IsDestroyed() || typeid(*c) == typeid(Transform)) continue;
        const TypeInfo* type = Registry::Instance().Find(std::type_index(typeid(*c)));
        if (!type || !type->addTo) {
            Debug::LogError(c->ToString() + " is not a registered component type and is left out of the copy");
            continue;
        }
        Component* made = AddComponentOfType(to, *type, claimed);
        // The static_cast relies on the new component having c's exact runtime type, by which the
        // type was looked up.
        if (auto* behaviour = dynamic_cast<const Behaviour*>(c))
            static_cast<Behaviour*>(made)->SetEnabled(behaviour->enabled());
        copies[c] = made;
        fields.push_back({type, c, made});
    }
    copies[from.transform()] = to.transform();
}

GameObject* Copy(const GameObject* original, Transform* parent, std::optional<Pose> pose) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("The object to instantiate is null or destroyed");
        return nullptr;
    }
    World& world = World::Current();
    world.BeginBatch();
    ObjectMap copies;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    CopyObjects(world, *original, nullptr, copies, pairs);
    std::vector<FieldCopy> fields;
    for (auto& pair : pairs) World::Guard([&] { CopyComponents(*pair.first, *pair.second, copies, fields); });
    for (const FieldCopy& f : fields) World::Guard([&] { CopyFields(*f.type, *f.from, *f.to, copies); });
    // CopyObjects adds an object to the list before it goes into the children, so the first pair
    // is the root.
    GameObject* root = pairs.front().second;
    root->name += "(Clone)";
    Transform* t = root->transform();
    if (parent) t->SetParent(parent, false);
    // A given pose wins and is in world space. With only a parent, the local values set by
    // CopyObjects stand. With neither, the world pose is taken over: an original at local (1, 0,
    // 0) under an unrotated, unscaled parent at (5, 0, 0) gives a root at (6, 0, 0), not (1, 0,
    // 0).
    if (pose) {
        t->SetPosition(pose->position);
        t->SetRotation(pose->rotation);
    } else if (!parent) {
        t->SetPosition(original->transform()->position());
        t->SetRotation(original->transform()->rotation());
    }
    world.EndBatch();
    return root;
}

}  // namespace

GameObject* Instantiate(const GameObject* original) { return Copy(original, nullptr, std::nullopt); }

GameObject* Instantiate(const GameObject* original, Transform* parent) { return Copy(original, parent, std::nullopt); }

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Copy(original, parent, Pose{position, rotation});
}

GameObject* Instantiate(const Prefab& prefab) { return Copy(prefab.root(), nullptr, std::nullopt); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Copy(prefab.root(), parent, std::nullopt); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Copy(prefab.root(), parent, Pose{position, rotation});
}

}  // namespace engine
