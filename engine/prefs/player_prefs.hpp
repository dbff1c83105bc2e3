#pragma once
// The app's preferences: one PrefsStore over prefs.json in the user folder, read on first use, written by
// the engine's file writer.
// Main thread only, like the store it wraps.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/prefs_store.hpp"

namespace engine {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

    static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }

    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }

    static const PrefDictionary& Entries() { return Store().Entries(); }
    static PrefsSnapshot Snapshot() { return Store().Snapshot(); }
    static void ReplaceAll(PrefDictionary entries, PrefTimes times = {}) {
        Store().ReplaceAll(std::move(entries), std::move(times));
    }
    static int AddChangeListener(std::function<void()> listener) {
        return Store().AddChangeListener(std::move(listener));
    }
    static void RemoveChangeListener(int id) { Store().RemoveChangeListener(id); }

    // Asks for the store to be written after this frame, off the main thread (see FileWriter); the shell's
    // pause, quit and every scene load wait for it. False when the file must not be written over.
    static bool Save() { return Store().Save(); }

    // Reads `file` instead of the user folder's prefs.json (an empty path goes back to that) on next
    // use. Unsaved changes are dropped; listeners stay.
    static void UseFile(std::filesystem::path file);

private:
    static PrefsStore& Store();
};

}  // namespace engine
