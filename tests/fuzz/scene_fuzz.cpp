// Scene and prefab files: whatever a file holds, it is read, its objects are made with the game's components,
// instantiated as a prefab and run for a few frames (physics included) without a crash.
#include "engine/core/world.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_reader.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder("scene");
    folder.Write("scene.json", data, size);
    engine::World world;
    engine::DataFolder data_folder(folder.path());
    try {
        engine::SceneReader(data_folder, "scene.json").Build(data_folder.ReadJson("scene.json", engine::kSceneFormat));
    } catch (const engine::DataError&) {
        return 0;
    }
    if (const engine::Prefab* prefab = engine::Prefab::Load(data_folder, "scene.json")) engine::Instantiate(*prefab);
    world.Run(3, 0.02f);
    return 0;
}
