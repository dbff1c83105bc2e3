/*
 * Reads the app version through a native function and caches it; FetchBundleVersion asks again
 * even when a value is cached.
 */
#include "game/core/bundle_version_bindings.hpp"

#include <cstdlib>

namespace game {

std::string BundleVersionBindings::GetBundleVersion() {
    if (bundleVersion) return *bundleVersion;
    return FetchBundleVersion();
}

std::string BundleVersionBindings::FetchBundleVersion() {
    // An empty answer is cached too, so GetBundleVersion does not ask again.
    bundleVersion = GetBundleVersionNative();
    return *bundleVersion;
}

std::string BundleVersionBindings::GetBundleVersionNative() {
    char* raw = nativeQuery();
    if (!raw) return {};
    std::string version(raw);
    std::free(raw);
    return version;
}

}  // namespace game
