// What an animator writes, built from controllers made in code: how the curves of one clip or of a blend reach
// their properties, properties whose objects or whose animator change while they are written, and when a
// transition is noticed after the animator has stood still.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

// Keeps a level that its owner applies through a setter after the fields are visited.
class AnimTestDimmer : public Behaviour {
public:
    float level() const { return level_; }
    // One entry per SetLevel call, in order, so a test can tell how often the level went through
    // the setter as well as what it ended at.
    std::vector<float> applied;
    void Fields(FieldVisitor& f) {
        // The visitor sees only this local. The write reaches level_ through SetLevel when the
        // visit returns, and SetLevel runs even if the visitor changed nothing, so each walk adds
        // one entry to applied.
        float level = level_;
        f("level", level);
        SetLevel(level);
    }

private:
    void SetLevel(float level) {
        level_ = level;
        applied.push_back(level);
    }
    float level_ = 0;
};
AMBRIX_COMPONENT(AnimTestDimmer);

// When it is switched on, hands the animator another controller.
class AnimTestSwitcher : public Script {
public:
    Animator* animator = nullptr;
    std::shared_ptr<const AnimatorController> next;
    void OnEnable() override {
        // OnEnable can run before a test has filled in the pointer, hence the null check. Once it
        // is set, a curve that enables this script makes the call arrive in the middle of the
        // animator's own Update.
        if (animator) animator->SetController(next);
    }
};
AMBRIX_COMPONENT(AnimTestSwitcher);

// Every kind of field a curve can write, visited as members (written in place once found) or through copies
// applied after the visit (written by walking the fields at every write).
struct AnimTestKinds {
    bool flag = false;
    int count = 0;
    float level = 0;
    Vector2 offset;
    Vector3 spot;
    Vector4 box;
    // Zeros are spelled out because the tests compare against a value in which every field starts
    // at zero.
    Color tint{0, 0, 0, 0};

    // These strings are what the property part of a curve is matched against. A vector or colour
    // is reached one component at a time, as in "offset.y" or "tint.a".
    void Visit(FieldVisitor& f) {
        f("flag", flag);
        f("count", count);
        f("level", level);
        f("offset", offset);
        f("spot", spot);
        f("box", box);
        f("tint", tint);
    }
    // Compares every member, so a write that lands in the wrong field fails a test just as a
    // missing one does.
    friend bool operator==(const AnimTestKinds&, const AnimTestKinds&) = default;
};
class AnimTestPlainKinds : public Behaviour {
public:
    using PlainFields = AnimTestPlainKinds;
    AnimTestKinds kinds;
    // Hands out references to the members themselves. An address found in one visit therefore
    // stays good while the component lives, which writing in place depends on.
    void Fields(FieldVisitor& f) { kinds.Visit(f); }
};
AMBRIX_COMPONENT(AnimTestPlainKinds);
class AnimTestCopiedKinds : public Behaviour {
public:
    AnimTestKinds kinds;
    void Fields(FieldVisitor& f) {
        // The visitor gets addresses inside a local that is gone when Fields returns. A value must
        // be written during the visit, since a kept address would point at a dead stack object.
        AnimTestKinds copy = kinds;
        copy.Visit(f);
        kinds = copy;
    }
};
AMBRIX_COMPONENT(AnimTestCopiedKinds);
// Inherits the declaration of a plain base but visits a copy of its own field: it is walked.
class AnimTestDerivedKinds : public AnimTestPlainKinds {
public:
    float extra = 0;
    // The inherited PlainFields names the base, not this class, and the registry must not take it
    // as a promise about this Fields. The base fields are still visited as members; extra alone
    // goes through a copy.
    void Fields(FieldVisitor& f) {
        AnimTestPlainKinds::Fields(f);
        float copy = extra;
        f("extra", copy);
        extra = copy;
    }
};
AMBRIX_COMPONENT(AnimTestDerivedKinds);

