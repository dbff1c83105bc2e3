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
    auto key = std::make_pair(type, folder.Resolve(path).lexically_normal());
    if (auto cached = loaded_.find(key); cached != loaded_.end()) return cached->second;
    std::shared_ptr<Object> asset = it->second.load(folder, path);
    loaded_.emplace(key, asset);
    paths_.emplace(asset.get(), path);
    return asset;
}

const std::string* AssetRegistry::PathOf(const Object* asset) const {
    auto it = paths_.find(asset);
    return it == paths_.end() ? nullptr : &it->second;
}

}  // namespace engine
