/*
 * Copies the fields of one component to another by walking both with the type's own field
 * function. The first walk records the source's values in visiting order, and the second hands
 * them out in that same order, so position pairs the fields and names serve only in error
 * messages. References are redirected through the remap, while assets are shared.
 */
#include "engine/scene/field_copy.hpp"

#include <stdexcept>

#include "engine/core/registry.hpp"

namespace engine {
namespace {

// One recorded step of a walk: a value, a referenced object, an asset, or an array's length.
using FieldValue = std::variant<bool, int, float, std::string, Vector2, Vector3, Vector4, Quaternion, Color, Object*,
                                std::shared_ptr<Object>, size_t>;

// Reads the fields and changes none, although the visitor interface passes them by mutable
// reference. Each value is stored under the variant alternative of its own type, which is what the
// player later asks for.
class FieldRecorder final : public FieldVisitor {
public:
    std::vector<FieldValue> values;

    void Visit(const char*, bool& v) override { values.emplace_back(v); }
    void Visit(const char*, int& v) override { values.emplace_back(v); }
    void Visit(const char*, float& v) override { values.emplace_back(v); }
    void Visit(const char*, std::string& v) override { values.emplace_back(v); }
    void Visit(const char*, Vector2& v) override { values.emplace_back(v); }
    void Visit(const char*, Vector3& v) override { values.emplace_back(v); }
    void Visit(const char*, Vector4& v) override { values.emplace_back(v); }
    void Visit(const char*, Quaternion& v) override { values.emplace_back(v); }
    void Visit(const char*, Color& v) override { values.emplace_back(v); }
    void VisitEnum(const char*, int& value, std::span<const EnumName>) override { values.emplace_back(value); }
    void VisitRef(const char*, RefSlot slot) override { values.emplace_back(slot.get(slot.field)); }
    void VisitAsset(const char*, AssetSlot slot) override { values.emplace_back(slot.get(slot.field)); }
    void VisitArray(const char* name, ArraySlot slot) override {
        size_t n = slot.size(slot.field);
        // The length goes before the elements, so that the player can size its array first: a list
        // of three ints becomes a size_t 3 and then three ints.
        values.emplace_back(n);
        for (size_t i = 0; i < n; ++i) slot.visitElement(slot.field, i, *this, name);
    }
    // A struct adds no entry of its own; its members are recorded in line, and the player mirrors
    // this.
    void VisitStruct(const char*, StructSlot slot) override { slot.visit(slot.field, *this); }
};

// Writes recorded values into the fields it visits, one step per value. It holds references only,
// so the values, the map and the type name must outlive it.
class FieldPlayer final : public FieldVisitor {
public:
    FieldPlayer(const std::vector<FieldValue>& values, const ObjectMap& remap, const std::string& type)
        : values_(values), remap_(remap), type_(type) {}

    void Visit(const char* name, bool& v) override { v = Next<bool>(name); }
    void Visit(const char* name, int& v) override { v = Next<int>(name); }
    void Visit(const char* name, float& v) override { v = Next<float>(name); }
    void Visit(const char* name, std::string& v) override { v = Next<std::string>(name); }
    void Visit(const char* name, Vector2& v) override { v = Next<Vector2>(name); }
    void Visit(const char* name, Vector3& v) override { v = Next<Vector3>(name); }
    void Visit(const char* name, Vector4& v) override { v = Next<Vector4>(name); }
    void Visit(const char* name, Quaternion& v) override { v = Next<Quaternion>(name); }
    void Visit(const char* name, Color& v) override { v = Next<Color>(name); }
    void VisitEnum(const char* name, int& value, std::span<const EnumName>) override { value = Next<int>(name); }
    void VisitRef(const char* name, RefSlot slot) override {
        Object* target = Next<Object*>(name);
        auto it = remap_.find(target);
        // A target that is not in the map is kept, so a reference to something outside the copied
        // set still points at the same object.
        slot.set(slot.field, it == remap_.end() ? target : it->second);
    }
    // The copy shares the original's asset.
    void VisitAsset(const char* name, AssetSlot slot) override { slot.set(slot.field, Next<std::shared_ptr<Object>>(name)); }
    void VisitArray(const char* name, ArraySlot slot) override {
        size_t n = Next<size_t>(name);
        // Must come before the elements are visited, so that each index exists; a destination that
        // was longer is cut to n.
        slot.resize(slot.field, n);
        for (size_t i = 0; i < n; ++i) slot.visitElement(slot.field, i, *this, name);
    }
    void VisitStruct(const char*, StructSlot slot) override { slot.visit(slot.field, *this); }

private:
    // The copy walks the same fields in the same order as the source; anything else is a fault of the type.
    template <class T>
    const T& Next(const char* name) {
        // Yields null both past the end and when the recorded type differs, so either case throws.
        // Only the type is compared, so a field function must visit neighbouring members of one
        // type in a fixed order.
        const T* v = next_ < values_.size() ? std::get_if<T>(&values_[next_]) : nullptr;
        if (!v) throw std::logic_error(type_ + "." + name + ": the copy's fields were walked differently from the original's");
        ++next_;
        return *v;
    }

    const std::vector<FieldValue>& values_;
    const ObjectMap& remap_;
    const std::string& type_;
    size_t next_ = 0;
};

}  // namespace

void CopyFields(const TypeInfo& type, Component& from, Component& to, const ObjectMap& remap) {
    // A type without a field function copies nothing, and the destination keeps the values it has.
    if (!type.fields) return;
    FieldRecorder recorder;
    type.fields(from, recorder);
    // Recording is complete before the first write, and the recorder stays alive through the
    // second walk because the player reads its values by reference.
    FieldPlayer player(recorder.values, remap, type.name);
    type.fields(to, player);
}

}  // namespace engine
