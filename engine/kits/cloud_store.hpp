#pragma once
// The cloud key-value store: a folder shared by several installations (another "device" is another user
// folder pointing at the same cloud folder, or another machine whose sync tool shares the folder). Each value
// is a preferences snapshot. Changes written by another installation are noticed by Poll and reported to the
// listeners on the main thread. Whatever the shared file holds is validated before anything is taken from it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.hpp"

namespace engine {

struct CloudSettings {
    bool supported = true;          // false: the store type does not exist on this system
    std::filesystem::path folder;   // empty: the cloud is not enabled
    std::string deviceId;           // empty: made from the user folder
};

// The shared file: {"version": 1, "revision": 7, "writer": "<device>", "entries": {"<key>": <a preferences
// file's JSON>}}. Each write raises the revision; the writer tells an installation its own writes.
struct CloudPayload {
    std::int64_t revision = 0;
    std::string writer;
    std::map<std::string, PrefsSnapshot> entries;
};

inline constexpr std::size_t kCloudPayloadLimit = std::size_t(1) << 20;  // bytes
inline constexpr std::int64_t kLatestCloudRevision = std::int64_t(1) << 53;
inline constexpr std::size_t kCloudWriterLimit = 4096;  // bytes of a writer's name

// The payload, or nullopt with `problem` set: beyond the size limit, not the shape above, a newer format, a
// revision out of range, or any entry, value or time that does not read whole (numbers must be finite).
std::optional<CloudPayload> ReadCloudJson(std::string_view text, std::string& problem);
std::string WriteCloudJson(const CloudPayload& payload);

class CloudKeyValueStore {
public:
    static CloudSettings& settings();
    static bool IsSupported() { return settings().supported; }
    // Null when the cloud is not enabled; a new store when the folder changed.
    static CloudKeyValueStore* defaultStore();

    void SetDictionary(const std::string& key, const PrefsSnapshot& value);
    std::optional<PrefsSnapshot> DictionaryForKey(const std::string& key) const;
    // Reads the latest shared state, then hands local changes to the engine's file writer; false when what
    // the folder holds was refused.
    bool Synchronize();
    // Reads the shared file when it changed; a change made by another installation calls the listeners.
    void Poll();

    int AddExternalChangeListener(std::function<void()> listener);
    void RemoveExternalChangeListener(int id);

    // Forgets the open store (tests, a new run).
    static void Reset();

private:
    struct Stamp {
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const std::filesystem::path& file);
    bool ReadShared(bool notify);
    std::filesystem::path File() const;
    std::string DeviceId() const;

    std::map<std::string, PrefsSnapshot> entries_;
    bool dirty_ = false;
    std::int64_t revision_ = 0;
    std::optional<Stamp> seen_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
