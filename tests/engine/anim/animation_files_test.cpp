/*
 * Checks the loaders for controller and clip files with JSON written to a temporary folder.
 * Malformed texts go through ErrorOf, which saves one as bad.json, loads it and returns the
 * exception's message for comparison with a table. Errors of form throw DataError, while a clip or
 * sprite that cannot be read is logged and the rest still loads. The last test looks at what a
 * good clip becomes in memory.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_files.hpp"
#include "engine/core/debug.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

class AnimationFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is static and outlasts the fixture, so TearDown has to switch it back on for
        // tests that run later.
        Debug::SetStderrEnabled(false);
        // A valid clip for the controller texts to name, so that the blend cases fail on the field
        // they test and not on an unreadable clip.
        data.Write("ok.json", R"({"format": 1, "length": 1})");
    }
    void TearDown() override { Debug::SetStderrEnabled(true); }

    // Returns the message of the DataError, or "(loaded)" when nothing was thrown. No expected
    // message occurs in that text, so a malformed file that gets accepted fails the comparison and
    // the output says why. An exception of another type is not caught here and fails the test by
    // itself.
    template <class Load>
    std::string ErrorOf(Load load, const std::string& text) {
        data.Write("bad.json", text);
        try {
            load(folder, "bad.json");
        } catch (const DataError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    // Must stay above folder, whose initializer calls data.path(): members are initialized in the
    // order of their declaration.
    engine_test::TempFolder data;
    DataFolder folder{data.path()};
};

// The message need only be a part of the error text, since the tests search for it.
struct Case {
    const char* text;
    const char* message;
};

}  // namespace

TEST_F(AnimationFilesTest, MalformedControllersNameTheFileAndTheField) {
    // Paths in the messages count from 0, so states[1].name is the second state. Two thresholds of
    // 1 already break the ascending rule: equal values are refused, not only falling ones.
    const Case cases[] = {
        {R"({"format": 1, "states": []})", "bad.json: states: a controller needs at least one state"},
        {R"({"format": 1, "states": [{"name": "A"}, {"name": "A"}]})", "bad.json: states[1].name: a second state named \"A\""},
        {R"({"format": 1, "parameters": [{"name": "P", "type": "Double"}], "states": [{"name": "A"}]})",
         "bad.json: parameters[0].type: unknown parameter type \"Double\""},
        {R"({"format": 1, "parameters": [{"name": "T", "type": "Trigger", "default": true}], "states": [{"name": "A"}]})",
         "bad.json: parameters[0].default: a trigger has no default"},
        {R"({"format": 1, "states": [{"name": "A", "transitions": [{"to": "B"}]}]})",
         "bad.json: states[0].transitions[0].to: no state named \"B\""},
        {R"({"format": 1, "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X", "mode": "If"}]}]}]})",
         "bad.json: states[0].transitions[0].conditions[0].parameter: no parameter named \"X\""},
        {R"({"format": 1, "parameters": [{"name": "T", "type": "Trigger"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "Greater", "threshold": 1}]}]}]})",
         "states[0].transitions[0].conditions[0].mode: the mode Greater does not suit the parameter's type"},
        {R"({"format": 1, "parameters": [{"name": "N", "type": "Int"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "N", "mode": "Equals"}]}]}]})",
         "states[0].transitions[0].conditions[0].threshold: missing"},
        {R"({"format": 1, "states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 1}]})",
         "bad.json: anyState[0].exitTime: any-state transitions have no exit time"},
        {R"({"format": 1, "parameters": [{"name": "B", "type": "Bool"}],
             "states": [{"name": "A", "blend": {"parameter": "B", "motions": [{"clip": "ok.json", "threshold": 0}]}}]})",
         "bad.json: states[0].blend.parameter: a blend needs a Float parameter"},
        {R"({"format": 1, "parameters": [{"name": "F", "type": "Float"}],
             "states": [{"name": "A", "blend": {"parameter": "F", "motions": [{"clip": "ok.json", "threshold": 1}, {"clip": "ok.json", "threshold": 1}]}}]})",
         "bad.json: states[0].blend.motions[1].threshold: thresholds must ascend"},
        {R"({"format": 1, "states": [{"name": "A", "speed": -1}]})", "bad.json: states[0].speed: must be 0 or more"},
        {R"({"format": 1, "states": [{"name": "A"}], "defaultState": "Z"})", "bad.json: defaultState: no state named \"Z\""},
        {R"({"format": 3, "states": [{"name": "A"}]})", "bad.json: format 3 is newer than this build reads"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(LoadAnimatorController, c.text);
        // Some expected messages leave out the file name, so this searches instead of comparing
        // whole texts. The JSON is printed on failure because the cases share this one line and
        // could not be told apart otherwise.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n gave: " << error;
    }
}

TEST_F(AnimationFilesTest, MalformedClipsNameTheFileAndTheField) {
    // An event at 2 lies beyond a length of 1. For the key times 0.5 and 0.2 the message names
    // keys[1], the first key that is earlier than the one before it.
    const Case cases[] = {
        {R"({"format": 1})", "bad.json: length: missing"},
        {R"({"format": 1, "length": -1})", "bad.json: length: must be 0 or more"},
        {R"({"format": 1, "length": 1, "events": [{"time": 2, "function": "F"}]})", "bad.json: events[0].time: beyond the clip's length"},
        {R"({"format": 1, "length": 1, "events": [{"time": 0, "function": ""}]})", "bad.json: events[0].function: must not be empty"},
        {R"({"format": 1, "length": 1, "events": [{"time": 0, "function": "F", "argument": [1]}]})",
         "bad.json: events[0].argument: expected a whole number, a number, a text or true or false"},
        {R"({"format": 1, "length": 1, "curves": [{"component": "Transform", "property": "position.x", "keys": [[0, 1]]}]})",
         "bad.json: curves[0].property: Transform has no animated property \"position.x\""},
        {R"({"format": 1, "length": 1, "curves": [{"component": "GameObject", "property": "visible", "keys": [[0, 1]]}]})",
         "bad.json: curves[0].property: GameObject has no animated property"},
        {R"({"format": 1, "length": 1, "curves": [{"component": "Transform", "property": "localScale.x", "keys": [[0.5, 1], [0.2, 2]]}]})",
         "bad.json: curves[0].keys[1]: keys must be in time order"},
        {R"({"format": 1, "length": 1, "curves": [{"component": "Transform", "property": "localScale.x", "keys": []}]})",
         "bad.json: curves[0].keys: a curve needs at least one key"},
        {R"({"format": 1, "length": 1, "curves": [{"component": "X", "property": "p", "interpolation": "cubic", "keys": [[0, 1]]}]})",
         "bad.json: curves[0].interpolation: expected \"linear\" or \"constant\""},
        {R"({"format": 1, "length": 1, "sprites": [{"keys": [[0, 3]]}]})", "bad.json: sprites[0].keys[0]: expected [time, \"sprite path\"]"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(LoadAnimationClip, c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n gave: " << error;
    }
}

TEST_F(AnimationFilesTest, WhatCanBeLoadedStillLoads) {
    // The problems in this test are logged and not thrown, so the log is where they show.
    LogCapture log;
    data.Write("c.json", R"({"format": 1, "states": [{"name": "Broken", "clip": "missing.json"}, {"name": "Fine", "clip": "ok.json"}]})");
    auto controller = LoadAnimatorController(folder, "c.json");
    // Stops the test on a null controller, which the lines below would dereference.
    ASSERT_TRUE(controller);
    // The state keeps its place in the list and only its clip is empty, so the index of the state
    // after it does not shift.
    EXPECT_FALSE(controller->states[0].clip);
    EXPECT_TRUE(controller->states[1].clip);
    EXPECT_TRUE(log.Contains(LogType::Error, "c.json: states[0].clip: the state plays nothing: missing.json: cannot be read"));

    data.Write("s.json", R"({"format": 1, "length": 1, "sprites": [{"keys": [[0, "nope.png"], [0.5, "nope.png"]]}]})");
    auto clip = LoadAnimationClip(folder, "s.json");
    // Both keys remain although neither image exists; only their sprites are empty, and the timing
    // of the curve is unchanged.
    ASSERT_EQ(clip->spriteCurves[0].keys.size(), 2u);
    EXPECT_FALSE(clip->spriteCurves[0].keys[0].sprite);
    // The capture covers both loads: one error comes from missing.json above and one from
    // nope.png, which two keys name. Reporting per key would make it 3.
    EXPECT_EQ(log.Count(LogType::Error), 2) << "each missing sprite is told once";
}

TEST_F(AnimationFilesTest, ClipEventsAreSortedAndFlagCurvesHoldTheirKeys) {
    // The file lists B at 1.5, A and A2 at 0.5 and C at 1; by time that becomes A, A2, C, B. The
    // tie between A and A2 is there to show that the sort is stable.
    data.Write("clip.json", R"({"format": 1, "length": 2, "loop": true,
        "events": [{"time": 1.5, "function": "B", "argument": 2.5}, {"time": 0.5, "function": "A", "argument": 3},
                   {"time": 0.5, "function": "A2", "argument": "x"}, {"time": 1, "function": "C", "argument": true}],
        "curves": [{"path": "Child", "component": "AnyType", "property": "enabled", "keys": [[0, 0], [1, 1]]}]})");
    auto clip = LoadAnimationClip(folder, "clip.json");
    ASSERT_EQ(clip->events.size(), 4u);
    EXPECT_EQ(clip->events[0].functionName, "A");
    EXPECT_EQ(clip->events[1].functionName, "A2") << "equal times keep the file's order";
    // std::get throws if the variant holds another type, so these lines also check the type chosen
    // for each JSON value: 3 becomes an int, 2.5 a float.
    EXPECT_EQ(std::get<int>(clip->events[0].argument), 3);
    EXPECT_EQ(std::get<std::string>(clip->events[1].argument), "x");
    EXPECT_EQ(std::get<bool>(clip->events[2].argument), true);
    EXPECT_EQ(std::get<float>(clip->events[3].argument), 2.5f);
    EXPECT_TRUE(clip->loop);
    // The file names no interpolation for this curve. On an "enabled" property the key at 0 holds
    // until the key at 1, so 0.9 gives 0, where a linear curve would give 0.9.
    EXPECT_EQ(clip->curves[0].curve.Evaluate(0.9f), 0) << "a flag does not slide between its keys";
    EXPECT_EQ(clip->curves[0].binding.path, "Child");
}
