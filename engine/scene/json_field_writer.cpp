/*
 * Turns visited fields into JSON. Values pass through Put, which adds them to the container on top
 * of the frame stack. Arrays and structs are built in a local container that is the top frame
 * while their contents are visited, then popped and put into the enclosing one. References are
 * left to the caller's RefWriter, and assets are written as their registry path.
 */
#include "engine/scene/json_field_writer.hpp"

#include "engine/core/debug.hpp"
#include "engine/scene/asset_registry.hpp"
#include "engine/scene/json_values.hpp"

namespace engine {

JsonFieldWriter::JsonFieldWriter(nlohmann::json& out, RefWriter refs, std::string owner)
    : refs_(std::move(refs)), owner_(std::move(owner)) {
    frames_.push_back({&out, ""});
}

void JsonFieldWriter::Put(const char* name, nlohmann::json value) {
    nlohmann::json& container = *frames_.back().container;
    // In an array the name is ignored and order alone counts; in an object a member already there
    // under that name is replaced.
    if (container.is_array())
        container.push_back(std::move(value));
    else
        container[name] = std::move(value);
}

std::string JsonFieldWriter::FieldPath(const char* name) const {
    const Frame& frame = frames_.back();
    // Elements carry no index. A field `delay` of a struct inside the array `targets` reads
    // "targets[].delay".
    return frame.container->is_array() ? frame.path : frame.path + name;
}

void JsonFieldWriter::Visit(const char* name, float& v) { Put(name, JsonNumber(v)); }
void JsonFieldWriter::Visit(const char* name, Vector2& v) { Put(name, ToJson(v)); }
void JsonFieldWriter::Visit(const char* name, Vector3& v) { Put(name, ToJson(v)); }
void JsonFieldWriter::Visit(const char* name, Vector4& v) { Put(name, ToJson(v)); }
void JsonFieldWriter::Visit(const char* name, Quaternion& v) { Put(name, ToJson(v)); }
void JsonFieldWriter::Visit(const char* name, Color& v) { Put(name, ToJson(v)); }

void JsonFieldWriter::VisitEnum(const char* name, int& value, std::span<const EnumName> names) {
    // When two names share a value, the first in the list is written; a value without a name is
    // written as its number.
    for (const EnumName& n : names)
        if (n.value == value) return Put(name, n.name);
    Put(name, value);
}

void JsonFieldWriter::VisitRef(const char* name, RefSlot slot) {
    Object* target = slot.get(slot.field);
    Put(name, target ? refs_(target, FieldPath(name)) : nlohmann::json(nullptr));
}

void JsonFieldWriter::VisitAsset(const char* name, AssetSlot slot) {
    std::shared_ptr<Object> asset = slot.get(slot.field);
    if (!asset) return Put(name, nullptr);
    if (const std::string* path = AssetRegistry::Instance().PathOf(asset.get())) return Put(name, *path);
    Debug::LogWarning((owner_.empty() ? "" : owner_ + ".") + FieldPath(name) + " holds " + asset->ToString() +
                      ", which was not loaded from a data file; saved as null");
    Put(name, nullptr);
}

void JsonFieldWriter::VisitArray(const char* name, ArraySlot slot) {
    // Made an array explicitly: a default json is null, which Put would not recognise as an array,
    // and an empty field would be saved as null instead of [].
    nlohmann::json items = nlohmann::json::array();
    frames_.push_back({&items, FieldPath(name) + "[]"});
    for (size_t i = 0, n = slot.size(slot.field); i < n; ++i) slot.visitElement(slot.field, i, *this, name);
    // Popped before Put, so that the finished array goes into the enclosing container and not into
    // itself.
    frames_.pop_back();
    Put(name, std::move(items));
}

void JsonFieldWriter::VisitStruct(const char* name, StructSlot slot) {
    nlohmann::json members = nlohmann::json::object();
    frames_.push_back({&members, FieldPath(name) + "."});
    slot.visit(slot.field, *this);
    frames_.pop_back();
    Put(name, std::move(members));
}

}  // namespace engine
