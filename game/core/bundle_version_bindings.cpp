#include "game/core/bundle_version_bindings.hpp"

#include <cstdlib>

#include "plugins/native/bundle_version.h"

namespace game {

std::optional<std::string> BundleVersionBindings::bundleVersion;
int BundleVersionBindings::nativeCalls = 0;

std::string BundleVersionBindings::GetBundleVersion() {
    if (bundleVersion) return *bundleVersion;
    return FetchBundleVersion();
}

std::string BundleVersionBindings::FetchBundleVersion() {
    bundleVersion = GetBundleVersionNative();
    return *bundleVersion;
}

std::string BundleVersionBindings::GetBundleVersionNative() {
    ++nativeCalls;
    char* raw = GetBundleVersionString();
    if (!raw) return {};
    std::string version(raw);
    std::free(raw);
    return version;
}

}  // namespace game
