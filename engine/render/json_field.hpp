#pragma once
// Reading values out of a data file's JSON with errors that name the file and the field:
//   "anim/hero.json: states[2].transitions[0].to: no state named \"Fly\"" (thrown as DataError).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.hpp"
#include "engine/core/vector2.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

class JsonField {
public:
    // The whole file, as DataFolder::ReadJson gave it; `file` is its data path.
    JsonField(const std::string& file, const nlohmann::json& value, std::string path = "")
        : file_(&file), value_(&value), path_(std::move(path)) {}

    const nlohmann::json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    // "file: field: problem", for errors that are logged rather than thrown.
    std::string Describe(const std::string& problem) const;
    [[noreturn]] void Fail(const std::string& problem) const { throw DataError(Describe(problem)); }

    bool Has(const char* key) const;
    // A member that must be there.
    JsonField operator[](const char* key) const;
    // The elements of an array member; a missing optional one gives none.
    std::vector<JsonField> Items(const char* key, bool required = true) const;

    float Float() const;
    int Int() const;
    bool Bool() const;
    std::string String() const;
    Vector2 Vec2() const;   // [x, y]
    Color Colour() const;   // [r, g, b] or [r, g, b, a]

    // Optional members.
    std::string String(const char* key, const std::string& fallback) const { return Has(key) ? (*this)[key].String() : fallback; }
    bool Bool(const char* key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }

private:
    const std::string* file_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace engine
