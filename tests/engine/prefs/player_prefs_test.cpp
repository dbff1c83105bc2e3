/*
 * Checks the process-wide PlayerPrefs: which file it reads, when it reads it and what survives a
 * change of file. Because that state outlives a test, the fixture restores the user folder and the
 * file choice afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/user_folder.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "tests/engine/prefs/prefs_test_fixture.hpp"

using namespace engine;

namespace {

class PlayerPrefsTest : public PrefsTestFixture {
protected:
    void SetUp() override {
        PrefsTestFixture::SetUp();
        userFolder_ = UserFolder::Path();
    }
    void TearDown() override {
        // Goes first, since the listener refers to a local of the test body that no longer exists.
        // Zero means none was added.
        if (listener_) PlayerPrefs::RemoveChangeListener(listener_);
        PlayerPrefs::UseFile({});
        UserFolder::Set(userFolder_);
        PrefsTestFixture::TearDown();
    }

    std::filesystem::path userFolder_;
    int listener_ = 0;
};

}  // namespace

TEST_F(PlayerPrefsTest, UsesTheUserFolderFileReadOnFirstUse) {
    // Choosing the file reads nothing yet, so the folder and file can still be prepared before
    // GetInt loads them.
    PlayerPrefs::UseFile({});
    UserFolder::Set(folder_ / "user");
    std::filesystem::create_directory(folder_ / "user");
    folder_.Write("user/prefs.json", R"({"version": 2, "entries": {"best": {"int": 12}}})");

    EXPECT_EQ(PlayerPrefs::GetInt("best"), 12);
    PlayerPrefs::SetString("name", "Ada");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PrefsStore(folder_ / "user" / "prefs.json").Entries(), (PrefDictionary{{"best", 12}, {"name", "Ada"}}));
}

TEST_F(PlayerPrefsTest, UseFileRereadsDroppingUnsavedChangesAndKeepsListeners) {
    int heard = 0;
    listener_ = PlayerPrefs::AddChangeListener([&] { ++heard; });
    PlayerPrefs::UseFile(file_);
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 2);

    PlayerPrefs::UseFile(file_);
    EXPECT_EQ(PlayerPrefs::Entries(), (PrefDictionary{{"saved", 1}}));
    PlayerPrefs::ReplaceAll({{"other", 3.5f}});
    EXPECT_EQ(PlayerPrefs::GetFloat("other"), 3.5f);
    // Two SetInt calls and one ReplaceAll; Save and UseFile notify nobody.
    EXPECT_EQ(heard, 3);
}
