#pragma once
// Copies the serialised fields of one component onto another of the same type, for Instantiate: the source's
// walk is recorded, then played onto the copy. References to objects of the copied tree are remapped to their
// copies; references outside it are kept.
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct TypeInfo;

using ObjectMap = std::unordered_map<const Object*, Object*>;

// Copies `from`'s fields onto `to`; both must be of the registered type `type`.
void CopyFields(const TypeInfo& type, Component& from, Component& to, const ObjectMap& remap);

}  // namespace engine
