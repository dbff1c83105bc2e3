#pragma once
#include <memory>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/scene/asset_registry.hpp"
#include "engine/scene/data_folder.hpp"

namespace game {

// The asset at a data path of the translation manager: none for the empty path, and none, logged, for a
// path that cannot be loaded, so an element shows nothing rather than the previous language's asset.
template <class T>
std::shared_ptr<T> LoadLocalisedAsset(const std::string& path) {
    if (path.empty()) return nullptr;
    try {
        return engine::AssetRegistry::Instance().Load<T>(engine::DataFolder::Current(), path);
    } catch (const engine::DataError& error) {
        engine::Debug::LogError(error.what());
        return nullptr;
    }
}

}  // namespace game
