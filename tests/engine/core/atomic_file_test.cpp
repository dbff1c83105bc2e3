#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override {
        SetAtomicWriteHook({});
        Debug::SetStderrEnabled(true);
    }

    engine_test::TempFolder folder_;
};

}  // namespace

TEST_F(AtomicFileTest, CreatesThenReplacesLeavingOnlyTheTarget) {
    const auto target = folder_ / "data.json";
    const std::string large(1 << 20, 'x');
    for (const std::string& contents : {std::string("first"), large, std::string()}) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(target, contents, &error)) << error;
        EXPECT_EQ(folder_.Read("data.json"), contents);
        EXPECT_EQ(folder_.Names(), std::vector<std::string>{"data.json"});
    }
}

TEST_F(AtomicFileTest, FailureSaysWhyAndLeavesNoTemporaryFile) {
    std::filesystem::create_directory(folder_ / "taken");
    folder_.Write("taken/inside", "kept");
    struct Case {
        std::filesystem::path target;
        std::string mentioned;
    };
    const Case cases[] = {
        {folder_ / "taken", "cannot replace"},
        {folder_ / "missing" / "data.json", "cannot create a temporary file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.target, "new", &error)) << c.target;
        EXPECT_NE(error.find(c.mentioned), std::string::npos) << error;
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
    }
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"taken"});
    EXPECT_EQ(folder_.Read("taken/inside"), "kept");
}

TEST_F(AtomicFileTest, CrashBeforeRenameKeepsOldContentWhole) {
    const auto target = folder_ / "data.json";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    std::filesystem::path seen;
    SetAtomicWriteHook([&](const std::filesystem::path& temporary) {
        seen = temporary;
        throw std::runtime_error("crash");
    });
    EXPECT_THROW(WriteFileAtomically(target, "new"), std::runtime_error);
    EXPECT_EQ(folder_.Read("data.json"), "old");
    EXPECT_EQ(seen.parent_path(), folder_.path());
    EXPECT_EQ(folder_.Read(seen.filename()), "new");
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryDamagedCopyAndLogsWhy) {
    const auto file = folder_ / "records.json";
    LogCapture log;
    std::vector<std::filesystem::path> moved;
    for (const std::string contents : {"first {", "second ["}) {
        folder_.Write("records.json", contents);
        moved.push_back(MoveAside(file, "not valid JSON"));
        ASSERT_FALSE(moved.back().empty());
        EXPECT_EQ(folder_.Read(moved.back().filename()), contents);
        EXPECT_TRUE(std::regex_match(moved.back().filename().string(),
                                     std::regex(R"(records\.json\.damaged-\d{8}T\d{6}Z(-\d+)?)")))
            << moved.back();
    }
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_EQ(folder_.Read(moved[0].filename()), "first {");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, file.string() + " is damaged (not valid JSON)"));
}

TEST_F(AtomicFileTest, MoveAsideOfMissingFileIsLoggedFailure) {
    LogCapture log;
    EXPECT_TRUE(MoveAside(folder_ / "absent.json", "bad").empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "absent.json is damaged (bad) and cannot be moved aside"));
}
