// The cloud payload: whatever another installation left in the shared folder is read, and the mirror copies
// what it validly holds over the local preferences.
#include "engine/core/world.hpp"
#include "engine/kits/cloud_store.hpp"
#include "plugins/native/player_prefs_auto_sync.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder("cloud");
    engine::World world;
    engine::CloudKeyValueStore::Reset();
    engine::CloudKeyValueStore::settings().folder = folder.path() / "cloud";
    engine::CloudKeyValueStore::settings().deviceId = "this installation";
    folder.Write("cloud/kvstore.json", data, size);
    if (engine::CloudKeyValueStore* store = engine::CloudKeyValueStore::defaultStore()) store->Poll();
    game_native::PlayerPrefsAutoSync::iCloudChanged();
    game_native::PlayerPrefsAutoSync::Reset();
    return 0;
}
