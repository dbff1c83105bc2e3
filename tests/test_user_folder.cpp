// Every test runs with the user folder in a temporary folder, so no test reads or writes the real user's files.
#include <gtest/gtest.h>

#include "engine/core/user_folder.hpp"
#include "tests/engine/core/temp_folder.hpp"

namespace {

class TemporaryUserFolder : public ::testing::Environment {
public:
    void SetUp() override { engine::UserFolder::Set(folder_ / "user"); }
    void TearDown() override { engine::UserFolder::Set({}); }

private:
    engine_test::TempFolder folder_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TemporaryUserFolder);

}  // namespace
