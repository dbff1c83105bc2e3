#pragma once
// Sets a component's fields from the JSON object that holds them in a scene or prefab file. A field missing from
// the file keeps its default; a value of the wrong type is reported and the field keeps its default; members
// that name no field are reported as warnings. References are collected, not set: they can only be resolved
// once every object of the file exists. Assets are loaded at once, from the data folder given: an asset field holds
// the data path of the asset's file ("sprites/hero.png"), or null (or "") for none.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

class JsonFieldReader final : public FieldVisitor {
public:
    // A reference field and its value in the file ({"ref": id} and the like), with the field's path.
    struct PendingRef {
        RefSlot slot;
        nlohmann::json value;
        std::string field;
    };
    // Receives the path of the field ("speeds[2]", "settings.delay") and what is wrong with it.
    using Report = std::function<void(const std::string& field, const std::string& problem)>;

    // `reserved` are members of `fields` that are not fields (the component's "type"); assets are read from `folder`.
    JsonFieldReader(const nlohmann::json& fields, Report error, Report warning,
                    std::span<const std::string_view> reserved = {}, const DataFolder& folder = DataFolder::Current());

    // Warns about the members no field claimed; call after the walk.
    void ReportUnknownMembers();
    std::vector<PendingRef>& refs() { return refs_; }

    void Visit(const char* name, bool& v) override;
    void Visit(const char* name, int& v) override;
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, std::string& v) override;
    void Visit(const char* name, Vector2& v) override;
    void Visit(const char* name, Vector3& v) override;
    void Visit(const char* name, Vector4& v) override;
    void Visit(const char* name, Quaternion& v) override;
    void Visit(const char* name, Color& v) override;
    void VisitEnum(const char* name, int& value, std::span<const EnumName> names) override;
    void VisitRef(const char* name, RefSlot slot) override;
    void VisitAsset(const char* name, AssetSlot slot) override;
    void VisitArray(const char* name, ArraySlot slot) override;
    void VisitStruct(const char* name, StructSlot slot) override;

private:
    // An object being read: the top-level fields or a nested struct.
    struct Level {
        const nlohmann::json* object;
        std::string path;  // "" at the top, "settings." inside a struct
        std::vector<const nlohmann::json*> claimed;  // the members a field has taken
    };

    // The value for the field, or null when the file leaves it out.
    const nlohmann::json* Find(const char* name);
    // The path of the field Find was last asked for ("speeds[2]", "settings.delay"), for messages: most fields
    // read well, so it is put together only when one does not.
    std::string PathOf(const char* name) const;
    template <class T, class Parse>
    void Read(const char* name, T& v, const char* expected, Parse parse);
    void WarnUnclaimed(const Level& level);

    Report error_;
    Report warning_;
    const DataFolder& folder_;
    std::vector<Level> levels_;
    // Set while an array element is visited: the element stands in for the field lookup.
    const nlohmann::json* element_ = nullptr;
    std::string elementPath_;
    bool foundElement_ = false;  // the last field found was an array element
    std::vector<PendingRef> refs_;
};

}  // namespace engine
