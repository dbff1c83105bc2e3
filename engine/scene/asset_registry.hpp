#pragma once
// Assets that data files name by their data path: sprites, materials, fonts, sounds, controllers. Each asset type
// registers a loader once; a file is then loaded once per data folder and shared by every field that names it,
// and the registry keeps the path each asset came from so a saved scene names it again. A type without a
// loader cannot be named in a file.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

class AssetRegistry {
public:
    // Reads the asset of a data path, throwing DataError naming the file when it cannot.
    using Loader = std::function<std::shared_ptr<Object>(const DataFolder& folder, const std::string& path)>;

    static AssetRegistry& Instance();

    template <class T>
    bool Register(std::string typeName, std::shared_ptr<T> (*load)(const DataFolder&, const std::string&)) {
        types_[typeid(T)] = {std::move(typeName), [load](const DataFolder& folder, const std::string& path) {
                                 return std::shared_ptr<Object>(load(folder, path));
                             }};
        return true;
    }

    // The registered name of the type ("Sprite"), or null when it has no loader.
    const std::string* NameOf(std::type_index type) const;

    // The asset of that type at that path, read on first use and answered from memory afterwards. Throws
    // DataError when the type has no loader or the file cannot be loaded; a failed file is tried again next time.
    // Main thread only.
    std::shared_ptr<Object> Load(std::type_index type, const DataFolder& folder, const std::string& path);
    template <class T>
    std::shared_ptr<T> Load(const DataFolder& folder, const std::string& path) {
        return std::static_pointer_cast<T>(Load(typeid(T), folder, path));
    }

    // The data path an asset was loaded from, or null for one made in code or read around the registry.
    const std::string* PathOf(const Object* asset) const;

private:
    struct Type {
        std::string name;
        Loader load;
    };

    std::unordered_map<std::type_index, Type> types_;
    // By type and the file's full path, so two data folders never share an entry.
    std::map<std::pair<std::type_index, std::filesystem::path>, std::shared_ptr<Object>> loaded_;
    // The same by type, folder and data path as written, so a path named again is found without working out its
    // file anew; a scene names the same few assets hundreds of times.
    std::map<std::tuple<std::type_index, std::string, std::string>, std::shared_ptr<Object>, std::less<>> named_;
    std::unordered_map<const Object*, std::string> paths_;
};

}  // namespace engine
