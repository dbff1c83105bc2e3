#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

// A stored preference; the type it was set with is the type it answers to.
using PrefValue = std::variant<int, float, std::string>;
using PrefDictionary = std::map<std::string, PrefValue>;
// When each entry was last written, in milliseconds since 1970 (UTC); an entry without one is older than any.
using PrefTimes = std::map<std::string, std::int64_t>;

// The entries of a store with their write times: what one installation hands to another.
struct PrefsSnapshot {
    PrefDictionary entries;
    PrefTimes times;
    bool operator==(const PrefsSnapshot&) const = default;
};

}  // namespace engine
