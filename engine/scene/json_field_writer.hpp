#pragma once
// Writes a component's fields into a JSON object, in the form JsonFieldReader reads back. An asset is written as
// the data path the asset registry loaded it from; one made in code has no path and is written as null, with a
// warning.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.hpp"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
public:
    // How a referenced object is written ({"ref": id} and the like); `field` is the path, for messages.
    using RefWriter = std::function<nlohmann::json(Object* target, const std::string& field)>;

    // `out` must be a JSON object; the fields are added to it. `owner` ("Hero (SpriteRenderer)") starts warnings.
    JsonFieldWriter(nlohmann::json& out, RefWriter refs, std::string owner = "");

    void Visit(const char* name, bool& v) override { Put(name, v); }
    void Visit(const char* name, int& v) override { Put(name, v); }
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, std::string& v) override { Put(name, v); }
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
    // Adds to the innermost object under the name, or to the innermost array.
    void Put(const char* name, nlohmann::json value);
    // "speed", "settings.delay", "targets[]": where the field sits, for messages.
    std::string FieldPath(const char* name) const;

    struct Frame {
        nlohmann::json* container;
        std::string path;
    };
    std::vector<Frame> frames_;
    RefWriter refs_;
    std::string owner_;
};

}  // namespace engine
