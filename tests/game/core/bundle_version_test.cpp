#include <gtest/gtest.h>

#include "game/core/bundle_version_bindings.hpp"

using game::BundleVersionBindings;

TEST(BundleVersion, FetchedOnceAndUnchanged) {
    BundleVersionBindings::bundleVersion.reset();
    int before = BundleVersionBindings::nativeCalls;
    std::string a = BundleVersionBindings::GetBundleVersion();
    std::string b = BundleVersionBindings::GetBundleVersion();
    std::string c = BundleVersionBindings::GetBundleVersion();
    EXPECT_EQ(BundleVersionBindings::nativeCalls - before, 1);
    EXPECT_EQ(a, AMBRIX_TEST_VERSION);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
}
