/*
 * Checks that WriteFileAtomically swaps in new contents without harming the old ones on failure,
 * and that MoveAside keeps a damaged file under another name. Each test works in its own temporary
 * folder and inspects what is left there. A hook called between writing the temporary file and
 * replacing the target lets one test break off at that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

// True for "<file>.damaged-YYYYMMDDTHHMMSSZ", with "-<n>" after it when that name was taken.
bool IsDamagedName(const std::string& name, const std::string& file) {
    const std::string prefix = file + ".damaged-";
    const std::string shape = "########T######Z";  // '#' stands for a digit
    // The length check comes first because the loop below indexes 16 characters past the prefix.
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + shape.size()) return false;
    // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (size_t i = 0; i < shape.size(); ++i) {
        char c = name[prefix.size() + i];
        if (shape[i] == '#' ? !digit(c) : c != shape[i]) return false;
    }
    const std::string rest = name.substr(prefix.size() + shape.size());
    // "-2" passes, while "-" and "-2a" do not. The size test is needed because all_of is true for
    // an empty range.
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' && std::all_of(rest.begin() + 1, rest.end(), digit));
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    // The hook and the stderr switch outlive the fixture, so both are reset here, which also
    // happens after a failed assertion. A hook left in place would still hold references to a
    // finished test's locals.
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
    // Going from a megabyte to an empty string shows that no old bytes remain after a shorter
    // write.
    for (const std::string& contents : {std::string("first"), large, std::string()}) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(target, contents, &error)) << error;
        EXPECT_EQ(folder_.Read("data.json"), contents);
        EXPECT_EQ(folder_.Names(), std::vector<std::string>{"data.json"});
    }
}

TEST_F(AtomicFileTest, FailureSaysWhyAndLeavesNoTemporaryFile) {
    // A directory with something in it cannot be replaced by a file, so the write fails late,
    // after the temporary file exists. The other case fails early, because its parent folder is
    // absent.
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
    // Throwing here stands for a crash: the new contents are written, but the target has not been
    // replaced.
    SetAtomicWriteHook([&](const std::filesystem::path& temporary) {
        seen = temporary;
        throw std::runtime_error("crash");
    });
    EXPECT_THROW(WriteFileAtomically(target, "new"), std::runtime_error);
    EXPECT_EQ(folder_.Read("data.json"), "old");
    // The temporary file sits beside its target, which keeps the rename within one folder. After
    // such a crash it stays behind with the complete new contents, unlike after an ordinary
    // failure.
    EXPECT_EQ(seen.parent_path(), folder_.path());
    EXPECT_EQ(folder_.Read(seen.filename()), "new");
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryDamagedCopyAndLogsWhy) {
    const auto file = folder_ / "records.json";
    LogCapture log;
    std::vector<std::filesystem::path> moved;
    // The two rounds usually fall within the same second, so the second name needs its "-<n>"
    // suffix to avoid overwriting the first copy.
    for (const std::string contents : {"first {", "second ["}) {
        folder_.Write("records.json", contents);
        moved.push_back(MoveAside(file, "not valid JSON"));
        ASSERT_FALSE(moved.back().empty());
        EXPECT_EQ(folder_.Read(moved.back().filename()), contents);
        EXPECT_TRUE(IsDamagedName(moved.back().filename(), "records.json")) << moved.back();
    }
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_EQ(folder_.Read(moved[0].filename()), "first {");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, file.string() + " is damaged (not valid JSON)"));
}

TEST_F(AtomicFileTest, MoveAsideOfMissingFileIsLoggedFailure) {
    LogCapture log;
    // An empty path is how MoveAside reports failure; it does not throw.
    EXPECT_TRUE(MoveAside(folder_ / "absent.json", "bad").empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "absent.json is damaged (bad) and cannot be moved aside"));
}
