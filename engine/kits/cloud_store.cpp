/*
 * Keeps a map of preferences snapshots in step with one shared JSON file. Local changes go into
 * the map and mark it dirty until Synchronize has read the file and queued a write of the whole
 * map. A read first compares the file's time and size with those last seen, so an unchanged file
 * is not parsed again, and ReadCloudJson then accepts a payload whole or not at all. The revision
 * held here never falls while a store lives.
 */
#include "engine/kits/cloud_store.hpp"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/debug.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/prefs_format.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Files of version 1 up to this one are read; a higher number is refused.
constexpr int kFormatVersion = 1;

struct Open {
    std::unique_ptr<CloudKeyValueStore> store;
    std::filesystem::path folder;
};

Open& Current() {
    static Open open;
    return open;
}

// The parser stores non-negative integers as unsigned, so one above `high` is turned away before
// the conversion to signed could change its value. A number such as 1.0 is a float and fails the
// first test.
bool InRange(const json& j, std::int64_t low, std::int64_t high) {
    return j.is_number_integer() && !(j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(high)) &&
           j.get<std::int64_t>() >= low && j.get<std::int64_t>() <= high;
}

// Only a float can fail here; a value of another type passes.
bool Finite(const PrefValue& value) {
    const float* number = std::get_if<float>(&value);
    return !number || std::isfinite(*number);
}

// The entry, or nullopt with `problem` set when any part of it does not read.
std::optional<PrefsSnapshot> ReadEntry(const std::string& key, const json& value, std::string& problem) {
    // The preferences reader takes text, so the parsed entry is turned back into text for it. What
    // that reader would merely drop counts as a problem here. `problem` must come in empty,
    // because text left in it would refuse a good entry.
    PrefsReadResult read = ReadPrefsJson(value.dump());
    if (read.status != PrefsReadResult::Status::Read) problem = read.problem;
    else if (!read.dropped.empty()) problem = read.dropped.front();
    for (auto& [name, stored] : read.entries)
        if (!Finite(stored)) problem = "entry \"" + name + "\" is not a finite number";
    if (!problem.empty()) {
        problem = "entry \"" + key + "\": " + problem;
        return std::nullopt;
    }
    return PrefsSnapshot{std::move(read.entries), std::move(read.times)};
}

std::optional<CloudPayload> Refuse(std::string& problem, std::string why) {
    problem = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<CloudPayload> ReadCloudJson(std::string_view text, std::string& problem) {
    // Tested before parsing, so the parser never works on an oversized text.
    if (text.size() > kCloudPayloadLimit)
        return Refuse(problem, std::to_string(text.size()) + " bytes, more than the limit of " +
                                   std::to_string(kCloudPayloadLimit));
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        return Refuse(problem, e.what());
    }
    if (!j.is_object()) return Refuse(problem, "not a JSON object");
    auto version = j.find("version");
    if (version == j.end() || !InRange(*version, 1, kFormatVersion))
        return Refuse(problem, "not a format this version reads (" + (version == j.end() ? "none" : version->dump()) + ")");
    auto revision = j.find("revision");
    if (revision == j.end() || !InRange(*revision, 0, kLatestCloudRevision)) return Refuse(problem, "no revision in range");
    auto writer = j.find("writer");
    if (writer == j.end() || !writer->is_string() || writer->get_ref<const std::string&>().size() > kCloudWriterLimit)
        return Refuse(problem, "no writer");
    auto entries = j.find("entries");
    if (entries == j.end() || !entries->is_object()) return Refuse(problem, "no \"entries\" object");

    CloudPayload payload{revision->get<std::int64_t>(), writer->get<std::string>(), {}};
    // The first entry that does not read gives up the whole payload, so a caller never sees part
    // of a file.
    for (auto& [key, value] : entries->items()) {
        auto entry = ReadEntry(key, value, problem);
        if (!entry) return std::nullopt;
        payload.entries.emplace(key, std::move(*entry));
    }
    return payload;
}

std::string WriteCloudJson(const CloudPayload& payload) {
    json entries = json::object();
    // The preferences text is parsed again so that it nests as a JSON object, not as a quoted
    // string.
    for (auto& [key, value] : payload.entries) entries[key] = json::parse(WritePrefsJson(value.entries, value.times));
    return json{{"version", kFormatVersion}, {"revision", payload.revision}, {"writer", payload.writer}, {"entries", entries}}
        .dump();
}

CloudSettings& CloudKeyValueStore::settings() {
    static CloudSettings s;
    return s;
}

