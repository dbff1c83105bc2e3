/*
 * Checks what CrashReporting keeps from Init and what it writes to crash_report.txt when a process
 * dies by a signal or by std::terminate. The crashes run inside EXPECT_DEATH, so Init and the
 * failure happen in the child and the test process carries on. The fixture points the user folder
 * at a temporary one and sets the former one back afterwards.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <stdexcept>

#include "engine/core/user_folder.hpp"
#include "engine/kits/crash_reporting.hpp"
#include "tests/engine/core/temp_folder.hpp"

using engine::CrashReporting;

namespace {

// The crash happens in a child process; the report is read back from the folder it shares with the test.
class CrashReportingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::UserFolder::Set(folder_.path()); }
    void TearDown() override { engine::UserFolder::Set(previous_); }

    // Read while the fixture is constructed, which is before SetUp changes the folder.
    std::filesystem::path previous_ = engine::UserFolder::Path();
    engine_test::TempFolder folder_;
};

}  // namespace

TEST_F(CrashReportingTest, RecordsWhatItWasGiven) {
    CrashReporting::Init("project", "4.5.6", "extra");
    EXPECT_TRUE(CrashReporting::initialised());
    EXPECT_EQ(CrashReporting::projectId(), "project");
    EXPECT_EQ(CrashReporting::version(), "4.5.6");
    EXPECT_EQ(CrashReporting::text(), "extra");
    EXPECT_EQ(CrashReporting::ReportFile(), folder_ / "crash_report.txt");
    EXPECT_FALSE(std::filesystem::exists(CrashReporting::ReportFile())) << "no report without a crash";
}

TEST_F(CrashReportingTest, FatalSignalWritesAReport) {
    for (int number : {SIGSEGV, SIGFPE, SIGABRT}) {
        // A report left by the previous signal would let this round pass without anything being
        // written.
        std::filesystem::remove(folder_ / "crash_report.txt");
        EXPECT_DEATH(
            {
                CrashReporting::Init("project", "7.8.9", "");
                std::raise(number);
            },
            "");
        std::string report = folder_.Read("crash_report.txt");
        EXPECT_NE(report.find("version: 7.8.9\n"), std::string::npos) << report;
        EXPECT_NE(report.find("reason: SIG"), std::string::npos) << report;
    }
}

TEST_F(CrashReportingTest, TerminateWritesAReportThatTheAbortKeeps) {
    EXPECT_DEATH(
        {
            CrashReporting::Init("project", "1.0.2", "");
            try {
                // Terminating inside the handler keeps this exception current, so its message can
                // be part of the report.
                throw std::runtime_error("out of luck");
            } catch (...) {
                std::terminate();
            }
        },
        "");
    std::string report = folder_.Read("crash_report.txt");
    EXPECT_NE(report.find("version: 1.0.2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("reason: std::terminate, uncaught exception: out of luck\n"), std::string::npos) << report;
    // std::terminate goes on to abort, which raises SIGABRT. The report about the exception must
    // survive that second event, as it says more than the signal name.
    EXPECT_EQ(report.find("SIGABRT"), std::string::npos) << report;
}
