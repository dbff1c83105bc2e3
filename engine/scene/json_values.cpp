/*
 * Converts maths values to and from JSON. The readers give an empty optional for anything of the
 * wrong type, count or range and leave the message to the caller. The array readers go through
 * Numbers, which applies ReadFloat to each element, and the writers go through JsonNumber.
 */
#include "engine/scene/json_values.hpp"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace engine {

std::optional<float> ReadFloat(const nlohmann::json& j) {
    // Compared as a double, before narrowing: 1e39 is still finite here but has no float. The
    // negated test also refuses NaN.
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= FLT_MAX)) return std::nullopt;
    return j.get<float>();
}

namespace {

// Up to four numbers of an array of minCount to maxCount numbers.
std::optional<std::array<float, 4>> Numbers(const nlohmann::json& j, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return std::nullopt;
    // Zeros stand in for what the array leaves out, which is how [1, 2] becomes the Vector3 (1, 2,
    // 0).
    std::array<float, 4> out{};
    for (size_t i = 0; i < j.size(); ++i) {
        auto number = ReadFloat(j[i]);
        if (!number) return std::nullopt;
        out[i] = *number;
    }
    return out;
}

}  // namespace

std::optional<Vector2> ReadVector2(const nlohmann::json& j) {
    auto n = Numbers(j, 2, 2);
    if (!n) return std::nullopt;
    return Vector2((*n)[0], (*n)[1]);
}

std::optional<Vector3> ReadVector3(const nlohmann::json& j) {
    auto n = Numbers(j, 2, 3);
    if (!n) return std::nullopt;
    return Vector3((*n)[0], (*n)[1], (*n)[2]);
}

std::optional<Vector4> ReadVector4(const nlohmann::json& j) {
    auto n = Numbers(j, 4, 4);
    if (!n) return std::nullopt;
    return Vector4((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Quaternion> ReadRotation(const nlohmann::json& j) {
    auto n = Numbers(j, 3, 4);
    if (!n) return std::nullopt;
    auto [x, y, z, w] = *n;
    if (j.size() == 3) return Quaternion::Euler(x, y, z);
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no direction to normalise, so [0, 0, 0, 0] is refused.
    // Others are scaled: [0, 0, 0, 2] gives (0, 0, 0, 1).
    if (!(length > 1e-6f)) return std::nullopt;
    // Returned untouched, because dividing by a length this close to 1 could still change the last
    // digits of a saved rotation.
    if (std::fabs(length - 1.0f) < 1e-6f) return Quaternion(x, y, z, w);
    return Quaternion(x / length, y / length, z / length, w / length);
}

std::optional<Color> ReadColor(const nlohmann::json& j) {
    auto n = Numbers(j, 3, 4);
    if (!n) return std::nullopt;
    // The count decides, since a missing alpha reads as 0 in the array and would make the colour
    // transparent.
    return Color((*n)[0], (*n)[1], (*n)[2], j.size() == 4 ? (*n)[3] : 1.0f);
}

nlohmann::json JsonNumber(float v) {
    // JSON has no infinity or NaN.
    if (!std::isfinite(v)) return nullptr;
    char text[32];
    // Going through text drops the digits a plain widening would add: 0.1f widened to double
    // prints as 0.10000000149011612, while its shortest text "0.1" parsed as a double prints as
    // 0.1.
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}

nlohmann::json ToJson(Vector2 v) { return {JsonNumber(v.x), JsonNumber(v.y)}; }
nlohmann::json ToJson(Vector3 v) { return {JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z)}; }
nlohmann::json ToJson(Vector4 v) { return {JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z), JsonNumber(v.w)}; }
nlohmann::json ToJson(Quaternion q) { return {JsonNumber(q.x), JsonNumber(q.y), JsonNumber(q.z), JsonNumber(q.w)}; }
nlohmann::json ToJson(Color c) { return {JsonNumber(c.r), JsonNumber(c.g), JsonNumber(c.b), JsonNumber(c.a)}; }

}  // namespace engine