// An empty path means the object that carries the animator, and a name such as "Wing" means its
// child. With a single key the curve has the same value at every time, so tests using one need not
// track the clip's time.
FloatCurve Curve(const std::string& path, const std::string& component, const std::string& property, std::vector<Keyframe> keys) {
    FloatCurve c{{path, component, property}, {}};
    c.curve.keys = std::move(keys);
    return c;
}

// A length of 1 makes a key's time equal to its fraction of the clip, and looping lets a test
// update past the end.
std::shared_ptr<AnimationClip> Clip(std::vector<FloatCurve> curves, float length = 1) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "clip";
    clip->length = length;
    clip->loop = true;
    clip->curves = std::move(curves);
    return clip;
}

// Transitions are left empty; tests that need them fill them in by state index afterwards.
AnimatorState Plays(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = name;
    s.clip = std::move(clip);
    s.loop = true;
    return s;
}

class AnimatorWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This switch outlasts the test, so TearDown has to turn it back on for whatever runs
        // next.
        Debug::SetStderrEnabled(false);
        root = GameObject::Create("root");
        animator = root->AddComponent<Animator>();
    }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    // Parents the new object directly under root, so its bare name is the whole path a curve
    // needs.
    GameObject* Child(const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(root->transform(), false);
        return child;
    }

    // A member rather than a local of SetUp, so that it exists before root is created and is still
    // there when TearDown runs.
    World world;
    GameObject* root;
    Animator* animator;
};

}  // namespace

TEST_F(AnimatorWritesTest, CurvesOfOneClipOrOfABlendAreMixedPerProperty) {
    auto x = [](float value) { return Curve("", "Transform", "localPosition.x", {{0, value}}); };
    auto y = [](float value) { return Curve("", "Transform", "localPosition.y", {{0, value}}); };
    struct Case {
        const char* what;
        std::vector<std::vector<FloatCurve>> clips;  // one clip plays alone; more are blended at `at`
        float at;
        float x, y;
    };
    // A property is averaged over the curves that drive it: (1 + 4) / 2 = 2.5. In a blend at 0.25,
    // x is 0.75 * 1 + 0.25 * 5 = 2, while y is driven by the first clip alone and keeps its full 2
    // instead of fading to 1.5.
    const Case cases[] = {
        {"one clip, one curve per property", {{x(2), y(-1)}}, 0, 2, -1},
        {"one clip driving a property twice: the mean", {{x(1), y(5), x(4)}}, 0, 2.5f, 5},
        {"a blend mixes by weight", {{x(1), y(2)}, {x(5)}}, 0.25f, 2, 2},
        {"a blend at its end plays that clip alone", {{x(1)}, {x(5), y(3)}}, 4, 5, 3},
        {"a blend at its end, that clip driving a property twice", {{x(1)}, {x(3), x(6)}}, 1, 4.5f, 0},
    };
    for (const Case& c : cases) {
        // The last case has no curve for y and expects 0, which would fail if the value of the
        // case before it were left standing.
        root->transform()->SetLocalPosition(Vector3::zero);
        auto controller = std::make_shared<AnimatorController>();
        // Added for single clips too, because SetFloat names it in every case.
        controller->parameters.push_back({"At", AnimatorControllerParameterType::Float});
        AnimatorState state;
        state.name = "S";
        state.loop = true;
        if (c.clips.size() == 1) {
            state.clip = Clip(c.clips[0]);
        } else {
            state.blendParameter = 0;
            // Clip i sits at position i, so a parameter of 4 with two clips lies beyond the last
            // position, 1, and gives the second clip alone.
            for (size_t i = 0; i < c.clips.size(); ++i) state.blend.push_back({Clip(c.clips[i]), float(i)});
        }
        controller->states.push_back(state);
        animator->SetController(controller);
        animator->SetFloat("At", c.at);
        animator->Update(0.1f);
        EXPECT_FLOAT_EQ(root->transform()->localPosition().x, c.x) << c.what;
        EXPECT_FLOAT_EQ(root->transform()->localPosition().y, c.y) << c.what;
    }
}

