#pragma once
// Mirrors the whole preferences store to the cloud key-value store under "PlayerPrefs", one second after the
// last local change, and copies the cloud's copy back over the local store when another installation changed it.
// It knows nothing of the game and no script calls it.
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
