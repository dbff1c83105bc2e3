/*
 * Loads assets through the loader registered for their type and shares them through two caches. A
 * request is looked up by its path as written, then by its normalised file path, and only then
 * read.
 */
#include "engine/scene/asset_registry.hpp"

namespace engine {

AssetRegistry& AssetRegistry::Instance() {
    static AssetRegistry registry;
    return registry;
}

const std::string* AssetRegistry::NameOf(std::type_index type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second.name;
}

std::shared_ptr<Object> AssetRegistry::Load(std::type_index type, const DataFolder& folder, const std::string& path) {
    auto it = types_.find(type);
    if (it == types_.end()) throw DataError(path + ": assets of this type cannot be loaded from files");
    if (auto named = named_.find(std::forward_as_tuple(type, folder.root().native(), path)); named != named_.end())
        return named->second;
    // Spellings of one file meet here: "a/./b.png" and "a/b.png" normalise to the same key and
    // share one asset.
    auto key = std::make_pair(type, folder.Resolve(path).lexically_normal());
    auto cached = loaded_.find(key);
    if (cached == loaded_.end()) {
        cached = loaded_.emplace(key, it->second.load(folder, path)).first;
        // PathOf answers with the spelling that loaded the asset first. The raw pointer stays
        // valid as a key because loaded_ keeps its entries.
        paths_.emplace(cached->second.get(), path);
    }
    named_.emplace(std::make_tuple(type, folder.root().native(), path), cached->second);
    return cached->second;
}

const std::string* AssetRegistry::PathOf(const Object* asset) const {
    auto it = paths_.find(asset);
    return it == paths_.end() ? nullptr : &it->second;
}

}  // namespace engine
