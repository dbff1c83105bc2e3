/*
 * Checks that input text, one JSON object per line, is parsed into events or refused with a
 * message naming the line, and that those events reach Input at their times. The parsed list is
 * handed to a TimedInput, a system in the world's input phase passes it to Input::Update on every
 * step, and the touches are read after the step. Input is static, so the second test resets it
 * before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/host/timed_input.hpp"
#include "engine/input/input.hpp"

using namespace engine;
using namespace engine::host;

TEST(TimedInput, ParsesLinesAndNamesTheBadOne) {
    std::string error;
    // The blank line between the two events is skipped rather than refused.
    auto ok = ParseTimedInput("{\"time\":0.1,\"phase\":\"down\",\"screen\":[10,20]}\n\n{\"time\":0.2,\"phase\":\"up\"}\n", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[0].screen->y, 20);

    const std::pair<const char*, const char*> bad[] = {
        {"{\"time\":0.1,\"phase\":\"tap\"}", "input line 1: phase must be down, move, up or cancel"},
        {"{\"time\":0.5,\"phase\":\"down\"}\n{\"time\":0.1,\"phase\":\"up\"}", "input line 2: time goes backwards"},
        {"not json", "input line 1:"},
    };
    for (auto [text, message] : bad) {
        EXPECT_FALSE(ParseTimedInput(text, error));
        EXPECT_TRUE(error.starts_with(message)) << error;
    }
}

TEST(TimedInput, EventsReachTheEngineAsTouchesWhenTheirTimeComes) {
    World world;
    std::string error;
    TimedInput input(*ParseTimedInput("{\"time\":0.05,\"phase\":\"down\",\"screen\":[100,50]}\n"
                                      "{\"time\":0.1,\"phase\":\"move\",\"screen\":[120,50]}\n"
                                      "{\"time\":0.1,\"phase\":\"up\"}\n",
                                      error));
    Input::Reset();
    world.AddSystem(Phase::Input, [&] { Input::Update(input); });
    std::vector<std::pair<int, TouchPhase>> seen;
    // Eight steps of 0.02 s reach 0.16 s, well past the last event at 0.1 s, so the release is
    // seen too.
    for (int frame = 0; frame < 8; ++frame) {
        world.Step(0.02f);
        for (auto& t : Input::touches()) seen.push_back({frame, t.phase});
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(2, TouchPhase::Began)) << "0.05 s is reached in the third frame";
    EXPECT_EQ(seen.back().second, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0));
    Input::Reset();
}
