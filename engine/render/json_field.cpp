/*
 * Walks parsed JSON while remembering where it is, so that a bad value is reported with its file
 * and field. Indexing and Items hand out child fields with longer paths, and the typed readers
 * check the kind of value before converting it. The file name and the JSON are held by pointer, so
 * both must outlive every field made from them.
 */
#include "engine/render/json_field.hpp"

#include "engine/scene/json_values.hpp"

namespace engine {

std::string JsonField::Describe(const std::string& problem) const {
    return *file_ + ": " + (path_.empty() ? "" : path_ + ": ") + problem;
}

// False for a value that is not an object, so optional reads on one give the fallback instead of
// throwing.
bool JsonField::Has(const char* key) const { return value_->is_object() && value_->contains(key); }

JsonField JsonField::operator[](const char* key) const {
    if (!value_->is_object()) Fail("expected an object");
    std::string child = path_.empty() ? key : path_ + "." + key;
    auto it = value_->find(key);
    // This temporary exists only to carry the child's path into the error; the value it holds is
    // the parent's.
    if (it == value_->end()) JsonField(*file_, *value_, child).Fail("missing");
    return JsonField(*file_, *it, child);
}

std::vector<JsonField> JsonField::Items(const char* key, bool required) const {
    std::vector<JsonField> items;
    // Optional excuses absence only: a member that is present but not an array still fails.
    if (!required && !Has(key)) return items;
    JsonField array = (*this)[key];
    if (!array.value_->is_array()) array.Fail("expected an array");
    for (size_t i = 0; i < array.value_->size(); ++i)
        items.emplace_back(*file_, (*array.value_)[i], array.path_ + "[" + std::to_string(i) + "]");
    return items;
}

float JsonField::Float() const {
    // Whole numbers pass too, so 3 reads as 3.0.
    if (!value_->is_number()) Fail("expected a number");
    return value_->get<float>();
}

int JsonField::Int() const {
    // A number written as 3.0 is parsed as floating point and is refused here.
    if (!value_->is_number_integer()) Fail("expected a whole number");
    return value_->get<int>();
}

bool JsonField::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string JsonField::String() const {
    if (!value_->is_string()) Fail("expected a text");
    return value_->get<std::string>();
}

Vector2 JsonField::Vec2() const {
    auto v = ReadVector2(*value_);
    if (!v) Fail("expected [x, y]");
    return *v;
}

Color JsonField::Colour() const {
    auto c = ReadColor(*value_);
    if (!c) Fail("expected a colour [r, g, b] or [r, g, b, a]");
    return *c;
}

}  // namespace engine
