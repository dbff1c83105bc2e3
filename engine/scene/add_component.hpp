#pragma once
#include <vector>

namespace engine {

class Component;
class GameObject;
struct TypeInfo;

// Adds a component of a registered type while an object is built from data or copied. A type's required
// components are added with it; when the data lists one of them as well, that entry takes the one already added
// instead of adding a second. `claimed` holds the components of this object that data entries took so far.
Component* AddComponentOfType(GameObject& go, const TypeInfo& type, std::vector<const Component*>& claimed);

}  // namespace engine
