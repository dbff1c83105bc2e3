#pragma once
// The cloud key-value store: a folder shared by several installations (another "device" is another user
// folder pointing at the same cloud folder). Each value is a preferences dictionary. Changes written by another
// installation are noticed by Poll and reported to the listeners on the main thread.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/pref_value.hpp"

namespace engine {

struct CloudSettings {
    bool supported = true;          // false: the store type does not exist on this system
    std::filesystem::path folder;   // empty: the cloud is not enabled
    std::string deviceId;           // empty: made from the user folder
};

class CloudKeyValueStore {
public:
    static CloudSettings& settings();
    static bool IsSupported() { return settings().supported; }
    // Null when the cloud is not enabled.
    static CloudKeyValueStore* defaultStore();

    void SetDictionary(const std::string& key, const PrefDictionary& value);
    std::optional<PrefDictionary> DictionaryForKey(const std::string& key) const;
    // Writes local changes to the folder and reads the latest shared state; false when the folder is unusable.
    bool Synchronize();
    // Reads the shared file when it changed; a change made by another installation calls the listeners.
    void Poll();

    int AddExternalChangeListener(std::function<void()> listener);
    void RemoveExternalChangeListener(int id);

    // Forgets the open store (tests, a new run).
    static void Reset();

private:
    struct Entry {
        std::string key;
        PrefDictionary value;
    };
    bool ReadShared(bool notify);
    std::filesystem::path File() const;
    std::string DeviceId() const;

    std::vector<Entry> entries_;
    bool dirty_ = false;
    long long revision_ = 0;
    std::filesystem::file_time_type seenTime_{};
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
