#include "plugins/native/player_prefs_auto_sync.hpp"

#include "engine/core/app_events.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/cloud_store.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace game_native {
namespace {

constexpr double kSyncDelay = 1.0;
const char* const kCloudKey = "PlayerPrefs";

struct Mirror {
    bool timerPending = false;
    double timerDue = 0;
    int prefsObserver = 0;
    int cloudObserver = 0;
    int system = 0;
    engine::World* systemWorld = nullptr;
};

Mirror& M() {
    static Mirror m;
    return m;
}

// The run-loop side: the upload timer, and noticing changes made on other installations.
void RunLoop() {
    if (M().timerPending && engine::Time::realtimeSinceStartup >= M().timerDue) {
        M().timerPending = false;
        PlayerPrefsAutoSync::syncToCloud();
    }
    if (auto* store = engine::CloudKeyValueStore::defaultStore()) store->Poll();
}

[[maybe_unused]] const bool loaded = (PlayerPrefsAutoSync::load(), true);

}  // namespace

void PlayerPrefsAutoSync::load() {
    engine::Debug::Log("PlayerPrefsAutoSync: Loaded.");
    engine::AppEvents::AddDidFinishLaunchingObserver([] { start(); });
}

void PlayerPrefsAutoSync::start() {
    if (!engine::CloudKeyValueStore::IsSupported()) {
        engine::Debug::Log("PlayerPrefsAutoSync: iCloud is not supported on this device/OS version.");
        return;
    }
    engine::CloudKeyValueStore* store = engine::CloudKeyValueStore::defaultStore();
    if (!store) {
        engine::Debug::Log("PlayerPrefsAutoSync: iCloud is not enabled.");
        return;
    }
    engine::Debug::Log("PlayerPrefsAutoSync: iCloud Supported. Initializing.");
    engine::World& world = engine::World::Current();
    M().system = world.AddSystem(engine::Phase::Input, RunLoop);
    M().systemWorld = &world;
    startSyncing();
    store->Synchronize();
}

void PlayerPrefsAutoSync::startSyncing() {
    auto* store = engine::CloudKeyValueStore::defaultStore();
    if (!store || M().prefsObserver) return;
    M().cloudObserver = store->AddExternalChangeListener([] { iCloudChanged(); });
    M().prefsObserver = engine::PlayerPrefs::AddChangeListener([] { playerPrefsChanged(); });
}

void PlayerPrefsAutoSync::stopSyncing() {
    if (auto* store = engine::CloudKeyValueStore::defaultStore(); store && M().cloudObserver)
        store->RemoveExternalChangeListener(M().cloudObserver);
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
    if (auto* store = engine::CloudKeyValueStore::defaultStore()) {
        store->SetDictionary(kCloudKey, engine::PlayerPrefs::Entries());
        store->Synchronize();
    }
    M().timerPending = false;
}

void PlayerPrefsAutoSync::iCloudChanged() {
    engine::Debug::Log("PlayerPrefsAutoSync: Receiving from iCloud");
    stopSyncing();
    if (auto* store = engine::CloudKeyValueStore::defaultStore()) {
        if (auto entry = store->DictionaryForKey(kCloudKey)) engine::PlayerPrefs::ReplaceAll(*entry);
    }
    engine::PlayerPrefs::Save();
    startSyncing();
}

bool PlayerPrefsAutoSync::timerPending() { return M().timerPending; }
bool PlayerPrefsAutoSync::syncing() { return M().prefsObserver != 0; }

void PlayerPrefsAutoSync::Reset() {
    stopSyncing();
    if (M().systemWorld && M().systemWorld == engine::World::CurrentOrNull()) M().systemWorld->RemoveSystem(M().system);
    M() = Mirror{};
}

}  // namespace game_native
