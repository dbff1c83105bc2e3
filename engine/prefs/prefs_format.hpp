#pragma once
// The preferences file: {"version": 2, "entries": {"best": {"int": 12}, "volume": {"float": 0.5},
// "name": {"string": "Ada"}}, "times": {"best": 1766140800000}}. A float is written as the shortest decimal
// that reads back to the same double, and so to the same float, or as "nan", "inf" or "-inf". "times" holds
// when entries were written (see PrefTimes); a file without it reads as one whose entries have no time.
// Format 1 held bare values, typed by their JSON kind.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.hpp"

namespace engine {

inline constexpr int kPrefsFormatVersion = 2;
// The latest write time a file may carry (about the year 287000): beyond it the time is not read.
inline constexpr std::int64_t kLatestPrefTime = std::int64_t(1) << 53;

struct PrefsReadResult {
    enum class Status { Read, Damaged, Newer };
    Status status = Status::Read;
    std::string problem;               // why the file is Damaged or Newer
    PrefDictionary entries;            // what could be read
    PrefTimes times;                   // the readable times of those entries
    std::vector<std::string> dropped;  // one line per entry or time that could not be read
};

PrefsReadResult ReadPrefsJson(std::string_view text);
// Keys and strings must be valid UTF-8 (see IsPrefsText).
std::string WritePrefsJson(const PrefDictionary& entries, const PrefTimes& times = {});
bool IsPrefsText(const std::string& text);

}  // namespace engine