TEST_F(AnimatorWritesTest, PropertiesAreFoundAgainAfterTheirObjectOrComponentIsRemadeInAnyState) {
    GameObject* wing = Child("Wing");
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"Swap", AnimatorControllerParameterType::Trigger});
    // The two states list the same two properties in opposite order. Values matched to targets by
    // position instead of by property would put a scale into the level.
    controller->states = {Plays("A", Clip({Curve("Wing", "Transform", "localScale.x", {{0, 2}}),
                                           Curve("Wing", "AnimTestDimmer", "level", {{0, 0.25f}})})),
                          Plays("B", Clip({Curve("Wing", "AnimTestDimmer", "level", {{0, 0.75f}}),
                                           Curve("Wing", "Transform", "localScale.x", {{0, 3}})}))};
    // Leads from any state to state 1, which is B, when parameter 0, the trigger, is set.
    controller->anyStateTransitions = {{1, {{AnimatorConditionMode::If, 0, 0}}}};
    animator->SetController(controller);
    // Added after the controller was set, so the component cannot have been found at SetController
    // time; it has to be found once updates begin.
    auto* dimmer = wing->AddComponent<AnimTestDimmer>();
    // The second A returns to a state that has been written before, after B has been written in
    // between.
    for (const char* state : {"A", "B", "A"}) {
        animator->Play(state);
        animator->Update(0.1f);
        EXPECT_EQ(dimmer->level(), state == std::string("A") ? 0.25f : 0.75f) << state;
        EXPECT_EQ(wing->transform()->localScale().x, state == std::string("A") ? 2 : 3) << state;
    }
    animator->SetTrigger("Swap");
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "B");
    // The trigger has just entered B, and now the object that both states write is gone. Going
    // back to A must reach the new Wing, not whatever was found for the old one.
    Object::DestroyImmediate(wing);
    wing = Child("Wing");
    dimmer = wing->AddComponent<AnimTestDimmer>();
    animator->Play("A");
    animator->Update(0.1f);
    EXPECT_EQ(wing->transform()->localScale().x, 2);
    EXPECT_EQ(dimmer->level(), 0.25f);

    // This time the object stays and only its component is replaced. B was last written on the
    // first Wing, so it has to find both of its targets again.
    Object::DestroyImmediate(dimmer);
    dimmer = wing->AddComponent<AnimTestDimmer>();
    animator->Play("B");
    animator->Update(0.1f);
    EXPECT_EQ(dimmer->level(), 0.75f);
    EXPECT_EQ(wing->transform()->localScale().x, 3);
}

