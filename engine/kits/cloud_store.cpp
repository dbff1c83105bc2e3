#include "engine/kits/cloud_store.hpp"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/prefs_format.hpp"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

struct Open {
    std::unique_ptr<CloudKeyValueStore> store;
    std::filesystem::path folder;
};

Open& Current() {
    static Open open;
    return open;
}

}  // namespace

CloudSettings& CloudKeyValueStore::settings() {
    static CloudSettings s;
    return s;
}

CloudKeyValueStore* CloudKeyValueStore::defaultStore() {
    if (!settings().supported || settings().folder.empty()) return nullptr;
    Open& open = Current();
    if (!open.store || open.folder != settings().folder) {
        open.store = std::make_unique<CloudKeyValueStore>();
        open.folder = settings().folder;
        open.store->ReadShared(false);
    }
    return open.store.get();
}

void CloudKeyValueStore::Reset() { Current() = Open{}; }

std::filesystem::path CloudKeyValueStore::File() const { return settings().folder / "kvstore.json"; }

std::string CloudKeyValueStore::DeviceId() const {
    return settings().deviceId.empty() ? UserFolder::Path().string() : settings().deviceId;
}

void CloudKeyValueStore::SetDictionary(const std::string& key, const PrefDictionary& value) {
    for (auto& e : entries_)
        if (e.key == key) {
            e.value = value;
            dirty_ = true;
            return;
        }
    entries_.push_back({key, value});
    dirty_ = true;
}

std::optional<PrefDictionary> CloudKeyValueStore::DictionaryForKey(const std::string& key) const {
    for (auto& e : entries_)
        if (e.key == key) return e.value;
    return std::nullopt;
}

// Reads the shared file. With `notify`, a revision written by another installation calls the listeners.
bool CloudKeyValueStore::ReadShared(bool notify) {
    std::error_code ec;
    auto time = std::filesystem::last_write_time(File(), ec);
    if (ec) return true;  // nothing shared yet
    if (time == seenTime_) return true;
    seenTime_ = time;
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto j = nlohmann::json::parse(text.str());
        if (j.at("version").get<int>() > kFormatVersion) {
            Debug::LogError("cloud store " + File().string() + " is from a newer version; it is not read");
            return false;
        }
        long long revision = j.at("revision").get<long long>();
        std::string writer = j.at("writer").get<std::string>();
        if (revision <= revision_) return true;
        std::vector<Entry> read;
        for (auto& [key, value] : j.at("entries").items()) {
            PrefsReadResult r = ReadPrefsJson(value.dump());
            if (r.status != PrefsReadResult::Status::Read) {
                Debug::LogError("cloud entry " + key + " is unreadable: " + r.problem);
                continue;
            }
            for (auto& line : r.dropped) Debug::LogError("cloud entry " + key + ": " + line);
            read.push_back({key, std::move(r.entries)});
        }
        revision_ = revision;
        if (!dirty_) entries_ = std::move(read);
        if (notify && writer != DeviceId() && !dirty_)
            for (auto& listener : std::vector(listeners_)) World::Guard(listener.second);
    } catch (const std::exception& e) {
        Debug::LogError("cloud store " + File().string() + " is unreadable: " + e.what());
        return false;
    }
    return true;
}

bool CloudKeyValueStore::Synchronize() {
    if (!ReadShared(true)) return false;
    if (!dirty_) return true;
    nlohmann::json j;
    j["version"] = kFormatVersion;
    j["revision"] = revision_ + 1;
    j["writer"] = DeviceId();
    j["entries"] = nlohmann::json::object();
    for (auto& e : entries_) j["entries"][e.key] = nlohmann::json::parse(WritePrefsJson(e.value));
    std::error_code ec;
    std::filesystem::create_directories(settings().folder, ec);
    std::string error;
    if (!WriteFileAtomically(File(), j.dump(), &error)) {
        Debug::LogError("cloud store not written: " + error);
        return false;
    }
    ++revision_;
    dirty_ = false;
    seenTime_ = std::filesystem::last_write_time(File(), ec);
    return true;
}

void CloudKeyValueStore::Poll() { ReadShared(true); }

int CloudKeyValueStore::AddExternalChangeListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void CloudKeyValueStore::RemoveExternalChangeListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

}  // namespace engine