// The pointer belongs to Current() and lasts until the folder setting changes or Reset runs; local
// changes not yet synchronized go with the old store.
CloudKeyValueStore* CloudKeyValueStore::defaultStore() {
    if (!settings().supported || settings().folder.empty()) return nullptr;
    Open& open = Current();
    if (!open.store || open.folder != settings().folder) {
        open.store = std::make_unique<CloudKeyValueStore>();
        open.folder = settings().folder;
        // A store just made has no listeners, so its first read notifies nobody.
        open.store->ReadShared(false);
    }
    return open.store.get();
}

void CloudKeyValueStore::Reset() { Current() = Open{}; }

std::filesystem::path CloudKeyValueStore::File() const { return settings().folder / "kvstore.json"; }

std::string CloudKeyValueStore::DeviceId() const {
    return settings().deviceId.empty() ? UserFolder::Path().string() : settings().deviceId;
}

void CloudKeyValueStore::SetDictionary(const std::string& key, const PrefsSnapshot& value) {
    entries_.insert_or_assign(key, value);
    // Makes the next Synchronize write, and until then keeps ReadShared from replacing the
    // entries.
    dirty_ = true;
}

std::optional<PrefsSnapshot> CloudKeyValueStore::DictionaryForKey(const std::string& key) const {
    auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

// A missing file and one that cannot be queried both give nullopt.
std::optional<CloudKeyValueStore::Stamp> CloudKeyValueStore::StampOf(const std::filesystem::path& file) {
    std::error_code error;
    Stamp stamp{std::filesystem::last_write_time(file, error), 0};
    if (!error) stamp.size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    return stamp;
}

// Reads the shared file when it changed. With `notify`, a change written by another installation calls the
// listeners. A refused file is logged once and left to the next write, which replaces it.
bool CloudKeyValueStore::ReadShared(bool notify) {
    std::optional<Stamp> stamp = StampOf(File());
    if (!stamp) return true;  // nothing shared yet
    if (seen_ == stamp) return true;
    // Set before the content is judged, so a refused file is not read and logged again until its
    // time or size changes.
    seen_ = stamp;

    std::string problem;
    std::optional<CloudPayload> payload;
    if (stamp->size > kCloudPayloadLimit) {
        problem = std::to_string(stamp->size) + " bytes, more than the limit of " + std::to_string(kCloudPayloadLimit);
    } else {
        std::ifstream in(File(), std::ios::binary);
        // Has room for one byte beyond the limit, so a file that grew after its size was taken
        // still comes out too long and is refused.
        std::string text(kCloudPayloadLimit + 1, '\0');
        in.read(text.data(), std::streamsize(text.size()));
        text.resize(size_t(in.gcount()));
        payload = ReadCloudJson(text, problem);
    }
    if (!payload) {
        Debug::LogError("cloud store " + File().string() + " refused: " + problem + "; ignored until the next upload");
        return false;
    }
    // Taken even when local changes are waiting, so the next write goes above it: holding 4 and
    // reading 7 gives 7, and Synchronize then writes 8.
    revision_ = std::max(revision_, payload->revision);
    // Unsent local changes win as a whole: the file's entries are not merged in and the listeners
    // are not called.
    if (dirty_) return true;
    entries_ = std::move(payload->entries);
    // Goes over a copy, so a listener may add or remove listeners while it runs; one removed
    // meanwhile is still called this time.
    if (notify && payload->writer != DeviceId())
        for (auto& listener : std::vector(listeners_)) World::Guard(listener.second);
    return true;
}

bool CloudKeyValueStore::Synchronize() {
    bool read = ReadShared(true);
    // Tested after the read, so a change that a listener makes during it goes out in this same
    // call.
    if (!dirty_) return read;
    // Capped because ReadCloudJson refuses a revision above the limit. The text is built within
    // this call, so a later SetDictionary does not alter the write already requested.
    CloudPayload payload{std::min(revision_ + 1, kLatestCloudRevision), DeviceId(), entries_};
    std::error_code ec;
    std::filesystem::create_directories(settings().folder, ec);
    // Written after the frame; once it is there, reading it back finds this installation's own write.
    FileWriter::Request(File(), [text = WriteCloudJson(payload)] { return text; }, "cloud store");
    revision_ = payload.revision;
    dirty_ = false;
    return true;
}

void CloudKeyValueStore::Poll() { ReadShared(true); }

int CloudKeyValueStore::AddExternalChangeListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Returns the id just stored, then moves on; ids are not reused within a store.
    return nextListener_++;
}

void CloudKeyValueStore::RemoveExternalChangeListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

}  // namespace engine
