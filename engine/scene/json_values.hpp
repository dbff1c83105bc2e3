#pragma once
// Maths values in data files. Vectors and colours are arrays of numbers ([x, y], [x, y, z], [r, g, b, a]);
// a rotation is [x, y, z] in Euler degrees or a quaternion [x, y, z, w]. A number beyond float range is refused
// like a value of the wrong type: it would become infinite, which no part of the engine can place or simulate.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"

namespace engine {

std::optional<float> ReadFloat(const nlohmann::json& j);          // a number within float range
std::optional<Vector2> ReadVector2(const nlohmann::json& j);     // [x, y]
std::optional<Vector3> ReadVector3(const nlohmann::json& j);     // [x, y] (z 0) or [x, y, z]
std::optional<Vector4> ReadVector4(const nlohmann::json& j);     // [x, y, z, w]
std::optional<Quaternion> ReadRotation(const nlohmann::json& j); // Euler [x, y, z] or quaternion [x, y, z, w]
std::optional<Color> ReadColor(const nlohmann::json& j);         // [r, g, b] (alpha 1) or [r, g, b, a]

// The shortest decimal that reads back as the same float, so saved files stay readable and exact.
nlohmann::json JsonNumber(float v);
nlohmann::json ToJson(Vector2 v);
nlohmann::json ToJson(Vector3 v);
nlohmann::json ToJson(Vector4 v);
nlohmann::json ToJson(Quaternion q);  // as [x, y, z, w], exact
nlohmann::json ToJson(Color c);

}  // namespace engine
