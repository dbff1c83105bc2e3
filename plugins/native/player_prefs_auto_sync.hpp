#pragma once
// Mirrors the whole preferences store to the cloud key-value store under "PlayerPrefs", one second after the
// last local change (at once when the app quits or goes to the background). At start, and whenever another
// installation changed the cloud copy, it merges that copy into the local store key by key (see prefs_merge)
// before anything goes up, so no progress is lost on either side. It knows nothing of the game and no script
// calls it.
namespace game_native {

class PlayerPrefsAutoSync {
public:
    static void load();
    static void start();
    static void startSyncing();
    static void stopSyncing();
    static void playerPrefsChanged();
    static void syncToCloud();
    static void iCloudChanged();

    // The timer and observations, for tests.
    static bool timerPending();
    static bool syncing();
    static void Reset();
};

}  // namespace game_native
