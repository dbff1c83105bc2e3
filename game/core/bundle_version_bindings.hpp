#pragma once
#include <optional>
#include <string>

namespace game {

// The app version, asked of the native side once per process and kept.
struct BundleVersionBindings {
    static std::optional<std::string> bundleVersion;

    static std::string GetBundleVersion();
    static std::string FetchBundleVersion();
    static std::string GetBundleVersionNative();
    // Counts native calls so tests can check the answer is cached.
    static int nativeCalls;
};

}  // namespace game
