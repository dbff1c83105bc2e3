/*
 * Turns a parsed scene or prefab document into live objects, logging problems and carrying on with
 * the rest. Make first creates every object and records its id, then sets parents, then adds
 * components, so a parent may stand later in the file than its child. References found in
 * component fields wait in links_ until Link resolves them against byId_ or through Prefab::Load.
 * The entries point into the document, which must therefore outlive Link, and a reader serves one
 * document because its entries and ids are never cleared.
 */
#include "engine/scene/scene_reader.hpp"

#include <algorithm>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/add_component.hpp"
#include "engine/scene/json_values.hpp"
#include "engine/scene/prefab.hpp"

namespace engine {
namespace {

// Each value is both a position in kObjectMembers and a slot in Entry::members, so the two lists
// and the array size of 8 must change together. For example "layer" stands fourth, which is slot
// 3, kLayer.
enum ObjectMember { kId, kName, kTag, kLayer, kActive, kParent, kTransform, kComponents };
constexpr std::string_view kObjectMembers[] = {"id", "name", "tag", "layer", "active", "parent", "transform", "components"};
constexpr std::string_view kComponentMembers[] = {"type", "enabled"};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string TypeNameOf(const RefSlot& slot) {
    if (slot.isGameObject) return "GameObject";
    const TypeInfo* info = Registry::Instance().Find(slot.type);
    return info ? info->name : "the field's type";
}

}  // namespace

// An empty where drops the middle part of the message. With one, a bad switch reads:
// scenes/menu.json: object "Door" (id 3): Door.enabled: expected true or false.
void SceneReader::Error(const std::string& where, const std::string& problem) const {
    Debug::LogError(file_ + ": " + (where.empty() ? "" : where + ": ") + problem);
}

void SceneReader::Warning(const std::string& where, const std::string& problem) const {
    Debug::LogWarning(file_ + ": " + (where.empty() ? "" : where + ": ") + problem);
}

std::vector<GameObject*> SceneReader::Build(const nlohmann::json& document, Transform* parent) {
    World& world = World::Current();
    world.BeginBatch();
    std::vector<GameObject*> roots;
    World::Guard([&] {
        roots = Make(document, parent);
        Link();
    });
    world.EndBatch();
    return roots;
}

std::vector<GameObject*> SceneReader::Make(const nlohmann::json& document, Transform* parent) {
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        Error("objects", "missing (an array of objects)");
        return {};
    }
    // Elements that are not objects get no entry, so an index into entries_ can differ from the
    // position in the file: if objects[1] is a number, objects[2] becomes entry 1.
    for (size_t i = 0; i < objects->size(); ++i)
        if (!(*objects)[i].is_object())
            Error("objects[" + std::to_string(i) + "]", "expected an object");
        else
            entries_.push_back(MakeObject((*objects)[i]));
    std::vector<GameObject*> roots;
    // Parents are set only after the loop above has filled byId_. The roots include objects whose
    // parent could not be used, and those placed under the caller's parent.
    for (auto& entry : entries_)
        if (!SetParent(entry, parent)) roots.push_back(entry.object);
    for (size_t i = 0; i < entries_.size(); ++i) MakeComponents(i);
    return roots;
}

// A name that is missing or not a text shows as GameObject, the name MakeObject gives such an
// object. The id is dumped as written, so a malformed one can still be recognised in the log.
std::string SceneReader::Label(const Entry& entry) {
    const nlohmann::json* name = entry.members[kName];
    std::string label = "object " + Quoted(name && name->is_string() ? name->get<std::string>() : "GameObject");
    if (const nlohmann::json* id = entry.members[kId]) label += " (id " + id->dump() + ")";
    return label;
}

