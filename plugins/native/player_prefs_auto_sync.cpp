#include "plugins/native/player_prefs_auto_sync.hpp"

#include "engine/core/app_events.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/cloud_store.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_merge.hpp"

namespace game_native {
namespace {

using engine::CloudKeyValueStore;

constexpr double kSyncDelay = 1.0;
const char* const kCloudKey = "PlayerPrefs";

struct Mirror {
    bool started = false;
    bool timerPending = false;
    double timerDue = 0;
    int prefsObserver = 0;
    int cloudObserver = 0;
    std::filesystem::path folder;  // the cloud folder the observations are on
};

Mirror& M() {
    static Mirror m;
    return m;
}

// Takes the cloud copy into the local store, merged key by key, in one write and one save; when the cloud
// lacks something the local store holds, an upload follows.
void Merge(CloudKeyValueStore& store) {
    std::optional<engine::PrefsSnapshot> cloud = store.DictionaryForKey(kCloudKey);
    const engine::PrefsSnapshot local = engine::PlayerPrefs::Snapshot();
    engine::PrefsSnapshot merged = cloud ? engine::MergePrefs(local, *cloud) : local;
    if (merged != local) engine::PlayerPrefs::ReplaceAll(std::move(merged.entries), std::move(merged.times));
    engine::PlayerPrefs::Save();
    if (cloud ? engine::PlayerPrefs::Entries() != cloud->entries : !local.entries.empty())
        PlayerPrefsAutoSync::playerPrefsChanged();
}

// Reads the cloud and merges it in with the local store's observation off, so the merge itself raises no upload.
void Pull() {
    PlayerPrefsAutoSync::stopSyncing();
    if (auto* store = CloudKeyValueStore::defaultStore()) {
        store->Synchronize();
        Merge(*store);
    }
    PlayerPrefsAutoSync::startSyncing();
}

// The run-loop side: the upload timer, noticing changes made on other installations, and a new cloud folder
// (another account), which is pulled and merged before anything goes up to it.
void RunLoop() {
    if (!M().started) return;
    if (M().folder != CloudKeyValueStore::settings().folder) {
        M().timerPending = false;
        Pull();
        return;
    }
    if (M().timerPending && engine::Time::realtimeSinceStartup >= M().timerDue) PlayerPrefsAutoSync::syncToCloud();
    if (auto* store = CloudKeyValueStore::defaultStore()) store->Poll();
}

struct RunLoopSystem : engine::WorldSubsystem {
    explicit RunLoopSystem(engine::World& world) { world.AddSystem(engine::Phase::Input, RunLoop); }
};

// Quitting or going to the background sends what is pending at once.
void Flush() {
    if (M().timerPending && M().prefsObserver) PlayerPrefsAutoSync::syncToCloud();
}

[[maybe_unused]] const bool loaded = (PlayerPrefsAutoSync::load(), true);

}  // namespace

void PlayerPrefsAutoSync::load() {
    engine::Debug::Log("PlayerPrefsAutoSync: Loaded.");
    engine::AppEvents::AddDidFinishLaunchingObserver([] { start(); });
    engine::AppEvents::AddObserver(engine::AppEvent::WillResignActive, Flush);
    engine::AppEvents::AddObserver(engine::AppEvent::WillTerminate, Flush);
}

void PlayerPrefsAutoSync::start() {
    Reset();
    if (!CloudKeyValueStore::IsSupported()) {
        engine::Debug::Log("PlayerPrefsAutoSync: iCloud is not supported on this device/OS version.");
        return;
    }
    CloudKeyValueStore* store = CloudKeyValueStore::defaultStore();
    if (!store) {
        engine::Debug::Log("PlayerPrefsAutoSync: iCloud is not enabled.");
        return;
    }
    engine::Debug::Log("PlayerPrefsAutoSync: iCloud Supported. Initializing.");
    engine::World::Current().Subsystem<RunLoopSystem>();
    M().started = true;
    Pull();
}

void PlayerPrefsAutoSync::startSyncing() {
    M().folder = CloudKeyValueStore::settings().folder;
    auto* store = CloudKeyValueStore::defaultStore();
    if (!store || M().prefsObserver) return;
    M().cloudObserver = store->AddExternalChangeListener([] { iCloudChanged(); });
    M().prefsObserver = engine::PlayerPrefs::AddChangeListener([] { playerPrefsChanged(); });
}

void PlayerPrefsAutoSync::stopSyncing() {
    // A store of another folder has replaced the one observed, and its observation went with it.
    if (M().cloudObserver && M().folder == CloudKeyValueStore::settings().folder)
        if (auto* store = CloudKeyValueStore::defaultStore()) store->RemoveExternalChangeListener(M().cloudObserver);
    if (M().prefsObserver) engine::PlayerPrefs::RemoveChangeListener(M().prefsObserver);
    M().cloudObserver = M().prefsObserver = 0;
}

void PlayerPrefsAutoSync::playerPrefsChanged() {
    // A new change pushes the upload back to one second after it.
    M().timerPending = true;
    M().timerDue = engine::Time::realtimeSinceStartup + kSyncDelay;
}

void PlayerPrefsAutoSync::syncToCloud() {
    engine::Debug::Log("PlayerPrefsAutoSync: Sending to iCloud");
    if (auto* store = CloudKeyValueStore::defaultStore()) {
        store->Poll();  // a copy that arrived meanwhile is merged before it is written over
        store->SetDictionary(kCloudKey, engine::PlayerPrefs::Snapshot());
        store->Synchronize();
    }
    M().timerPending = false;
}

void PlayerPrefsAutoSync::iCloudChanged() {
    engine::Debug::Log("PlayerPrefsAutoSync: Receiving from iCloud");
    Pull();
}

bool PlayerPrefsAutoSync::timerPending() { return M().timerPending; }
bool PlayerPrefsAutoSync::syncing() { return M().prefsObserver != 0; }

void PlayerPrefsAutoSync::Reset() {
    stopSyncing();
    M() = Mirror{};
}

}  // namespace game_native
