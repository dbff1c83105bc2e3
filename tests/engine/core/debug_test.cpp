/*
 * Checks that a LogCapture records messages by kind while it exists, and that one made later holds
 * only what is logged after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/debug.hpp"

using namespace engine;

TEST(Debug, CaptureSeesEveryKindUntilDestroyed) {
    Debug::SetStderrEnabled(false);
    {
        LogCapture capture;
        Debug::Log("plain");
        Debug::LogError("broken");
        Debug::LogException(std::runtime_error("thrown"));
        EXPECT_TRUE(capture.Contains(LogType::Log, "plain"));
        EXPECT_TRUE(capture.Contains(LogType::Error, "broken"));
        EXPECT_TRUE(capture.Contains(LogType::Exception, "thrown"));
        // Text is matched together with its kind, so a plain message is not found among the
        // errors.
        EXPECT_FALSE(capture.Contains(LogType::Error, "plain"));
        EXPECT_EQ(capture.Count(LogType::Error), 1);
    }
    LogCapture later;
    Debug::Log("after");
    EXPECT_EQ(later.entries().size(), 1u);
    Debug::SetStderrEnabled(true);
}