SceneReader::Entry SceneReader::MakeObject(const nlohmann::json& data) {
    World& world = World::Current();
    Entry entry{&data, nullptr, {}};
    bool strangers = false;
    for (auto& [key, value] : data.items()) {
        auto known = std::ranges::find(kObjectMembers, key);
        if (known == std::end(kObjectMembers)) strangers = true;
        else entry.members[size_t(known - std::begin(kObjectMembers))] = &value;
    }
    const nlohmann::json* name = entry.members[kName];
    entry.object = world.CreateGameObject(name && name->is_string() ? name->get_ref<const std::string&>() : "GameObject");
    GameObject* go = entry.object;
    // A bad or repeated id costs the object only its place in byId_; the object itself is still
    // built. With two objects of id 3, emplace refuses the second and {"ref": 3} reaches the
    // first.
    if (const nlohmann::json* it = entry.members[kId]) {
        if (!it->is_number_integer())
            Error(Label(entry) + ": id", "expected a whole number");
        else if (!byId_.emplace(it->get<int>(), go).second)
            Error(Label(entry) + ": id", "used by an earlier object of the file; references to it reach the earlier one");
    }
    if (name && !name->is_string()) Error(Label(entry) + ": name", "expected a text");
    if (const nlohmann::json* it = entry.members[kTag]) {
        if (it->is_string() && std::count(world.tags.begin(), world.tags.end(), it->get_ref<const std::string&>()))
            go->tag = it->get<std::string>();
        else
            Error(Label(entry) + ": tag", it->dump() + " is not a tag of the player settings");
    }
    if (const nlohmann::json* it = entry.members[kLayer]) {
        // The empty text is kept out of the search because "" marks a layer without a name. A
        // found name's position is the layer number, so "Wall" in place 9 gives 9.
        auto named = it->is_string() && !it->get_ref<const std::string&>().empty()
                         ? std::find(world.layers.begin(), world.layers.end(), it->get_ref<const std::string&>())
                         : world.layers.end();
        // The range is tested on the JSON number before it is narrowed to int; otherwise
        // 4294967297 could wrap to 1 and pass as a layer.
        if (it->is_number_integer() && *it >= 0 && *it < int(world.layers.size()))
            go->layer = it->get<int>();
        else if (named != world.layers.end())
            go->layer = int(named - world.layers.begin());
        else
            Error(Label(entry) + ": layer", it->dump() + " is not a layer of the player settings (a name or 0 to 31)");
    }
    if (const nlohmann::json* it = entry.members[kActive]) {
        if (it->is_boolean())
            go->SetActive(it->get<bool>());
        else
            Error(Label(entry) + ": active", "expected true or false");
    }
    if (const nlohmann::json* it = entry.members[kTransform]) ReadTransform(entry, *it);
    // Unknown members are reported in a second pass because Label needs the name and id, which the
    // first loop may not have reached yet. The flag spares ordinary objects that pass.
    if (strangers)
        for (auto& [key, value] : data.items())
            if (std::ranges::find(kObjectMembers, key) == std::end(kObjectMembers))
                Warning(Label(entry) + ": " + key, "not a member of an object; ignored");
    return entry;
}

