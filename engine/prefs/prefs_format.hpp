#pragma once
// The preferences file: {"version": 2, "entries": {"best": {"int": 12}, "volume": {"float": 0.5},
// "name": {"string": "Ada"}}}. A float is written as the shortest decimal that reads back to the same
// double, and so to the same float, or as "nan", "inf" or "-inf". Format 1 held bare values, typed by
// their JSON kind.
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.hpp"

namespace engine {

inline constexpr int kPrefsFormatVersion = 2;

struct PrefsReadResult {
    enum class Status { Read, Damaged, Newer };
    Status status = Status::Read;
    std::string problem;               // why the file is Damaged or Newer
    PrefDictionary entries;            // what could be read
    std::vector<std::string> dropped;  // one line per entry that could not be read
};

PrefsReadResult ReadPrefsJson(std::string_view text);
// Keys and strings must be valid UTF-8 (see IsPrefsText).
std::string WritePrefsJson(const PrefDictionary& entries);
bool IsPrefsText(const std::string& text);

}  // namespace engine
