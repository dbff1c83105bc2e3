#pragma once
// Typed key-value preferences held in memory and backed by one JSON file.
// A store belongs to the main thread and takes no locks; Save writes the file before it returns.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/pref_value.hpp"

namespace engine {

class PrefsStore {
public:
    // In memory only: Save has nothing to write.
    PrefsStore() = default;
    explicit PrefsStore(std::filesystem::path file) { Load(std::move(file)); }

    // Drops what is held, saved or not, and reads `file` once the engine's writer has written what was
    // requested; listeners stay and are not called.
    // A missing file is an empty store. A file that cannot be parsed is moved aside and the store starts empty;
    // entries that cannot be read are dropped, and a copy of the file as it was is kept before the first save
    // writes over it. Temporary files of interrupted saves are removed.
    // A file that cannot be read or comes from a newer version is left untouched and never saved over.
    void Load(std::filesystem::path file);

    // Keys and strings must be valid UTF-8; others are refused with a logged error.
    void SetInt(const std::string& key, int value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) { Set(key, value); }

    // A missing key, or one set with another type, answers the default.
    int GetInt(const std::string& key, int defaultValue = 0) const { return Get(key, defaultValue); }
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const { return Get(key, defaultValue); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const {
        return Get(key, defaultValue);
    }

    bool HasKey(const std::string& key) const { return entries_.contains(key); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const PrefDictionary& Entries() const { return entries_; }
    // When each entry was last written by Set*, or by the installation it came from.
    const PrefTimes& Times() const { return times_; }
    PrefsSnapshot Snapshot() const { return {entries_, times_}; }
    // One write: the store holds exactly `entries`, with the times given for them.
    void ReplaceAll(PrefDictionary entries, PrefTimes times = {});

    // The clock that stamps writes, in milliseconds since 1970; tests set their own (an empty one goes back
    // to the system's).
    static void SetClock(std::function<std::int64_t()> clock);

    // Listeners run after every write (Set*, DeleteKey, DeleteAll, ReplaceAll); one that throws is
    // logged and ends that round.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);

    // Writes the file atomically when something changed since it was read or saved.
    // False, with a logged error, when the changes could not be written.
    bool Save();
    // From now on Save hands the write to the engine's file writer (the app's store): the file is written
    // after the frame, off the main thread, once however often the frame saved; a failed write is logged
    // then. The store must outlive its requests (Load and the writer's Flush produce them).
    void UseFileWriter() { useFileWriter_ = true; }
    const std::filesystem::path& File() const { return file_; }

private:
    void Set(const std::string& key, PrefValue value);
    void Changed();

    template <class T>
    T Get(const std::string& key, const T& defaultValue) const {
        auto found = entries_.find(key);
        if (found == entries_.end()) return defaultValue;
        const T* value = std::get_if<T>(&found->second);
        return value ? *value : defaultValue;
    }

    std::filesystem::path file_;
    PrefDictionary entries_;
    PrefTimes times_;
    bool dirty_ = false;
    bool useFileWriter_ = false;
    std::string saveRefused_;  // why the file must not be written over; empty when it may
    std::optional<std::string> unreadEntries_;  // the file as read, while its unreadable entries have no copy
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