void SceneReader::ReadTransform(const Entry& entry, const nlohmann::json& transform) const {
    if (!transform.is_object()) {
        Error(Label(entry) + ": transform", "expected an object");
        return;
    }
    Transform* t = entry.object->transform();
    // Each member stands alone: a malformed position is logged while rotation and scale still
    // apply, and a member left out keeps the new transform's value.
    for (auto& [key, value] : transform.items()) {
        const std::string& member = key;  // not every compiler lets a lambda capture a structured binding
        // A lambda, so the label text is put together only when there is a message to log.
        auto where = [&] { return Label(entry) + ": transform." + member; };
        if (key == "position") {
            if (auto v = ReadVector3(value)) t->SetLocalPosition(*v);
            else Error(where(), "expected [x, y] or [x, y, z]");
        } else if (key == "rotation") {
            if (auto q = ReadRotation(value)) t->SetLocalRotation(*q);
            else Error(where(), "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        } else if (key == "scale") {
            // A flat [x, y] scale leaves the depth alone: a zero there would flatten the children's depths
            // and make the transform's matrix impossible to invert.
            if (auto v = ReadVector3(value)) t->SetLocalScale(value.size() == 2 ? Vector3(v->x, v->y, 1) : *v);
            else Error(where(), "expected [x, y] or [x, y, z]");
        } else {
            Warning(where(), "not a member of a transform; ignored");
        }
    }
}

// Returns true only when the object went under another object of the file; false makes it a root
// for Make, even when it hangs under the caller's parent. Links are made in file order, and that
// decides how a cycle breaks: if 1 names 2 and 2 names 1, object 1 goes under 2 first, then 2 is
// refused because 1 is already its child, and 2 stays a root.
bool SceneReader::SetParent(const Entry& entry, Transform* parent) {
    const nlohmann::json* it = entry.members[kParent];
    if (it && !it->is_null()) {
        // An id that is not a whole number is treated like one that is not found, so both give the
        // same message.
        auto found = it->is_number_integer() ? byId_.find(it->get<int>()) : byId_.end();
        Transform* wanted = found == byId_.end() ? nullptr : found->second->transform();
        if (!wanted)
            Error(Label(entry) + ": parent", "no object of this file has the id " + it->dump() + "; made a root object");
        else if (wanted == entry.object->transform() || wanted->IsChildOf(entry.object->transform()))
            Error(Label(entry) + ": parent", "the object would be its own ancestor; made a root object");
        else {
            entry.object->transform()->SetParent(wanted, false);
            return true;
        }
    }
    // Reached without a parent member, with a null one, and after either error above, so a
    // prefab's faulty objects also land under the inactive holder.
    if (parent) entry.object->transform()->SetParent(parent, false);
    return false;
}

void SceneReader::MakeComponents(size_t entry) {
    const nlohmann::json* it = entries_[entry].members[kComponents];
    if (!it) return;
    if (!it->is_array()) {
        Error(Label(entries_[entry]) + ": components", "expected an array");
        return;
    }
    // One list serves all components of the object and is passed by reference from call to call;
    // the next object starts with an empty one.
    std::vector<const Component*> claimed;
    for (size_t i = 0; i < it->size(); ++i) MakeComponent(entry, (*it)[i], i, claimed);
}

void SceneReader::MakeComponent(size_t entryIndex, const nlohmann::json& data, size_t index,
                                std::vector<const Component*>& claimed) {
    const Entry& entry = entries_[entryIndex];
    // find runs only on an object; for other data the end iterator stands in, and the test below
    // stops before it is dereferenced.
    auto typeIt = data.is_object() ? data.find("type") : data.end();
    if (!data.is_object() || typeIt == data.end() || !typeIt->is_string()) {
        Error(Label(entry) + ": components[" + std::to_string(index) + "]", R"(expected {"type": "ComponentType", ...})");
        return;
    }
    const std::string& type = typeIt->get_ref<const std::string&>();
    const TypeInfo* info = Registry::Instance().Find(type);
    // A type can be registered and still have no addTo; the message tells that case from an
    // unknown name.
    if (!info || !info->addTo) {
        Error(Label(entry), "component type " + Quoted(type) + (info ? " cannot be made from data" : " is unknown") + "; left out");
        return;
    }
    auto label = [&] { return Label(entry) + ": " + type; };
    auto error = [&](const std::string& field, const std::string& problem) { Error(label() + "." + field, problem); };
    auto warning = [&](const std::string& field, const std::string& problem) { Warning(label() + "." + field, problem); };
    // An exception ends only this component, and the object's remaining ones are still made. If it
    // comes after AddComponentOfType, the component stays on the object, but its references never
    // reach links_.
    try {
        Component* c = AddComponentOfType(*entry.object, *info, claimed);
        if (auto enabled = data.find("enabled"); enabled != data.end()) {
            auto* behaviour = dynamic_cast<Behaviour*>(c);
            if (!enabled->is_boolean())
                error("enabled", "expected true or false");
            else if (!behaviour)
                warning("enabled", type + " cannot be switched off; ignored");
            else
                behaviour->SetEnabled(enabled->get<bool>());
        }
        // The type's fields function runs before ReportUnknownMembers, since it is what asks the
        // reader for the type's own members. "type" and "enabled" are passed in as known because
        // they are handled here.
        JsonFieldReader reader(data, error, warning, kComponentMembers, folder_);
        if (info->fields) info->fields(*c, reader);
        reader.ReportUnknownMembers();
        // The references are moved out because the reader dies with this block, while links_ must
        // last until Link.
        for (auto& ref : reader.refs()) links_.push_back({std::move(ref), entryIndex, &info->name});
    } catch (const std::exception& e) {
        Error(label(), std::string("could not be made: ") + e.what());
    }
}

// Needs a finished Make, as a reference may point to an object later in the file. A prefab loaded
// on the way uses a SceneReader of its own, so links_ does not change during the loop.
void SceneReader::Link() {
    for (const PendingLink& link : links_) Resolve(link);
    links_.clear();
}

// Expects a value with a whole-number "ref" or a text "prefab". slot.set both tests and assigns:
// it returns false when the target does not fit the field, and that result drives the search
// below.
void SceneReader::Resolve(const PendingLink& link) const {
    const nlohmann::json& value = link.ref.value;
    const RefSlot& slot = link.ref.slot;
    auto fail = [&](const std::string& problem) {
        Error(Label(entries_[link.entry]) + ": " + *link.type + "." + link.ref.field, problem);
    };
    GameObject* owner = nullptr;
    if (value.contains("ref")) {
        auto found = byId_.find(value["ref"].get<int>());
        if (found == byId_.end()) return fail("refers to id " + value["ref"].dump() + ", which no object of this file has");
        owner = found->second;
    } else {
        Prefab* prefab = Prefab::Load(folder_, value["prefab"].get<std::string>());
        if (!prefab) return fail("refers to the prefab " + value["prefab"].dump() + ", which could not be loaded");
        owner = prefab->root();
    }
    // A named component must match the type name exactly. The first live match decides: if the
    // slot refuses it, the error is logged and no further component is tried.
    if (auto component = value.find("component"); component != value.end()) {
        if (!component->is_string()) return fail("the component of a reference is named by its type, a text");
        for (auto& c : owner->components())
            if (!c->IsDestroyed() && c->TypeName() == component->get_ref<const std::string&>()) {
                if (!slot.set(slot.field, c.get()))
                    fail("refers to a " + component->get<std::string>() + ", which is not a " + TypeNameOf(slot));
                return;
            }
        return fail("refers to a " + component->get<std::string>() + " on " + Quoted(owner->name) + ", which has none");
    }
    // Without a component name the object itself is offered first, then its live components in
    // order, and the first one accepted wins. So {"ref": 5} in a Rigidbody2D field is refused for
    // the object and ends at its first Rigidbody2D.
    if (slot.set(slot.field, owner)) return;
    for (auto& c : owner->components())
        if (!c->IsDestroyed() && slot.set(slot.field, c.get())) return;
    fail("refers to " + Quoted(owner->name) + ", which has no " + TypeNameOf(slot));
}

}  // namespace engine
