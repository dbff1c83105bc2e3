/*
 * Pins down the order in which the state machine calls its states. Each test state appends its
 * name and the hook called to the log of a shared Hero, the machine's context, and the tests
 * compare that log with the expected order. The log is cleared between stages, so a comparison
 * covers just the calls since then.
 */
#include <gtest/gtest.h>

#include "engine/kits/state_machine.hpp"

using namespace engine;

namespace {

struct Hero {
    std::vector<std::string> log;
};

// The machine finds states by type, so each name has to make a type of its own. A string literal
// cannot be a template argument, but a constexpr array with static storage can.
template <const char* Name>
class Logged : public SKState<Hero> {
public:
    void OnInitialized() override { context->log.push_back(std::string(Name) + ".init"); }
    void Begin() override { context->log.push_back(std::string(Name) + ".begin"); }
    void Reason() override { context->log.push_back(std::string(Name) + ".reason"); }
    void Update(float) override { context->log.push_back(std::string(Name) + ".update"); }
    void End() override { context->log.push_back(std::string(Name) + ".end"); }
};

constexpr char kIdle[] = "idle";
constexpr char kFly[] = "fly";
constexpr char kDie[] = "die";
using Idle = Logged<kIdle>;
using Fly = Logged<kFly>;
using Die = Logged<kDie>;

}  // namespace

TEST(StateMachine, CreationAddUpdateAndChange) {
    Hero hero;
    SKStateMachine<Hero> m(&hero, std::make_unique<Idle>());
    m.AddState(std::make_unique<Fly>());
    // The first state is initialised and begun by the constructor, while an added state is
    // initialised and waits for its change.
    EXPECT_EQ(hero.log, (std::vector<std::string>{"idle.init", "idle.begin", "fly.init"}));
    hero.log.clear();

    m.Update(0.5f);
    EXPECT_EQ(hero.log, (std::vector<std::string>{"idle.reason", "idle.update"}));
    EXPECT_FLOAT_EQ(m.ElapsedInState(), 0.5f);

    hero.log.clear();
    int changed = 0;
    m.onStateChanged = [&] { ++changed; };
    m.ChangeState<Fly>();
    EXPECT_EQ(hero.log, (std::vector<std::string>{"idle.end", "fly.begin"}));
    auto* current = m.CurrentState();
    auto* previous = m.PreviousState();
    // Applied to a dereferenced pointer to a polymorphic type, typeid gives the type of the actual
    // state, not of the base.
    EXPECT_EQ(typeid(*current), typeid(Fly));
    EXPECT_EQ(typeid(*previous), typeid(Idle));
    EXPECT_FLOAT_EQ(m.ElapsedInState(), 0);
    EXPECT_EQ(changed, 1);
}

TEST(StateMachine, ChangeToTheCurrentTypeDoesNothing) {
    Hero hero;
    SKStateMachine<Hero> m(&hero, std::make_unique<Fly>());
    m.Update(1);
    hero.log.clear();
    m.ChangeState<Fly>();
    EXPECT_TRUE(hero.log.empty());
    EXPECT_FLOAT_EQ(m.ElapsedInState(), 1) << "time in state goes on";
}

TEST(StateMachine, ChangeToAStateNeverAddedFailsAfterEnd) {
    Hero hero;
    SKStateMachine<Hero> m(&hero, std::make_unique<Idle>());
    hero.log.clear();
    EXPECT_THROW(m.ChangeState<Die>(), std::logic_error);
    // The old state is ended before the new one is looked up, so after the exception idle has had
    // its End and no state has had a Begin.
    EXPECT_EQ(hero.log, (std::vector<std::string>{"idle.end"}));
}
