/*
 * Fills fields from parsed JSON as a field walk visits them. Each visit asks Find for its value,
 * converts it and either stores it or reports it under the path PathOf builds. A stack of levels
 * follows nested structs and remembers which members were claimed, so the rest can be warned
 * about. Array elements bypass the lookup by name: VisitArray sets the element aside and the next
 * Find hands it out. References end up in a list for the caller to resolve after the walk.
 */
#include "engine/scene/json_field_reader.hpp"

#include <algorithm>
#include <limits>

#include "engine/scene/asset_registry.hpp"
#include "engine/scene/json_values.hpp"

namespace engine {
namespace {

template <class T>
std::optional<T> Plain(const nlohmann::json& j) {
    // The JSON type must match: 2.0 is no int and 1 is no bool. An int must also fit, so
    // 3000000000 is refused rather than wrapped.
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (j.is_number_integer() && j >= std::numeric_limits<int>::min() && j <= std::numeric_limits<int>::max())
            return j.get<int>();
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
    }
    return std::nullopt;
}

// A value as it reads in the file, cut short for the log.
std::string Shown(const nlohmann::json& j) {
    std::string text = j.dump();
    // A text of 61 characters becomes its first 57 and three dots, 60 in all.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string NameList(std::span<const EnumName> names) {
    std::string list;
    for (const EnumName& n : names) list += (list.empty() ? "" : ", ") + std::string(n.name);
    return list;
}

}  // namespace

// The reader keeps pointers into `fields` and a reference to `folder`, so both must outlive it,
// and `fields` must not change during the walk. Reserved members count as claimed from the start,
// which keeps them out of the warnings.
JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, Report error, Report warning,
                                 std::span<const std::string_view> reserved, const DataFolder& folder)
    : error_(std::move(error)), warning_(std::move(warning)), folder_(folder) {
    levels_.push_back({&fields, "", {}});
    levels_.back().claimed.reserve(fields.size());
    for (std::string_view name : reserved)
        if (auto it = fields.find(name); it != fields.end()) levels_.back().claimed.push_back(&*it);
}

const nlohmann::json* JsonFieldReader::Find(const char* name) {
    foundElement_ = element_ != nullptr;
    // An element is handed out once. When it is a struct, VisitStruct takes it here; the struct's
    // own fields then find element_ null and are looked up by name in the new level.
    if (element_) return std::exchange(element_, nullptr);
    Level& level = levels_.back();
    auto it = level.object->find(name);
    if (it == level.object->end()) return nullptr;
    level.claimed.push_back(&*it);
    return &*it;
}

// Tells about the last Find only, so a caller must ask before it visits anything nested.
std::string JsonFieldReader::PathOf(const char* name) const {
    return foundElement_ ? elementPath_ : levels_.back().path + name;
}

template <class T, class Parse>
void JsonFieldReader::Read(const char* name, T& v, const char* expected, Parse parse) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    // Tests whether there is a result, not the result itself, so a parsed false or 0 is still
    // stored.
    if (auto parsed = parse(*j))
        v = *parsed;
    else
        error_(PathOf(name), std::string("expected ") + expected + ", found " + Shown(*j));
}

void JsonFieldReader::Visit(const char* name, bool& v) { Read(name, v, "true or false", Plain<bool>); }
void JsonFieldReader::Visit(const char* name, int& v) { Read(name, v, "a whole number", Plain<int>); }
void JsonFieldReader::Visit(const char* name, float& v) { Read(name, v, "a number within float range", Plain<float>); }
void JsonFieldReader::Visit(const char* name, std::string& v) { Read(name, v, "a text", Plain<std::string>); }
void JsonFieldReader::Visit(const char* name, Vector2& v) { Read(name, v, "[x, y]", ReadVector2); }
void JsonFieldReader::Visit(const char* name, Vector3& v) { Read(name, v, "[x, y] or [x, y, z]", ReadVector3); }
void JsonFieldReader::Visit(const char* name, Vector4& v) { Read(name, v, "[x, y, z, w]", ReadVector4); }
void JsonFieldReader::Visit(const char* name, Quaternion& v) {
    Read(name, v, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", ReadRotation);
}
void JsonFieldReader::Visit(const char* name, Color& v) { Read(name, v, "a colour [r, g, b] or [r, g, b, a]", ReadColor); }

void JsonFieldReader::VisitEnum(const char* name, int& value, std::span<const EnumName> names) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    // Only an exact name is accepted; a number is refused even when it is the value of one of the
    // names.
    if (j->is_string())
        for (const EnumName& n : names)
            if (*j == n.name) {
                value = n.value;
                return;
            }
    error_(PathOf(name), "expected one of " + NameList(names) + ", found " + Shown(*j));
}