TEST_F(AnimatorWritesTest, AFieldItsOwnerAppliesThroughASetterIsSetThroughIt) {
    auto* dimmer = root->AddComponent<AnimTestDimmer>();
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {Plays("S", Clip({Curve("", "AnimTestDimmer", "level", {{0, 0}, {1, 1}})}))};
    animator->SetController(controller);
    // The curve rises from 0 to 1 over one second, so steps of 0.25 give 0.25, 0.5 and 0.75.
    for (int i = 0; i < 3; ++i) animator->Update(0.25f);
    EXPECT_EQ(dimmer->level(), 0.75f);
    // Exactly three entries: one setter call per update, with none added by looking the field up.
    EXPECT_EQ(dimmer->applied, (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

TEST_F(AnimatorWritesTest, EulerCurvesKeepTheOtherAnglesAScriptGave) {
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {Plays("S", Clip({Curve("", "Transform", "localEulerAngles.z", {{0, 0}, {1, 90}})}))};
    animator->SetController(controller);
    animator->Update(0.5f);
    EXPECT_NEAR(root->transform()->localEulerAngles().z, 45, 1e-4f);
    // The script changes x as well as z. The next update replaces z with the curve's value at
    // 0.75, which is 0.75 * 90 = 67.5, and must leave x at 30.
    root->transform()->SetLocalRotation(Quaternion::Euler(30, 0, 10));
    animator->Update(0.25f);
    Vector3 e = root->transform()->localEulerAngles();
    // The tolerance allows for the angles being read back out of a quaternion.
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    EXPECT_NEAR(e.z, 67.5f, 1e-3f);
}

TEST_F(AnimatorWritesTest, APropertyThatHandsTheAnimatorAnotherControllerLetsTheRestOfThePoseBeWritten) {
    auto still = std::make_shared<AnimatorController>();
    still->states = {Plays("Still", Clip({}))};
    struct Case {
        const char* what;
        bool onChild;  // the switcher sits on an inactive child, or switched off on the animated object
        FloatCurve switchOn;
    };
    const Case cases[] = {
        {"an object switched on", true, Curve("Glow", "GameObject", "active", {{0, 1}})},
        {"a behaviour switched on", false, Curve("", "AnimTestSwitcher", "enabled", {{0, 1}})},
    };
    for (const Case& c : cases) {
        GameObject* holder = c.onChild ? Child("Glow") : root;
        // Switched off before the component is added, so that the curve is what first enables the
        // script.
        if (c.onChild) holder->SetActive(false);
        auto* switcher = holder->AddComponent<AnimTestSwitcher>();
        if (!c.onChild) switcher->SetEnabled(false);
        // Set only after the script has been switched off, so the controller is handed over when
        // the curve enables it and not during this setup.
        switcher->animator = animator;
        switcher->next = still;
        auto controller = std::make_shared<AnimatorController>();
        // The curve that triggers the switch is listed before the scale, so the scale is still
        // waiting to be written when the controller is replaced.
        controller->states = {Plays("S", Clip({c.switchOn, Curve("", "Transform", "localScale.y", {{0, 4}})}))};
        // Back to one, so that a 4 left by the previous case cannot pass for a write in this one.
        root->transform()->SetLocalScale(Vector3::one);
        // The animator alone holds the controller that is replaced in the middle of its update.
        animator->SetController(std::move(controller));
        animator->Update(0.1f);
        EXPECT_TRUE(switcher->isActiveAndEnabled()) << c.what;
        EXPECT_EQ(animator->runtimeAnimatorController(), still) << c.what;
        EXPECT_EQ(root->transform()->localScale().y, 4) << c.what << ": the values gathered before the switch are all written";
        // The first update finishes the old pose; this one has to play the new controller.
        animator->Update(0.1f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Still") << c.what;
        // The child goes as a whole, but root belongs to the fixture, so there only the script is
        // removed. The cast gives both branches of the conditional a common type.
        Object::DestroyImmediate(c.onChild ? static_cast<Object*>(holder) : switcher);
    }
}

TEST_F(AnimatorWritesTest, ATransitionIsTakenAfterAnyChangeThatMakesItHoldEvenWhenTheAnimatorStoodStill) {
    using Mode = AnimatorConditionMode;
    using Type = AnimatorControllerParameterType;
    auto make = [](int defaultI) {
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"T", Type::Trigger}, {"B", Type::Bool}, {"I", Type::Int, 0, defaultI}, {"F", Type::Float},
                                  {"Any", Type::Trigger}};
        controller->states = {Plays("Rest", Clip({})), Plays("Go", Clip({})), Plays("Wait", Clip({}))};
        // A condition is a mode, a parameter index and a threshold. Each of the four transitions
        // to Go listens to a different parameter, so each case can make exactly one of them hold.
        controller->states[0].transitions = {{1, {{Mode::If, 0, 0}}},
                                             {1, {{Mode::If, 1, 0}}},
                                             {1, {{Mode::Equals, 2, 2}}},
                                             {1, {{Mode::Greater, 3, 0.5f}}}};
        // Wait listens to B only, and Go has no transitions, so B can become true in Go without
        // effect and already hold when Wait is entered.
        controller->states[2].transitions = {{1, {{Mode::If, 1, 0}}}};
        controller->anyStateTransitions = {{1, {{Mode::If, 4, 0}}}};
        return controller;
    };
    auto controller = make(0);
    auto ready = make(2);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a trigger", [&] { animator->SetTrigger("T"); }},
        {"a bool", [&] { animator->SetBool("B", true); }},
        {"an int", [&] { animator->SetInteger("I", 2); }},
        {"a float", [&] { animator->SetFloat("F", 1); }},
        {"an any-state trigger", [&] { animator->SetTrigger("Any"); }},
        {"a state entered whose transition already holds",
         [&] {
             // Go is played first because setting B in Rest would take Rest's own transition, and
             // the case would not test entering Wait.
             animator->Play("Go");
             animator->Update(0.1f);
             animator->SetBool("B", true);
             animator->Update(0.1f);  // Go has no transitions: nothing holds there
             animator->Play("Wait");
         }},
        {"a new controller whose default state's transition holds", [&] { animator->SetController(ready); }},
    };
    for (const Case& c : cases) {
        // Setting the controller again has to bring back both the default state and the default
        // parameters. A B left true by an earlier case would leave Rest during the idle updates,
        // which the assertion below would catch.
        animator->SetController(controller);
        // Several updates without any change put the animator at rest, the condition under which a
        // later change might be missed.
        for (int i = 0; i < 3; ++i) animator->Update(0.1f);
        ASSERT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Rest") << c.what;
        c.change();
        animator->Update(0.1f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Go") << c.what;
    }
}

// A sprite curve's renderer is found once and kept while it lives; a script's sprite is written over, and a
// renderer made again on the path is found again.
TEST_F(AnimatorWritesTest, SpriteCurvesFollowTheirRendererAndOverwriteAScriptsSprite) {
    // Three separate sprites, so comparing pointers tells which one was written.
    auto open = std::make_shared<Sprite>(), shut = std::make_shared<Sprite>(), other = std::make_shared<Sprite>();
    auto clip = Clip({});
    // Sprites are not mixed: a key's sprite holds until the next key. At 0.1 that is open, and at
    // 0.6 it is shut.
    clip->spriteCurves = {{"Face", {{0, open}, {0.5f, shut}}}};
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {Plays("Blink", clip)};
    auto* face = Child("Face")->AddComponent<SpriteRenderer>();
    animator->SetController(controller);
    animator->Update(0.1f);
    EXPECT_EQ(face->sprite, open);
    animator->Update(0.5f);
    EXPECT_EQ(face->sprite, shut);
    face->sprite = other;
    // Time moves from 0.6 to 0.7 and passes no key, so the sprite must be written even though the
    // clip's own value has not changed.
    animator->Update(0.1f);
    EXPECT_EQ(face->sprite, shut) << "the clip's sprite stands over a script's";
    Object::DestroyImmediate(face->gameObject());
    face = Child("Face")->AddComponent<SpriteRenderer>();
    // Time 0.7 + 0.5 = 1.2 wraps to 0.2 in a clip of length 1, which is back under the first key.
    animator->Update(0.5f);
    EXPECT_EQ(face->sprite, open) << "the renderer made again is animated";
}

TEST_F(AnimatorWritesTest, FieldsWrittenInPlaceMatchFieldsWrittenByAWalk) {
    // These assertions come first because the comparison below means something only if one
    // component is written in place and the other by a walk.
    ASSERT_TRUE(Registry::Instance().Find(typeid(AnimTestPlainKinds))->plainFields);
    ASSERT_TRUE(Registry::Instance().Find(typeid(SpriteRenderer))->plainFields);
    ASSERT_FALSE(Registry::Instance().Find(typeid(AnimTestCopiedKinds))->plainFields);
    ASSERT_FALSE(Registry::Instance().Find(typeid(AnimTestDerivedKinds))->plainFields);
    struct Case {
        const char* property;
        float value;
        AnimTestKinds expected;  // from all zero; unchanged when the property is not there
        bool found;
    };
    // Builds an expected value that is all zero except for what the given function sets.
    auto with = [](auto set) {
        AnimTestKinds k;
        set(k);
        return k;
    };
    // A bool becomes true only above 0.5, so 0.5 itself stays false. An int rounds to the nearest,
    // halves away from zero: 2.5 gives 3 and -2.5 gives -3. The last four name a component the
    // field lacks, a vector without its component, or no field at all.
    const Case cases[] = {
        {"flag", 0.5f, {}, true},
        {"flag", 0.51f, with([](auto& k) { k.flag = true; }), true},
        {"count", 2.5f, with([](auto& k) { k.count = 3; }), true},
        {"count", -2.5f, with([](auto& k) { k.count = -3; }), true},
        {"count", 2.49f, with([](auto& k) { k.count = 2; }), true},
        {"level", 0.3f, with([](auto& k) { k.level = 0.3f; }), true},
        {"offset.y", -1.25f, with([](auto& k) { k.offset.y = -1.25f; }), true},
        {"spot.z", 7, with([](auto& k) { k.spot.z = 7; }), true},
        {"box.w", 0.1f, with([](auto& k) { k.box.w = 0.1f; }), true},
        {"box.x", 0.2f, with([](auto& k) { k.box.x = 0.2f; }), true},
        {"tint.a", 0.35f, with([](auto& k) { k.tint.a = 0.35f; }), true},
        {"tint.g", 0.6f, with([](auto& k) { k.tint.g = 0.6f; }), true},
        {"offset.z", 1, {}, false},
        {"level.x", 1, {}, false},
        {"tint", 1, {}, false},
        {"missing", 1, {}, false},
    };
    for (const Case& c : cases) {
        // New objects for every case, because the expected values count from all zero.
        GameObject* plainObject = Child("Plain");
        GameObject* copiedObject = Child("Copied");
        auto* plain = plainObject->AddComponent<AnimTestPlainKinds>();
        auto* copied = copiedObject->AddComponent<AnimTestCopiedKinds>();
        auto controller = std::make_shared<AnimatorController>();
        controller->states = {Plays("S", Clip({Curve("Plain", "AnimTestPlainKinds", c.property, {{0, c.value}}),
                                               Curve("Copied", "AnimTestCopiedKinds", c.property, {{0, c.value}})}))};
        animator->SetController(controller);
        LogCapture log;
        // The second update shows that a missing property is not reported again: one warning for
        // each of the two components makes 2, where repeating them would make 4.
        for (int i = 0; i < 2; ++i) animator->Update(0.1f);
        EXPECT_EQ(plain->kinds, c.expected) << c.property;
        EXPECT_EQ(copied->kinds, c.expected) << c.property;
        EXPECT_EQ(log.Count(LogType::Warning), c.found ? 0 : 2) << c.property << ": told once per property";
        Object::DestroyImmediate(plainObject);
        Object::DestroyImmediate(copiedObject);
    }

    auto* derived = root->AddComponent<AnimTestDerivedKinds>();
    auto controller = std::make_shared<AnimatorController>();
    // The curves run in opposite directions, so extra and level swapped by the walk would show: at
    // 0.25 they are 0.25 and 0.75.
    controller->states = {Plays("S", Clip({Curve("", "AnimTestDerivedKinds", "extra", {{0, 0}, {1, 1}}),
                                           Curve("", "AnimTestDerivedKinds", "level", {{0, 1}, {1, 0}})}))};
    animator->SetController(controller);
    for (float expected : {0.25f, 0.5f}) {
        animator->Update(0.25f);
        EXPECT_EQ(derived->extra, expected);
        EXPECT_EQ(derived->kinds.level, 1 - expected);
    }
}

// Bindings are trusted while no object dies; after any death they are checked, and what they reach is found
// again: another object's death changes nothing, a replaced transform or a remade component is written.
TEST_F(AnimatorWritesTest, BindingsReachTheirTargetsAfterObjectsDie) {
    GameObject* wing = Child("Wing");
    auto* kinds = wing->AddComponent<AnimTestPlainKinds>();
    auto controller = std::make_shared<AnimatorController>();
    // The clip lasts 100 seconds and its values keep rising, so each update has a value of its own
    // and one left from the update before cannot pass. The level climbs twice as fast as the
    // scale, which tells the two apart.
    controller->states = {Plays("S", Clip({Curve("Wing", "Transform", "localScale.x", {{0, 0}, {100, 100}}),
                                           Curve("Wing", "AnimTestPlainKinds", "level", {{0, 0}, {100, 200}}),
                                           Curve("Wing", "GameObject", "active", {{0, 1}})}, 100))};
    animator->SetController(controller);
    // Lets the animator find its targets once, so the cases below change something it has already
    // reached.
    animator->Update(0.25f);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"another object dies", [] { Object::DestroyImmediate(GameObject::Create("other")); }},
        {"the transform is replaced", [&] { wing->AddComponent<RectTransform>(); }},
        {"the component is remade",
         [&] {
             // Captured by reference, so the checks in the loop look at the new component and not
             // at the destroyed one.
             Object::DestroyImmediate(kinds);
             kinds = wing->AddComponent<AnimTestPlainKinds>();
         }},
        {"the object is remade",
         [&] {
             Object::DestroyImmediate(wing);
             wing = Child("Wing");
             kinds = wing->AddComponent<AnimTestPlainKinds>();
         }},
    };
    float time = 0.25f;
    for (const Case& c : cases) {
        c.change();
        // Switched off in every case so that the active curve has something to do. The transform
        // and component must be written in the same update that switches the object on again.
        wing->SetActive(false);
        animator->Update(0.25f);
        time += 0.25f;
        EXPECT_EQ(wing->transform()->localScale().x, time) << c.what;
        EXPECT_EQ(kinds->kinds.level, 2 * time) << c.what;
        EXPECT_TRUE(wing->activeSelf()) << c.what;
    }
}

