/*
 * Taps toggles on the screen and follows both their state and the order in which they report
 * changes. MakeToggle sets the starting state silently and then adds a listener that writes to the
 * shared list of changes, so that list holds just what happens during the test.
 */
#include <gtest/gtest.h>

#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class ToggleTest : public test::UITest {
protected:
    Toggle* MakeToggle(const char* name, float x, bool on) {
        auto* graphic = Add(name, canvas->transform(), Rect(x, 0, 100, 100));
        auto* mark = Add(std::string(name) + "Mark", graphic->transform(), Rect(25, 25, 50, 50));
        // The mark covers the middle of the toggle, where the tests tap, so it's taken out of hit
        // testing to let the touch reach the toggle's own graphic.
        mark->raycastTarget = false;
        auto* toggle = graphic->gameObject()->AddComponent<Toggle>();
        toggle->graphic = mark;
        toggle->SetIsOnWithoutNotify(on);
        // The listener keeps the name as a bare pointer, so callers must pass a string that
        // outlives the toggle, such as a literal.
        toggle->onValueChanged.AddListener([this, name](bool v) { changes.push_back(std::string(name) + (v ? " on" : " off")); });
        return toggle;
    }
    std::vector<std::string> changes;
};

}  // namespace

TEST_F(ToggleTest, ClickFlipsItAndTellsTheNewValue) {
    Toggle* sound = MakeToggle("sound", 0, true);
    Step();
    Tap({50, 50});
    EXPECT_FALSE(sound->isOn());
    // The mark is hidden through its alpha; its object isn't switched off.
    EXPECT_EQ(sound->graphic->tint.a, 0);
    Tap({50, 50});
    EXPECT_TRUE(sound->isOn());
    EXPECT_EQ(sound->graphic->tint.a, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"sound off", "sound on"}));

    sound->SetInteractable(false);
    Tap({50, 50});
    EXPECT_TRUE(sound->isOn());
    // Code may still set a toggle that players can't use, and this way of setting it adds no third
    // change.
    sound->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ToggleTest, GroupKeepsOneOnAndOnlyLetsGoWhenAllowed) {
    auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", 0, true);
    Toggle* b = MakeToggle("b", 100, false);
    Toggle* c = MakeToggle("c", 200, false);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    Step();

    // Toggle b covers x from 100 to 200. Turning it on first turns a off, and the listeners hear
    // it in that order.
    Tap({150, 50});
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
    EXPECT_EQ(changes, (std::vector<std::string>{"a off", "b on"}));

    Tap({150, 50});
    EXPECT_TRUE(b->isOn()) << "the last one on stays on";

    group->allowSwitchOff = true;
    Tap({150, 50});
    EXPECT_FALSE(group->AnyTogglesOn());

    // Setting toggles from code keeps the group's rule too: turning a on turns c off.
    c->SetIsOn(true);
    a->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{a}));
    group->allowSwitchOff = false;
    // Clearing the whole group works even while a tap may not switch the last one off, and it
    // leaves that setting as it was.
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->allowSwitchOff);
}
