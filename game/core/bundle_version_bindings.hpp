#pragma once
#include <optional>
#include <string>

#include "plugins/native/bundle_version.h"

namespace game {

// The app version, asked of the native side once per process and kept.
struct BundleVersionBindings {
    static inline std::optional<std::string> bundleVersion;
    // The native function called across the boundary; tests put a stand-in here.
    static inline char* (*nativeQuery)() = GetBundleVersionString;

    static std::string GetBundleVersion();
    static std::string FetchBundleVersion();
    // The native answer as a text of our own; the native copy is freed. No answer reads as the empty text.
    static std::string GetBundleVersionNative();
};

}  // namespace game