void JsonFieldReader::VisitRef(const char* name, RefSlot slot) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        slot.set(slot.field, nullptr);
        return;
    }
    // The key is tested with contains first because operator[] on a const json requires it to
    // exist. Only the shape is checked here; whether the id or path leads anywhere is left to
    // whoever resolves refs().
    bool shaped = j->is_object() && ((j->contains("ref") && (*j)["ref"].is_number_integer()) ||
                                     (j->contains("prefab") && (*j)["prefab"].is_string()));
    if (!shaped) {
        error_(PathOf(name), R"(expected a reference {"ref": id}, {"ref": id, "component": "Type"}, {"prefab": "path"} or null, found )" +
                         Shown(*j));
        return;
    }
    refs_.push_back({slot, *j, PathOf(name)});
}

void JsonFieldReader::VisitAsset(const char* name, AssetSlot slot) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (j->is_null() || *j == "") {
        slot.set(slot.field, nullptr);
        return;
    }
    AssetRegistry& assets = AssetRegistry::Instance();
    const std::string* type = assets.NameOf(slot.type);
    if (!type) return error_(PathOf(name), "assets of this field's type cannot be named in files");
    if (!j->is_string()) return error_(PathOf(name), "expected the data path of a " + *type + " file, or null, found " + Shown(*j));
    try {
        slot.set(slot.field, assets.Load(slot.type, folder_, j->get<std::string>()));
    } catch (const DataError& e) {
        error_(PathOf(name), *type + " not loaded: " + e.what());
    }
}

void JsonFieldReader::VisitArray(const char* name, ArraySlot slot) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    std::string path = PathOf(name);
    if (!j->is_array()) {
        error_(path, "expected an array, found " + Shown(*j));
        return;
    }
    // Full length first, so a refused element still holds its place and the ones after it keep
    // their index.
    slot.resize(slot.field, j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        element_ = &(*j)[i];
        // Built from the local `path`, since a nested array overwrites elementPath_: the first
        // element of row 1 in `grid` is reported as grid[1][0].
        elementPath_ = path + "[" + std::to_string(i) + "]";
        slot.visitElement(slot.field, i, *this, name);
        // An element visit that never calls Find would leave the element behind, and the next
        // field would take it for its own value.
        element_ = nullptr;
    }
}

void JsonFieldReader::VisitStruct(const char* name, StructSlot slot) {
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_object()) {
        error_(PathOf(name), "expected an object, found " + Shown(*j));
        return;
    }
    levels_.push_back({j, PathOf(name) + ".", {}});
    levels_.back().claimed.reserve(j->size());
    slot.visit(slot.field, *this);
    // Done now because the claims go away with the level; ReportUnknownMembers covers only the top
    // one.
    WarnUnclaimed(levels_.back());
    levels_.pop_back();
}

void JsonFieldReader::ReportUnknownMembers() { WarnUnclaimed(levels_.front()); }

void JsonFieldReader::WarnUnclaimed(const Level& level) {
    // Members are matched by address: Find stored the address of each value it looked up in this
    // object.
    for (auto& [key, value] : level.object->items())
        if (std::find(level.claimed.begin(), level.claimed.end(), &value) == level.claimed.end())
            warning_(level.path + key, "no such field; ignored");
}

}  // namespace engine
