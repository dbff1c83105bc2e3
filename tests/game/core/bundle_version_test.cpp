/*
 * Checks that the bundle version is asked of the native query once and then kept, even when the
 * query answers null. Each test puts its own function in the static query pointer before the first
 * read. That pointer and the kept value are process-wide, so the fixture empties the value before
 * a test and restores both after it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/bundle_version_bindings.hpp"

using game::BundleVersionBindings;

namespace {

int nativeCalls = 0;

char* CountedQuery() {
    ++nativeCalls;
    return GetBundleVersionString();
}
char* NoVersion() {
    ++nativeCalls;
    return nullptr;
}
char* PaddedVersion() { return strdup(" 1.2.3\n"); }

class BundleVersion : public ::testing::Test {
protected:
    void SetUp() override {
        BundleVersionBindings::bundleVersion.reset();
        nativeCalls = 0;
    }
    void TearDown() override {
        BundleVersionBindings::nativeQuery = GetBundleVersionString;
        BundleVersionBindings::bundleVersion.reset();
    }
};

}  // namespace

TEST_F(BundleVersion, FetchedOnceAndUnchanged) {
    BundleVersionBindings::nativeQuery = CountedQuery;
    std::string a = BundleVersionBindings::GetBundleVersion();
    std::string b = BundleVersionBindings::GetBundleVersion();
    std::string c = BundleVersionBindings::GetBundleVersion();
    EXPECT_EQ(nativeCalls, 1);
    EXPECT_EQ(a, AMBRIX_TEST_VERSION);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
}

TEST_F(BundleVersion, MissingVersionIsTheEmptyTextAndKept) {
    BundleVersionBindings::nativeQuery = NoVersion;
    EXPECT_EQ(BundleVersionBindings::GetBundleVersion(), "");
    EXPECT_EQ(BundleVersionBindings::GetBundleVersion(), "");
    // One call for two reads shows that the null answer was kept as a fetched value, not taken for
    // one still to be fetched.
    EXPECT_EQ(nativeCalls, 1);
}

TEST_F(BundleVersion, NativeTextArrivesByteForByte) {
    BundleVersionBindings::nativeQuery = PaddedVersion;
    EXPECT_EQ(BundleVersionBindings::GetBundleVersion(), " 1.2.3\n");
}
