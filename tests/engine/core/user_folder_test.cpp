/*
 * Checks which folder UserFolder::Path answers with: one chosen through Set, else one under
 * XDG_DATA_HOME, else one under HOME. Both the choice and the environment belong to the whole
 * process, so the fixture and a scoped guard put them back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/user_folder.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because changing the variable may invalidate the pointer from
        // getenv. old_ stays without a value if the variable was not set, and the destructor then
        // unsets it.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override { chosen_ = UserFolder::Path(); }
    // Runs before temp_ is destroyed, so the setting no longer points into a folder about to
    // vanish.
    void TearDown() override { UserFolder::Set(chosen_); }

    engine_test::TempFolder temp_;
    std::filesystem::path chosen_;
};

}  // namespace

TEST_F(UserFolderTest, ChosenFolderWinsAndIsCreated) {
    // Set as well, to show that the chosen folder wins over it.
    ScopedEnv data("XDG_DATA_HOME", (temp_ / "xdg").string().c_str());
    UserFolder::Set(temp_ / "given" / "deeper");
    EXPECT_EQ(UserFolder::Path(), temp_ / "given" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "given" / "deeper"));
}

TEST_F(UserFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::filesystem::path expected;
    };
    const std::filesystem::path fromHome = temp_ / "home" / ".local" / "share" / "ambrix";
    const Case cases[] = {
        {(temp_ / "xdg").string(), temp_ / "xdg" / "ambrix"},
        {std::nullopt, fromHome},
        {"", fromHome},
        {"relative/data", fromHome},
    };
    ScopedEnv home("HOME", (temp_ / "home").string().c_str());
    // An empty path withdraws the choice, so the defaults apply.
    UserFolder::Set({});
    for (const Case& c : cases) {
        // Made anew for each case and undone before the next.
        ScopedEnv data("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        EXPECT_EQ(UserFolder::Path(), c.expected) << c.xdg.value_or("(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}
