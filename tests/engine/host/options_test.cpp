/*
 * Checks the command line parser and the arithmetic of frame pacing, both plain functions that
 * need no window. ParseOptions returns an empty result on failure and puts the reason in its error
 * argument.
 */
#include <gtest/gtest.h>

#include "engine/host/frame_pacing.hpp"
#include "engine/host/options.hpp"

using namespace engine::host;

TEST(HostOptions, ParsesEveryOption) {
    std::string error;
    auto o = ParseOptions({"--data", "d", "--user-dir", "u", "--level", "3", "--headless", "--frames", "120",
                           "--fixed-dt", "0.02", "--input", "in.jsonl", "--trace", "t.jsonl", "--screenshot", "s.png", "--cloud", "c"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->userDir, "u");
    EXPECT_EQ(o->level, 3);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_FLOAT_EQ(o->fixedDt, 0.02f);
    EXPECT_EQ(o->inputFile, "in.jsonl");
    EXPECT_EQ(o->traceFile, "t.jsonl");
    EXPECT_EQ(o->screenshotFile, "s.png");
    EXPECT_EQ(o->cloudDir, "c");
}

TEST(HostOptions, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Several values fail only under a strict reading: "2abc" begins with a valid number, "nan" is
    // accepted by the usual float parsers, and "0" and "-5" are whole numbers out of range. An
    // empty value counts as bad, not as missing.
    const Case cases[] = {
        {{"--fly"}, "unknown option: --fly"},
        {{"--level"}, "missing value for --level"},
        {{"--level", "x"}, "bad value for --level: x"},
        {{"--level", "0"}, "bad value for --level: 0"},
        {{"--frames", "-5"}, "bad value for --frames: -5"},
        {{"--fixed-dt", "nan"}, "bad value for --fixed-dt: nan"},
        {{"--level", "2abc"}, "bad value for --level: 2abc"},
        {{"--cloud", ""}, "bad value for --cloud: "},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(FramePacing, RefreshesPerFrameFollowsTheTargetRate) {
    // The count is 60 / target as a whole number of at least 1: 25 gives 2.4, so 2, and 120 gives
    // 0.5, so 1. Targets of 0 and -1 are paced like 30.
    const std::pair<int, int> cases[] = {{-1, 2}, {0, 2}, {30, 2}, {60, 1}, {120, 1}, {20, 3}, {25, 2}, {1, 60}, {45, 1}};
    for (auto [target, n] : cases) EXPECT_EQ(RefreshesPerFrame(target), n) << target;
    // The interval is that count divided by the display's rate, the second argument; a rate of 0
    // is taken as 60.
    EXPECT_DOUBLE_EQ(FrameInterval(30, 60), 2.0 / 60);
    EXPECT_DOUBLE_EQ(FrameInterval(60, 120), 1.0 / 120);
    EXPECT_DOUBLE_EQ(FrameInterval(60, 0), 1.0 / 60);
}