TEST_F(AnimatorWritesTest, ABlendFollowsItsParameterFromUpdateToUpdate) {
    auto x = [](float value) { return Curve("", "Transform", "localPosition.x", {{0, value}}); };
    auto y = [](float value) { return Curve("", "Transform", "localPosition.y", {{0, value}}); };
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"At", AnimatorControllerParameterType::Float});
    AnimatorState state;
    state.name = "S";
    state.loop = true;
    state.blendParameter = 0;
    // The second clip lists y before x, so the blend has to pair curves by property, not by their
    // place in the clip.
    state.blend = {{Clip({x(1), y(2)}), 0}, {Clip({y(6), x(5)}), 1}, {Clip({x(9)}), 2}};
    controller->states.push_back(state);
    animator->SetController(controller);
    struct Case {
        float at;
        float x, y;
    };
    // At 1.5 the first clip drops out and y is driven by the second alone.
    const Case cases[] = {{0, 1, 2}, {0.25f, 2, 3}, {1.5f, 7, 6}, {2, 9, 6}, {0.5f, 3, 4}};
    // The order of the cases matters because the position is not reset. At 0.25, x is 0.75 * 1 +
    // 0.25 * 5 = 2 and y is 0.75 * 2 + 0.25 * 6 = 3. At 1.5, x is (5 + 9) / 2 = 7. At 2 only the
    // third clip plays and it has no y, so y keeps the 6 written before.
    for (const Case& c : cases) {
        animator->SetFloat("At", c.at);
        animator->Update(0.1f);
        EXPECT_FLOAT_EQ(root->transform()->localPosition().x, c.x) << c.at;
        EXPECT_FLOAT_EQ(root->transform()->localPosition().y, c.y) << c.at;
    }
}

