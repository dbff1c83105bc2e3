/*
 * Button presses are sent by hand, by bodies flown through trigger zones or by broadcasting
 * SwitchPressed directly, and their effects are read back from log lines, fired animator triggers,
 * active flags and probe counts. The helpers build senders and receivers whose buttonId decides
 * who answers whom. They set fields after AddComponent, so a test finishes its wiring before the
 * first Steps call runs the start code. Destruction likewise shows up after a step, whereas a
 * press reaches its receivers inside the sending call. The parameterised tests draw their rows
 * from tables placed above them.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/physics/spring_joint2d.hpp"
#include "game/level_objects/destroy_object_on_button.hpp"
#include "game/level_objects/fly_through_button.hpp"
#include "game/level_objects/push_button.hpp"
#include "game/level_objects/push_button_activator.hpp"
#include "game/level_objects/toggle_animation_on_button.hpp"
#include "game/level_objects/toggle_object_listener.hpp"
#include "game/level_objects/toggle_object_on_button.hpp"
#include "tests/game/level_objects/switch_fixture.hpp"

using namespace game;
using namespace game_test;
using engine::GameObject;
using engine::LogType;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Keys = NotificationsKeyProvider;
using L = PushButtonListener;

namespace {

class SwitchTest : public SwitchFixture {
protected:
    // The id is written after the component is added, so outside a batch the activator has already
    // woken with its default id. The tests therefore depend on the id being read at the time of
    // the press.
    PushButtonActivator* Activator(const std::string& name, int id) {
        auto* activator = Make(name)->AddComponent<PushButtonActivator>();
        activator->buttonId = id;
        return activator;
    }
    // T needs a public buttonId. The returned pointer is owned by the world and dangles once the
    // object is destroyed, so tests that outlive their receiver hold a Ref to its object or relay.
    template <class T>
    T* Receiver(const std::string& name, int id) {
        auto* receiver = Make(name)->AddComponent<T>();
        receiver->buttonId = id;
        return receiver;
    }
    // The Animator and its controller go on before the receiver, which looks for them at start.
    // The default argument is evaluated for each call, so two receivers made without a controller
    // call SwitchController() separately.
    ToggleAnimationOnButton* Animated(const std::string& name, int id, bool toggleMode, bool startsOff,
                                      std::shared_ptr<engine::AnimatorController> controller = SwitchController()) {
        GameObject* go = Make(name);
        go->AddComponent<engine::Animator>()->SetController(std::move(controller));
        auto* receiver = go->AddComponent<ToggleAnimationOnButton>();
        receiver->buttonId = id;
        receiver->toggleMode = toggleMode;
        receiver->startsOff = startsOff;
        return receiver;
    }
    // Receivers are told apart by object name alone, so two of the same name in one test would
    // share a count.
    int Presses(const std::string& objectName) const { return LogCount(std::string(L::PressLogText) + objectName); }
};

// One wiring of a sender and three receivers, with what is expected after the start and after each
// of two presses.
struct ChannelCase {
    const char* name;
    int senderId, receiverId;
    bool toggleMode, startsOff;
    // atStart is compared after the first step and perPress after each press. ToggleStartingOff
    // expects kOff and then kToggle alone, so a trigger seen in one reading must not turn up in
    // the next.
    Triggers atStart, perPress;
    bool shown[3];  // the toggled object after start, after the first press, after the second
    bool reacts;    // presses reach the receivers: press log lines, the destroyed object
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ChannelCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class SwitchChannelCases : public SwitchTest, public ::testing::WithParamInterface<ChannelCase> {};

// These sets must stay above the case table: objects at namespace scope in one source file are
// initialised in order of definition, and the table copies them.
const Triggers kNone{};
const Triggers kOff{L::SwitchOffTrigger};
const Triggers kOn{L::SwitchOnTrigger};
const Triggers kToggle{L::SwitchToggleTrigger};

// toggleMode changes the animator's trigger but not the wall, which flips on each accepted press:
// OnOnlyStartingOff fires kOn twice while the wall goes off, on, off. startsOff works without any
// wiring, so ChannelZeroIsUnwired still fires kOff and hides its wall at start. Ids below 1 do not
// connect even when sender and receiver agree.
const ChannelCase kChannelCases[] = {
    {"ToggleStartingOff", 2, 2, true, true, kOff, kToggle, {false, true, false}, true},
    {"ToggleStartingOn", 2, 2, true, false, kNone, kToggle, {true, false, true}, true},
    {"OnOnlyStartingOff", 2, 2, false, true, kOff, kOn, {false, true, false}, true},
    {"OffOnlyStartingOn", 2, 2, false, false, kNone, kOff, {true, false, true}, true},
    {"LargeChannel", 40000, 40000, true, false, kNone, kToggle, {true, false, true}, true},
    {"OtherChannel", 2, 5, true, true, kOff, kNone, {false, false, false}, false},
    {"ChannelZeroIsUnwired", 0, 0, true, true, kOff, kNone, {false, false, false}, false},
    {"NegativeChannelIsUnwired", -1, -1, false, false, kNone, kNone, {true, true, true}, false},
};

// The row name becomes part of the test name, so it must be unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchChannelCases, ::testing::ValuesIn(kChannelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// One sender faces an animated, a toggled and a destroyed receiver at once, so a row shows that
// the three agree on whether the channel matches.
TEST_P(SwitchChannelCases, PressesFireTriggersToggleAndDestroyByChannel) {
    const ChannelCase& c = GetParam();
    Probe* pressed = Listen(Keys::SwitchPressed);
    MainCamera();
    PushButtonActivator* activator = Activator("Plate", c.senderId);
    activator->pressSound = Clip("click", 5);
    ToggleAnimationOnButton* animated = Animated("Anim", c.receiverId, c.toggleMode, c.startsOff);
    auto* toggled = Receiver<ToggleObjectOnButton>("Wall", c.receiverId);
    toggled->startsOff = c.startsOff;
    // The Ref is kept in place of the receiver pointer because it compares equal to nullptr once
    // the crate is destroyed, which the end of the test relies on.
    Ref<GameObject> doomed = Receiver<DestroyObjectOnButton>("Crate", c.receiverId)->gameObject();
    engine::Animator& animator = *animated->GetComponent<engine::Animator>();

    Steps(1);
    EXPECT_EQ(Fired(animator), c.atStart);
    EXPECT_EQ(toggled->gameObject()->activeSelf(), c.shown[0]);
    for (int press = 1; press <= 2; ++press) {
        activator->SendButtonMessage();
        // The step lets the destruction asked for by the first press take effect, so the second
        // press is sent with the crate already gone.
        Steps(1);
        EXPECT_EQ(Fired(animator), c.perPress) << "press " << press;
        EXPECT_EQ(toggled->gameObject()->activeSelf(), c.shown[press]) << "press " << press;
    }
    // Sending depends on the sender's id alone, reacting on both ids. In OtherChannel the sender
    // on 2 broadcasts and clicks twice, yet the receivers on 5 do nothing.
    const bool broadcasts = c.senderId >= 1;
    EXPECT_EQ(pressed->calls, broadcasts ? 2 : 0);
    EXPECT_EQ(SoundsOf(activator->pressSound), broadcasts ? 2 : 0) << "an unwired sender plays no sound";
    EXPECT_EQ(Presses("Anim"), c.reacts ? 2 : 0);
    EXPECT_EQ(Presses("Wall"), c.reacts ? 2 : 0);
    EXPECT_EQ(Presses("Crate"), 0) << "the destroying receiver writes no press line";
    EXPECT_EQ(doomed == nullptr, c.reacts);
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Exception), 0);
}

// Three presses from two senders on channel 3 reach three receivers, giving nine lines in the
// repeating order R1, R2, R3. R4 and Elsewhere sit on channel 4, so a leak between channels would
// add lines.
TEST_F(SwitchTest, EveryPressOfEverySenderReachesEveryReceiverOfItsChannelOnceInSubscriptionOrder) {
    PushButtonActivator* first = Activator("First", 3);
    PushButtonActivator* second = Activator("Second", 3);
    Activator("Elsewhere", 4);
    Receiver<PushButtonListener>("R1", 3);
    ToggleAnimationOnButton* r2 = Animated("R2", 3, true, false);
    auto* r3 = Receiver<ToggleObjectOnButton>("R3", 3);
    Receiver<PushButtonListener>("R4", 4);
    Steps(1);
    // Whatever was logged during start is dropped, because the whole log is compared below.
    log_.Clear();

    // No step runs between the presses or before the log is read, so this also requires delivery
    // to be immediate.
    first->SendButtonMessage();
    second->SendButtonMessage();
    first->SendButtonMessage();
    std::vector<std::string> lines;
    for (auto& e : log_.entries()) lines.push_back(e.message);
    const std::string p(L::PressLogText);
    EXPECT_EQ(lines, (std::vector<std::string>{p + "R1", p + "R2", p + "R3", p + "R1", p + "R2", p + "R3", p + "R1",
                                               p + "R2", p + "R3"}));
    // The wall starts on, and three flips take it off, on and off again.
    EXPECT_FALSE(r3->gameObject()->activeSelf()) << "toggled three times";
    // Three presses before one reading still give a single kToggle, since a trigger is a latch and
    // not a counter.
    EXPECT_EQ(Fired(*r2->GetComponent<engine::Animator>()), kToggle);
}

// Receivers have to check what kind of object sent the notification before they read an id from
// it.
TEST_F(SwitchTest, ASenderOfAnotherTypeIsIgnored) {
    Receiver<PushButtonListener>("Plain", 1);
    auto* wall = Receiver<ToggleObjectOnButton>("Wall", 1);
    Steps(1);
    // A component of another type, a plain transform and a null sender are tried in turn. The
    // wall's flag alone could miss two wrongly accepted presses that cancel out, so the lines of
    // Plain are counted as well.
    Probe* stranger = MakeProbe("Stranger");
    Notifications().Broadcast(Keys::SwitchPressed, stranger);
    Notifications().Broadcast(Keys::SwitchPressed, hub->transform());
    Notifications().Broadcast(Keys::SwitchPressed, nullptr);
    Steps(1);
    EXPECT_EQ(Presses("Plain"), 0);
    EXPECT_TRUE(wall->gameObject()->activeSelf());
    EXPECT_EQ(log_.Count(LogType::Exception) + log_.Count(LogType::Error), 0);
}

// The door switches itself off, so the listening is done by a separate object that stays active.
// The relay sits at the root, where neither the door's flag nor its parent's can turn it off.
TEST_F(SwitchTest, ToggledObjectIsDrivenByAHiddenRootRelayThatStaysActive) {
    GameObject* parent = Make("Room");
    auto* door = Receiver<ToggleObjectOnButton>("Door", 2);
    // The door gets a parent before its start so that the check for a relay without a parent means
    // something: a relay created beside the door would fail it.
    door->transform()->SetParent(parent->transform());
    door->startsOff = true;
    PushButtonActivator* plate = Activator("Plate", 2);
    Steps(1);

    GameObject* relay = door->relayObject.Get();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->name, "Door" + std::string(ToggleObjectOnButton::ToggleRelaySuffix));
    EXPECT_EQ(relay->transform()->parent(), nullptr);
    // Masking tests this one flag and lets the relay carry others.
    EXPECT_EQ(relay->hideFlags & engine::HideInHierarchy, engine::HideInHierarchy);
    EXPECT_EQ(relay->GetComponent<ToggleObjectListener>()->target.Get(), door);
    EXPECT_FALSE(door->gameObject()->activeSelf());
    EXPECT_TRUE(relay->activeInHierarchy());

    plate->SendButtonMessage();
    EXPECT_TRUE(door->gameObject()->activeSelf());
    // With Room off, the next two presses flip the door's own flag to off and back to on. The door
    // still ends inactive in the hierarchy, because that also depends on the parent.
    parent->SetActive(false);
    plate->SendButtonMessage();
    EXPECT_FALSE(door->gameObject()->activeSelf()) << "the own flag flips, whatever the parent";
    plate->SendButtonMessage();
    EXPECT_TRUE(door->gameObject()->activeSelf());
    EXPECT_FALSE(door->gameObject()->activeInHierarchy());
}

// A relay does not notice the loss of its door by itself. It finds out at the next press, and must
// then clean up without logging a press or an error.
TEST_F(SwitchTest, RelayOfADestroyedTargetRemovesItselfAtTheNextPress) {
    auto* door = Receiver<ToggleObjectOnButton>("Door", 2);
    PushButtonActivator* plate = Activator("Plate", 2);
    Steps(1);
    // The relay is taken from the door before the door is destroyed, since the door pointer must
    // not be used afterwards.
    Ref<GameObject> relay = door->relayObject;
    engine::Object::Destroy(door->gameObject());
    Steps(1);
    ASSERT_NE(relay, nullptr) << "the relay lives until a press finds its target gone";

    // Both presses fall before the step that completes the removal, so the second can still meet a
    // relay that is already on its way out.
    plate->SendButtonMessage();
    plate->SendButtonMessage();
    Steps(1);
    EXPECT_EQ(relay, nullptr);
    // Entries may stay in the listener list after their owner is gone, but none of them may count
    // as alive. The press that follows sends over this list once more.
    auto found = Notifications().listeners.find(Keys::SwitchPressed);
    ASSERT_NE(found, Notifications().listeners.end());
    for (auto& listener : found->second) EXPECT_FALSE(listener.IsAlive());
    plate->SendButtonMessage();
    EXPECT_EQ(Presses("Door"), 0);
    EXPECT_EQ(log_.Count(LogType::Exception) + log_.Count(LogType::Error), 0);
}

// A missing Animator costs one error at start and leaves the receiver deaf to its channel, even
// with startsOff asking for a trigger.
TEST_F(SwitchTest, AnimatedReceiverWithoutAnAnimatorLogsAndNeverSubscribes) {
    auto* receiver = Receiver<ToggleAnimationOnButton>("Gate", 2);
    receiver->startsOff = true;
    PushButtonActivator* plate = Activator("Plate", 2);
    Steps(1);
    EXPECT_EQ(LogCount(std::string(ToggleAnimationOnButton::MissingAnimatorText) + "Gate (ToggleAnimationOnButton)"), 1);
    EXPECT_EQ(log_.Count(LogType::Error), 1);
    plate->SendButtonMessage();
    EXPECT_EQ(Presses("Gate"), 0);
    // The method is called by its name as text, so renaming it means changing this string too.
    EXPECT_TRUE(engine::CallMethod(*receiver, "ValidateTriggers"));
    EXPECT_EQ(log_.Count(LogType::Error), 1) << "nothing to validate without an Animator";
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

namespace {

// toggleError stands for a line at error level and onOffLog for one at plain log level. The two
// are judged separately, so a row can expect both.
struct TriggerCheckCase {
    const char* name;
    std::vector<std::string> parameters;
    bool toggleMode;
    bool toggleError, onOffLog;
};

void PrintTo(const TriggerCheckCase& c, std::ostream* os) { *os << c.name; }

class SwitchTriggerChecks : public SwitchTest, public ::testing::WithParamInterface<TriggerCheckCase> {};

// The names are defined ahead of the table, which copies them into its parameter lists while it is
// initialised.
const std::string kOffName(L::SwitchOffTrigger), kOnName(L::SwitchOnTrigger), kToggleName(L::SwitchToggleTrigger);

// A missing toggle trigger matters in toggle mode alone, as the second and third rows show. The
// on/off line appears when either of that pair is missing, even in toggle mode, as in OnlyToggle.
// Names in the wrong case count as missing, so CaseMatters expects the same as None.
const TriggerCheckCase kTriggerChecks[] = {
    {"AllThree", {kOffName, kOnName, kToggleName}, true, false, false},
    {"ToggleMissingInToggleMode", {kOffName, kOnName}, true, true, false},
    {"ToggleMissingWithoutToggleMode", {kOffName, kOnName}, false, false, false},
    {"OnlyToggle", {kToggleName}, true, false, true},
    {"OffMissing", {kOnName, kToggleName}, false, false, true},
    {"None", {}, true, true, true},
    {"CaseMatters", {"switchoff", "switchon", "switchtoggle"}, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTriggerChecks, ::testing::ValuesIn(kTriggerChecks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The check runs once at start and again on request, without remembering that it has already
// reported: an expected line is counted once, then twice.
TEST_P(SwitchTriggerChecks, MissingSwitchTriggersAreReportedAtStartAndByValidate) {
    const TriggerCheckCase& c = GetParam();
    ToggleAnimationOnButton* receiver = Animated("Gate", 2, c.toggleMode, false, RecordingController(c.parameters));
    Steps(1);
    const std::string toggleLine = std::string(ToggleAnimationOnButton::MissingToggleTriggerText) + receiver->ToString();
    const std::string onOffLine = std::string(ToggleAnimationOnButton::MissingOnOffTriggersText) + receiver->ToString();
    EXPECT_EQ(LogCount(toggleLine), c.toggleError ? 1 : 0);
    // LogCount is given no level, so this separate check pins the line to Error, and the one for
    // the on/off line to Log.
    EXPECT_EQ(log_.Contains(LogType::Error, toggleLine), c.toggleError);
    EXPECT_EQ(LogCount(onOffLine), c.onOffLog ? 1 : 0);
    EXPECT_EQ(log_.Contains(LogType::Log, onOffLine), c.onOffLog);

    engine::CallMethod(*receiver, "ValidateTriggers");
    EXPECT_EQ(LogCount(toggleLine), c.toggleError ? 2 : 0);
    EXPECT_EQ(LogCount(onOffLine), c.onOffLog ? 2 : 0);
}

// The check goes by name, so a parameter that is no trigger still satisfies it. The test relies on
// index 2 being the toggle parameter; if SwitchController ordered them differently, the wrong one
// would be changed.
TEST_F(SwitchTest, TriggerParametersAreFoundByNameWhateverTheirType) {
    auto controller = SwitchController();
    controller->parameters[2].type = engine::AnimatorControllerParameterType::Float;
    ToggleAnimationOnButton* receiver = Animated("Gate", 2, true, false, controller);
    Steps(1);
    EXPECT_FALSE(log_.Contains(std::string(ToggleAnimationOnButton::MissingToggleTriggerText) + receiver->ToString()));
}

namespace {

struct SizeCase {
    const char* name;
    float size;
    Vector3 scale;
    float springDistance;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PushButtonSizes : public SwitchTest, public ::testing::WithParamInterface<SizeCase> {};

const SizeCase kSizeCases[] = {
    {"Double", 2, {2, 2, 1}, 2.4f},
    {"Half", 0.5f, {0.5f, 0.5f, 1}, 0.6f},
    {"Zero", 0, {3, 3, 3}, 1},
    {"Negative", -1, {3, 3, 3}, 1},
};

INSTANTIATE_TEST_SUITE_P(Switches, PushButtonSizes, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The expectations come before the first step, so handing down the id and applying the size must
// both happen on waking.
TEST_P(PushButtonSizes, AWakingButtonHandsItsIdDownAndTakesItsSize) {
    // The batch holds back waking until the fields are set and the tree of button, plate and
    // trigger is complete. Without it the button would wake before it had an activator to find.
    world.BeginBatch();
    GameObject* button = Make("Button");
    button->transform()->SetLocalScale(Vector3(3, 3, 3));
    auto* push = button->AddComponent<PushButton>();
    push->buttonId = 6;
    push->size = GetParam().size;
    GameObject* plate = Make("Plate");
    plate->transform()->SetParent(button->transform());
    auto* spring = plate->AddComponent<engine::SpringJoint2D>();
    GameObject* trigger = Make("Trigger");
    trigger->transform()->SetParent(plate->transform());
    auto* activator = trigger->AddComponent<PushButtonActivator>();
    world.EndBatch();

    EXPECT_EQ(activator->buttonId, 6);
    EXPECT_EQ(button->transform()->localScale(), GetParam().scale);
    EXPECT_FLOAT_EQ(spring->distance(), GetParam().springDistance);
    Steps(1);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

// Here the activator is attached after the button has woken, so its id can arrive no earlier than
// the start.
TEST_F(SwitchTest, PushButtonStartCopiesTheIdAndWithoutAnActivatorOnlyLogs) {
    auto* push = Make("Button")->AddComponent<PushButton>();
    push->buttonId = 4;
    auto* lone = Make("Lone")->AddComponent<PushButton>();
    lone->size = 2;
    PushButtonActivator* activator = Activator("Trigger", 0);
    activator->transform()->SetParent(push->transform());
    Steps(1);
    EXPECT_EQ(activator->buttonId, 4) << "found at start though it came after the wake";
    EXPECT_EQ(LogCount(std::string(PushButton::MissingActivatorText) + "Lone (GameObject)"), 1);
    // Lone asks for size 2, but sizing depends on an activator, both at start and when ApplySize
    // is called directly.
    EXPECT_EQ(lone->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(engine::CallMethod(*lone, "ApplySize"));
    EXPECT_EQ(lone->transform()->localScale(), Vector3(1, 1, 1)) << "no activator, no sizing";
}

// The crate passes over the plate and back, making two entries and so two presses. The hero
// crosses as well, and would raise the count to three if his tag were accepted.
TEST_F(SwitchTest, EveryEntryOfAPressingObjectPressesAndTheHeroDoesNot) {
    Probe* pressed = Listen(Keys::SwitchPressed);
    MainCamera();
    GameObject* plate = Make("Plate");
    Zone(plate)->SetSize(Vector2(1, 1));
    auto* activator = plate->AddComponent<PushButtonActivator>();
    activator->buttonId = 5;
    activator->pressSound = Clip("click", 5);
    ToggleAnimationOnButton* lamp = Animated("Lamp", 5, true, false);
    engine::Rigidbody2D* crate = Mover("Crate", {-2, 0}, PushButtonActivator::ButtonPressTag);
    crate->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.5f, 0.5f));
    engine::Rigidbody2D* hero = Mover("Hero", {0, -2});
    hero->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.5f, 0.5f));
    Steps(1);

    hero->SetVelocity({0, 5});
    crate->SetVelocity({5, 0});
    // At 5 units a second, 40 steps of 0.02 s cover 4 units, from -2 to 2, which clears the plate
    // on the far side. The crate must leave completely for its return to count as a new entry.
    Steps(40);  // the crate crosses to x = 2, the hero to y = 2
    crate->SetVelocity({-5, 0});
    Steps(40);
    EXPECT_EQ(pressed->calls, 2);
    EXPECT_EQ(SoundsOf(activator->pressSound), 2);
    EXPECT_EQ(Presses("Lamp"), 2);
    EXPECT_EQ(Fired(*lamp->GetComponent<engine::Animator>()), kToggle) << "latched: fired at least once";
}

namespace {

// spent means that the button has switched its own object off, which is separate from whether it
// broadcast.
struct FlyThroughCase {
    const char* name;
    int id;
    const char* tag;
    int broadcasts;
    bool spent;
};

void PrintTo(const FlyThroughCase& c, std::ostream* os) { *os << c.name; }

class FlyThroughCases : public SwitchTest, public ::testing::WithParamInterface<FlyThroughCase> {};

// An unwired button is still used up by the hero, but silently: no broadcast and no sound. A wrong
// tag, including one that differs in case alone, leaves the button in place.
const FlyThroughCase kFlyThroughCases[] = {
    {"WiredHeroPasses", 3, "Player", 1, true},
    {"UnwiredHeroPasses", 0, "Player", 0, true},
    {"PressingObjectIsNotTheHero", 3, "ButtonPresser", 0, false},
    {"TagIsCaseSensitive", 3, "player", 0, false},
};

INSTANTIATE_TEST_SUITE_P(Switches, FlyThroughCases, ::testing::ValuesIn(kFlyThroughCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The flier passes through the ring and returns. For the hero the ring is inactive by the second
// pass, so the count stays at one.
TEST_P(FlyThroughCases, TheHerosFirstEntryPressesOnceAndSpendsTheButton) {
    const FlyThroughCase& c = GetParam();
    Probe* pressed = Listen(Keys::SwitchPressed);
    GameObject* ring = Make("Ring");
    Zone<engine::CircleCollider2D>(ring);
    auto* button = ring->AddComponent<FlyThroughButton>();
    button->buttonId = c.id;
    button->passSound = Clip("whoosh", 5);
    MainCamera();
    Receiver<PushButtonListener>("Listener", 3);
    engine::Rigidbody2D* flier = Mover("Flier", {-2, 0}, c.tag);
    flier->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.5f, 0.5f));
    Steps(1);
    // The test never assigns triggerCollider; the button has to find the collider on its own
    // object.
    EXPECT_EQ(button->triggerCollider.Get(), ring->GetComponent<engine::CircleCollider2D>());

    flier->SetVelocity({5, 0});
    Steps(40);
    flier->SetVelocity({-5, 0});
    Steps(40);
    EXPECT_EQ(pressed->calls, c.broadcasts);
    EXPECT_EQ(SoundsOf(button->passSound), c.broadcasts);
    EXPECT_EQ(Presses("Listener"), c.broadcasts);
    EXPECT_EQ(ring->activeSelf(), !c.spent);
}

// Unlike a missing Animator on an animated receiver, a missing collider is reported at plain log
// level and adds no error.
TEST_F(SwitchTest, FlyThroughButtonWithoutAColliderWritesAPlainLine) {
    Make("Ring")->AddComponent<FlyThroughButton>();
    Steps(1);
    EXPECT_TRUE(log_.Contains(LogType::Log, std::string(FlyThroughButton::MissingColliderText) + "Ring (GameObject)"));
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}
