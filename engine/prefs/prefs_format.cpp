/*
 * Converts preferences to and from their JSON text. Reading checks the format version first, picks
 * the entry reader for it, and then takes entries and times one by one, so a bad one lands in
 * `dropped` without losing the rest. Writing uses the latest format only, and shares the tag table
 * with the reader so that both agree on the type names.
 */
#include "engine/prefs/prefs_format.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;
using ReadValue = std::optional<PrefValue> (*)(const json&);

std::optional<PrefValue> ReadInt(const json& j) {
    // Unsigned numbers are compared as unsigned first: 18446744073709551615 read as a signed
    // 64-bit value would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > std::uint64_t(INT_MAX)) return std::nullopt;
    } else if (!j.is_number_integer() || j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX) {
        return std::nullopt;
    }
    return int(j.get<std::int64_t>());
}

const std::pair<std::string_view, float> kNonFinite[] = {
    {"nan", std::numeric_limits<float>::quiet_NaN()},
    {"inf", std::numeric_limits<float>::infinity()},
    {"-inf", -std::numeric_limits<float>::infinity()},
};

// JSON has no literal for NaN or infinity, so those come as strings. Whole numbers are accepted,
// so {"float": 1} gives 1.0f; a number beyond FLT_MAX is refused because it does not fit a float.
std::optional<PrefValue> ReadFloat(const json& j) {
    if (j.is_string()) {
        for (auto& [name, value] : kNonFinite)
            if (j.get_ref<const std::string&>() == name) return value;
        return std::nullopt;
    }
    if (!j.is_number() || std::abs(j.get<double>()) > FLT_MAX) return std::nullopt;
    return float(j.get<double>());
}

std::optional<PrefValue> ReadString(const json& j) {
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

// In the order of PrefValue's alternatives.
const std::pair<std::string_view, ReadValue> kTags[] = {{"int", ReadInt}, {"float", ReadFloat}, {"string", ReadString}};

std::optional<PrefValue> ReadTagged(const json& j) {
    // Exactly one member is required, so {"int": 1, "float": 2} is refused instead of one tag
    // being picked.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    for (auto& [tag, read] : kTags)
        if (j.begin().key() == tag) return read(*j.begin());
    return std::nullopt;
}

// Format 1 held bare values, so a float that was written by hand without a point read back as an int.
std::optional<PrefValue> ReadBare(const json& j) {
    // An integer outside int's range is refused here, not turned into a float. A bare "nan" stays
    // text, since strings go to ReadString alone.
    if (j.is_number_integer()) return ReadInt(j);
    if (j.is_number_float()) return ReadFloat(j);
    return ReadString(j);
}

// Indexed by format version.
const ReadValue kEntryReaders[kPrefsFormatVersion + 1] = {nullptr, ReadBare, ReadTagged};

// Widening to double is exact, so 0.1f is written as 0.10000000149011612 and narrows back to the
// same float.
json FloatJson(float value) {
    if (std::isfinite(value)) return double(value);
    return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
}

json ValueJson(const PrefValue& value) {
    json inner = std::visit(
        [](auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                return FloatJson(v);
            else
                return json(v);
        },
        value);
    // index() picks the tag, so an int 12 becomes {"int": 12}; reordering kTags or PrefValue alone
    // would mislabel values.
    return {{kTags[value.index()].first, std::move(inner)}};
}

PrefsReadResult Damaged(std::string problem) {
    PrefsReadResult result;
    result.status = PrefsReadResult::Status::Damaged;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

PrefsReadResult ReadPrefsJson(std::string_view text) {
    json file;
    try {
        file = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond double range
        return Damaged(e.what());
    }
    if (!file.is_object()) return Damaged("not a JSON object");
    auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer()) return Damaged("no format version");
    // Tested before the entries are looked at, so a later format with another layout is reported
    // as Newer, not Damaged.
    if (version->get<std::int64_t>() > kPrefsFormatVersion) {
        PrefsReadResult result;
        result.status = PrefsReadResult::Status::Newer;
        result.problem = "written by a newer version (format " + version->dump() +
                         ", this one reads up to " + std::to_string(kPrefsFormatVersion) + ")";
        return result;
    }
    if (version->get<std::int64_t>() < 1) return Damaged("unknown format version " + version->dump());
    auto entries = file.find("entries");
    if (entries == file.end() || !entries->is_object()) return Damaged("no \"entries\" object");

    PrefsReadResult result;
    // The checks above keep the index between 1 and kPrefsFormatVersion, away from the null slot
    // 0. Raising the version needs a reader added to the table, or its slot is null as well.
    ReadValue read = kEntryReaders[version->get<std::int64_t>()];
    for (auto& [key, value] : entries->items()) {
        if (auto parsed = read(value))
            result.entries.emplace(key, std::move(*parsed));
        else
            result.dropped.push_back("entry \"" + key + "\" is not an int, float or string: " + value.dump());
    }
    auto times = file.find("times");
    if (times == file.end()) return result;
    if (!times->is_object()) {
        result.dropped.push_back("\"times\" is not an object");
        return result;
    }
    for (auto& [key, time] : times->items()) {
        // A time whose entry is absent or was dropped is skipped without a report, so `times`
        // never holds a key that `entries` lacks.
        if (!result.entries.contains(key)) continue;
        if (time.is_number_integer() && time.get<std::int64_t>() >= 0 && time.get<std::int64_t>() <= kLatestPrefTime)
            result.times.emplace(key, time.get<std::int64_t>());
        else
            result.dropped.push_back("time of \"" + key + "\" is not a time: " + time.dump());
    }
    return result;
}

std::string WritePrefsJson(const PrefDictionary& entries, const PrefTimes& times) {
    json values = json::object();
    for (auto& [key, value] : entries) values[key] = ValueJson(value);
    json file = {{"version", kPrefsFormatVersion}, {"entries", std::move(values)}};
    // With no times at all the member is left out, which the reader accepts.
    if (!times.empty()) file["times"] = times;
    return file.dump(2) + "\n";
}

// Runs the serialiser just for its UTF-8 check: dump throws type_error on invalid bytes, as
// WritePrefsJson would.
bool IsPrefsText(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

}  // namespace engine