// The controller handed over has room for more curves than the one being written: the rest of the pose
// gathered before the switch is still written whole.
TEST_F(AnimatorWritesTest, AControllerWithMoreCurvesHandedOverWhileThePoseIsWrittenLeavesThePoseWhole) {
    std::vector<FloatCurve> many;
    // No objects with these names are made; what matters is that there are 32 curves against the
    // three of the pose being written.
    for (int i = 0; i < 32; ++i) many.push_back(Curve("Part" + std::to_string(i), "Transform", "localScale.z", {{0, 2}}));
    auto larger = std::make_shared<AnimatorController>();
    larger->states = {Plays("Large", Clip(many))};
    GameObject* glow = Child("Glow");
    glow->SetActive(false);
    auto* switcher = glow->AddComponent<AnimTestSwitcher>();
    switcher->animator = animator;
    switcher->next = larger;
    auto controller = std::make_shared<AnimatorController>();
    // The switch comes first, which leaves two scale values to write after the larger controller
    // has arrived.
    controller->states = {Plays("S", Clip({Curve("Glow", "GameObject", "active", {{0, 1}}),
                                           Curve("", "Transform", "localScale.y", {{0, 4}}),
                                           Curve("", "Transform", "localScale.x", {{0, 3}})}))};
    // Moved in, so the test keeps no reference that would hold the old controller alive after the
    // switch.
    animator->SetController(std::move(controller));
    animator->Update(0.1f);
    EXPECT_EQ(animator->runtimeAnimatorController(), larger);
    // Both values that follow the switch arrive, and z, which the old clip does not drive, stays
    // at 1.
    EXPECT_EQ(root->transform()->localScale(), Vector3(3, 4, 1));
}

