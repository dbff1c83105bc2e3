/*
 * Loads prefab files on demand and keeps one Prefab per file in a cache owned by the current
 * world. Load turns the path into a key and returns the cached entry while its root lives.
 * Otherwise it reads the file and has a SceneReader build it under the shared inactive holder,
 * inside one world batch. Of searches the same cache from root object to prefab.
 */
#include "engine/scene/prefab.hpp"

#include <map>
#include <memory>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_reader.hpp"

namespace engine {
namespace {

// The prefabs of one world, by the file's full path so two data folders never share an entry, and the inactive
// holder their objects live under.
class PrefabCache : public WorldSubsystem {
public:
    explicit PrefabCache(World& world) : world_(world) {}

    std::map<std::string, std::unique_ptr<Prefab>> prefabs;

    Transform* Holder() {
        if (!holder_) {
            holder_ = world_.CreateGameObject("Prefabs");
            holder_->SetActive(false);
            holder_->hideFlags = HideAndDontSave;
            Object::DontDestroyOnLoad(holder_.Get());
        }
        return holder_->transform();
    }

private:
    World& world_;
    Ref<GameObject> holder_;
};

PrefabCache& Cache() { return World::Current().Subsystem<PrefabCache>(); }

}  // namespace

Prefab* Prefab::Load(const std::string& path) { return Load(DataFolder::Current(), path); }

Prefab* Prefab::Load(const DataFolder& folder, const std::string& path) {
    PrefabCache& cache = Cache();
    std::string key;
    nlohmann::json document;
    try {
        key = folder.Resolve(path).lexically_normal().string();
        // Indexing inserts a null entry for a new key, and it stays if ReadJson throws, which is
        // why Of tests each pointer. An entry whose root is gone is read again.
        auto& cached = cache.prefabs[key];
        if (cached && cached->root()) return cached.get();
        document = folder.ReadJson(path, kSceneFormat);
    } catch (const DataError& e) {
        Debug::LogError(std::string("Prefab not loaded: ") + e.what());
        return nullptr;
    }
    // A reload refills the existing Prefab object, so pointers handed out earlier stay valid.
    // Nested loads started by Link may add entries, but std::map does not move its nodes, so this
    // reference holds.
    auto& cached = cache.prefabs[key];
    if (!cached) cached = std::make_unique<Prefab>();
    cached->path_ = path;
    World& world = World::Current();
    world.BeginBatch();
    std::vector<GameObject*> roots;
    World::Guard([&] {
        SceneReader reader(folder, path);
        roots = reader.Make(document, cache.Holder());
        // Known before its references are resolved, so prefabs that refer to each other load.
        if (roots.size() == 1) cached->root_ = roots.front();
        reader.Link();
    });
    world.EndBatch();
    if (roots.size() == 1) return cached.get();
    Debug::LogError("Prefab not loaded: " + path + ": holds " + std::to_string(roots.size()) +
                    " root objects; a prefab has exactly one");
    // root_ was not set for this count, so a later Load reads the file again.
    for (GameObject* root : roots) Object::DestroyImmediate(root);
    return nullptr;
}

const Prefab* Prefab::Of(const GameObject* root) {
    if (!root) return nullptr;
    for (auto& [key, prefab] : Cache().prefabs)
        if (prefab && prefab->root() == root) return prefab.get();
    return nullptr;
}

}  // namespace engine