// A step that passes a state's exit time stops there and plays the rest of it in the state the exit leads to,
// also when the state was entered from one without exit times.
TEST_F(AnimatorWritesTest, TheRestOfAStepPastAnExitTimePlaysInTheNextState) {
    using Type = AnimatorControllerParameterType;
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Go", Type::Trigger}};
    controller->states = {Plays("Rest", Clip({Curve("", "Transform", "localPosition.y", {{0, 7}})})),
                          Plays("Once", Clip({Curve("", "Transform", "localPosition.x", {{0, 0}, {1, 1}})})),
                          Plays("Next", Clip({Curve("", "Transform", "localPosition.x", {{0, 10}, {1, 11}})}))};
    controller->states[0].transitions = {{1, {{AnimatorConditionMode::If, 0, 0}}}};
    // It has no conditions, so time alone triggers it. In a clip of length 1, an exit time of 0.5
    // is reached after half a second.
    AnimatorStateTransition exit;
    exit.destination = 2;
    exit.hasExitTime = true;
    exit.exitTime = 0.5f;
    controller->states[1].transitions = {exit};
    struct Case {
        const char* what;
        bool fromRest;  // Once is entered by a transition from Rest in the same update, or played before it
        float step;
        const char* state;
        float x;
    };
    // A step of 0.75 spends 0.5 in Once up to the exit and carries 0.25 into Next, whose curve
    // starts at 10, giving 10.25. Losing the remainder would give 10, and playing the full step
    // there 10.75.
    const Case cases[] = {
        {"before the exit", false, 0.25f, "Once", 0.25f},
        {"past the exit", false, 0.75f, "Next", 10.25f},
        {"past the exit, entered from a state without exits", true, 0.75f, "Next", 10.25f},
    };
    for (const Case& c : cases) {
        animator->SetController(controller);
        // Settles the animator in Rest, so each case starts from the state without exit times.
        animator->Update(0.1f);
        if (c.fromRest)
            animator->SetTrigger("Go");
        else
            animator->Play("Once");
        // When Rest is left by the trigger, the transition and the exit both happen within this
        // single call, and none of the step may be spent in Rest.
        animator->Update(c.step);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, c.state) << c.what;
        EXPECT_FLOAT_EQ(root->transform()->localPosition().x, c.x) << c.what;
    }
}
