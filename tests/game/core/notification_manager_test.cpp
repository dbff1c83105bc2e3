/*
 * Pins down what a broadcast does when its listener list changes under it: additions, removals,
 * destroyed targets, nested broadcasts and listeners that throw. Probes write their labels to one
 * shared log, Heard(), so the order and number of calls can be compared as a list. The table of
 * cases runs through a single parameterised test that broadcasts X, steps one frame and broadcasts
 * X again, so the second list shows what the end of the frame changed. The other tests look at
 * list sizes, the lookup of names and the matching of target and method.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "game/core/notification_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/probe.hpp"

using game::NotificationManager;
using game::NotificationsKeyProvider;
using namespace game_test;

namespace {

constexpr std::string_view X = "X";
constexpr std::string_view Y = "Y";

class HubFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    // Stays first: members are initialised in the order of declaration, and the hub and probes
    // below are created as objects of this world.
    engine::World world;
    NotificationManager* hub = engine::GameObject::Create("Hub")->AddComponent<NotificationManager>();
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    Probe* d = MakeProbe("D");

    // Broadcasts X and returns what was heard; "threw" when the broadcast failed.
    std::vector<std::string> BroadcastX() {
        // The log is shared by all probes and keeps earlier broadcasts until it is cleared.
        Heard().clear();
        try {
            hub->Broadcast(X, hub);
        } catch (const std::runtime_error&) {
            Heard().push_back("threw");
        }
        // Checked after a failure as well. Removals wait while a broadcast is running, so a count
        // left above 0 by an exception would keep later removals from being immediate.
        EXPECT_EQ(hub->broadcasting, 0);
        return Heard();
    }
    // Gives 0 both for a name without a list and for an empty list; tests that need the difference
    // ask listeners.contains. Entries whose target is destroyed count until they are purged.
    size_t Count(std::string_view name) {
        auto found = hub->listeners.find(name);
        return found == hub->listeners.end() ? 0 : found->second.size();
    }
};

struct HubCase {
    const char* name;
    // Subscribes the probes and sets their reactions before the first broadcast. A reaction runs
    // again in the second broadcast unless it checks self.calls.
    std::function<void(NotificationManager&, Probe& a, Probe& b, Probe& c, Probe& d)> arrange;
    std::vector<std::string> first;   // heard in a broadcast of X
    std::vector<std::string> second;  // heard in another broadcast of X, one frame later
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const HubCase& c, std::ostream* os) { *os << c.name; }

class HubCases : public HubFixture, public ::testing::WithParamInterface<HubCase> {};

// A probe writes its label before it runs onCall, so the failing listener still appears in the log
// ahead of "threw".
void Throw(Probe&) { throw std::runtime_error("listener failed"); }

const HubCase kHubCases[] = {
    {"RegisteredTwiceIsCalledTwiceAndOneRemovalDropsOnlyOne",
     [](auto& hub, Probe& a, auto&, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, a.Listener());
         a.onCall = [&hub](Probe& self) {
             // Without the check on calls, the second call of the same broadcast would ask for the
             // other entry's removal too, and the next frame would hear nothing.
             if (self.calls == 1) hub.RemoveListener(X, self.Listener());
         };
     },
     {"A", "A"}, {"A"}},
    {"ListenerIsTargetAndMethod",
     [](auto& hub, Probe& a, Probe& b, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, Action::Of(&a, &Probe::OnOther));
         hub.AddListener(X, b.Listener());
         hub.RemoveListener(X, Action::Of(&b, &Probe::OnOther));  // not subscribed
         // Only this pair of target and method goes. The other entry of a stays, so A is heard
         // once.
         hub.RemoveListener(X, Action::Of(&a, &Probe::OnOther));
     },
     {"A", "B"}, {"A", "B"}},
    {"AddedDuringTheBroadcastIsCalledInIt",
     [](auto& hub, Probe& a, Probe& b, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         a.onCall = [&hub, &b](Probe& self) {
             // The new entry joins the end of the list being walked and is still reached. Adding
             // it only once keeps the second broadcast at A, B rather than A, B, B.
             if (self.calls == 1) hub.AddListener(X, b.Listener());
         };
     },
     {"A", "B"}, {"A", "B"}},
    {"AddedToAnotherNameDuringTheBroadcastIsNotCalled",
     [](auto& hub, Probe& a, Probe& b, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         a.onCall = [&hub, &b](Probe&) { hub.AddListener(Y, b.Listener()); };
     },
     {"A"}, {"A"}},
    {"RemovedLaterInTheListIsStillCalledAndGoneNextFrame",
     [](auto& hub, Probe& a, Probe& b, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         // The entry of b stays in the list until the frame ends, so this broadcast still reaches
         // it.
         a.onCall = [&hub, &b](Probe&) { hub.RemoveListener(X, b.Listener()); };
     },
     {"A", "B"}, {"A"}},
    {"RemovingAnEarlierOneSkipsNobody",
     [](auto& hub, Probe& a, Probe& b, Probe& c, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         hub.AddListener(X, c.Listener());
         // Erasing at once would turn [a, b, c] into [b, c] while the walk stands at index 1; the
         // next index, 2, would be past the end and C would be missed.
         b.onCall = [&hub, &a](Probe&) { hub.RemoveListener(X, a.Listener()); };
     },
     {"A", "B", "C"}, {"B", "C"}},
    {"DestroyedIsNeverCalled",
     [](auto& hub, Probe& a, Probe& b, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         engine::Object::DestroyImmediate(a.gameObject());
     },
     {"B"}, {"B"}},
    {"DestroyedByAnEarlierListenerIsNotCalled",
     [](auto& hub, Probe& a, Probe& b, Probe& c, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         hub.AddListener(X, c.Listener());
         a.onCall = [&b](Probe& self) {
             // Here b dies before its turn, so the walk has to check each target just before
             // calling it. The guard keeps the second broadcast from using b after its end.
             if (self.calls == 1) engine::Object::DestroyImmediate(b.gameObject());
         };
     },
     {"A", "C"}, {"A", "C"}},
    {"DestroyedAtTheEndOfTheFrameHearsUntilThen",
     [](auto& hub, Probe& a, Probe& b, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         // Unlike DestroyImmediate, this takes effect at the end of the frame, so a hears the
         // first broadcast and not the second.
         engine::Object::Destroy(a.gameObject());
     },
     {"A", "B"}, {"B"}},
    {"DisabledKeepsHearing",
     [](auto& hub, Probe& a, auto&, auto&, auto&) {
         hub.AddListener(X, a.Listener());
         a.SetEnabled(false);
     },
     {"A"}, {"A"}},
    {"FailingListenerEndsTheBroadcast",
     [](auto& hub, Probe& a, Probe& b, Probe& c, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         hub.AddListener(X, c.Listener());
         // The exception leaves the broadcast before c is reached. The subscriptions are
         // untouched, so the next frame gives the same result.
         b.onCall = Throw;
     },
     {"A", "B", "threw"}, {"A", "B", "threw"}},
    {"FailureInANestedBroadcastEndsBoth",
     [](auto& hub, Probe& a, Probe& b, Probe& c, auto&) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         hub.AddListener(Y, c.Listener());
         // The exception from c passes through the inner broadcast, this reaction and the outer
         // broadcast, so b is not reached. The broadcasting count must be back at 0 after both.
         a.onCall = [&hub](Probe& self) { hub.Broadcast(Y, &self); };
         c.onCall = Throw;
     },
     {"A", "C", "threw"}, {"A", "C", "threw"}},
    // The death path: HeroDied -> restart -> LevelRestarted, and then a listener leaves.
    {"RemovalAfterANestedBroadcastSkipsNobody",
     [](auto& hub, Probe& a, Probe& b, Probe& c, Probe& d) {
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         hub.AddListener(X, c.Listener());
         hub.AddListener(Y, d.Listener());
         a.onCall = [&hub](Probe& self) {
             hub.Broadcast(Y, &self);
             // The inner broadcast is over but the outer one is not, so this removal still has to
             // wait. If the end of the inner one allowed immediate erasing, [a, b, c] would become
             // [b, c], the walk would go on at index 1, and B would be skipped.
             hub.RemoveListener(X, self.Listener());
         };
     },
     {"A", "D", "B", "C"}, {"B", "C"}},
    {"PurgeInANestedBroadcastSkipsNobody",
     [](auto& hub, Probe& a, Probe& b, Probe& c, Probe& d) {
         hub.AddListener(X, d.Listener());
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         hub.AddListener(Y, c.Listener());
         a.onCall = [&hub, &d](Probe& self) {
             if (self.calls == 1) engine::Object::DestroyImmediate(d.gameObject());
             // The outer walk stands at index 1 of [d, a, b] when d is already dead. Dropping that
             // entry without regard to the outer walk would leave [a, b], and the next index, 2,
             // would miss b.
             hub.Broadcast(Y, &self);
         };
     },
     {"D", "A", "C", "B"}, {"A", "C", "B"}},
    {"PurgeOfAnAddDuringTheBroadcastSkipsNobody",
     [](auto& hub, Probe& a, Probe& b, Probe& c, Probe& d) {
         hub.AddListener(X, d.Listener());
         hub.AddListener(X, a.Listener());
         hub.AddListener(X, b.Listener());
         a.onCall = [&hub, &c, &d](Probe& self) {
             if (self.calls > 1) return;
             engine::Object::DestroyImmediate(d.gameObject());
             // Adding a listener purges too, so the same shift threatens with no nested broadcast.
             // The probe c listens to Y alone and is never heard here.
             hub.AddListener(Y, c.Listener());
         };
     },
     {"D", "A", "B"}, {"A", "B"}},
};

}  // namespace

TEST_P(HubCases, Broadcast) {
    const HubCase& hubCase = GetParam();
    hubCase.arrange(*hub, *a, *b, *c, *d);
    EXPECT_EQ(BroadcastX(), hubCase.first);
    // Ends the frame, which carries out waiting removals and pending destructions before the
    // second broadcast.
    world.Step(0.02f);
    EXPECT_EQ(BroadcastX(), hubCase.second);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(NotificationManager, HubCases, ::testing::ValuesIn(kHubCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubFixture, RemovalDuringABroadcastWaitsForTheEndOfTheFrame) {
    hub->AddListener(X, a->Listener());
    hub->AddListener(X, b->Listener());
    a->onCall = [this](Probe&) { hub->RemoveListener(X, b->Listener()); };
    hub->Broadcast(X, a);
    // The broadcast has already returned, yet both entries remain: the removal waits for the end
    // of the frame, not of the broadcast.
    EXPECT_EQ(Count(X), 2u);
    world.Step(0.02f);
    EXPECT_EQ(Count(X), 1u);
}

TEST_F(HubFixture, RemovalAfterABroadcastWithoutListenersIsImmediate) {
    hub->AddListener(X, a->Listener());
    // Y has no listeners. Even this short way through Broadcast must leave the count at 0, or the
    // removal below would wait.
    hub->Broadcast(Y, a);
    EXPECT_EQ(hub->broadcasting, 0);
    hub->RemoveListener(X, a->Listener());
    EXPECT_EQ(Count(X), 0u);
    EXPECT_TRUE(hub->listeners.contains(X)) << "a name's list stays once made";
    hub->RemoveListener("never subscribed", a->Listener());
    // A removal must look the name up without creating a list for it.
    EXPECT_FALSE(hub->listeners.contains("never subscribed"));
}

TEST_F(HubFixture, ListenersHearTheSender) {
    hub->AddListener(X, a->Listener());
    hub->Broadcast(X, c);
    EXPECT_EQ(a->lastSender, c);
}

// Each of the three operations drops the dead listeners of every name first.
TEST_F(HubFixture, PurgeRunsBeforeAddRemoveAndBroadcast) {
    // The operations work on Y while the dead listener sits under X, so a purge limited to the
    // name in use would fail. They share c: the second takes out what the first added.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"add", [this] { hub->AddListener(Y, c->Listener()); }},
        {"remove", [this] { hub->RemoveListener(Y, c->Listener()); }},
        {"broadcast", [this] { hub->Broadcast(Y, c); }},
    };
    for (auto& [name, operation] : operations) {
        Probe* doomed = MakeProbe("doomed");
        hub->AddListener(X, doomed->Listener());
        hub->AddListener(X, b->Listener());
        engine::Object::DestroyImmediate(doomed->gameObject());
        operation();
        EXPECT_EQ(Count(X), 1u) << name;
        // Empties X for the next round; otherwise b would be listed twice there and the count
        // would be 2.
        hub->RemoveListener(X, b->Listener());
    }
}

// No object dies between the add and the next purge, which drops the listener all the same.
TEST_F(HubFixture, ListenerAddedWithADestroyedTargetGoesAtTheNextPurge) {
    Probe* doomed = MakeProbe("doomed");
    engine::Object::DestroyImmediate(doomed->gameObject());
    hub->AddListener(X, doomed->Listener());
    // The purge comes before the new entry is inserted, so the dead listener does get in.
    EXPECT_EQ(Count(X), 1u);
    hub->Broadcast(Y, c);
    EXPECT_EQ(Count(X), 0u);
}

// The caller's storage of a name says nothing of the name: one buffer holding each name in turn, and more
// names than the hub keeps shortcuts for, still reach each name's own listeners.
TEST_F(HubFixture, EachNameReachesItsOwnListenersWhereverItIsKept) {
    std::vector<std::string> names;
    std::vector<Probe*> probes;
    for (int i = 0; i < 40; ++i) {
        names.push_back("Name" + std::to_string(i));
        probes.push_back(MakeProbe("P" + std::to_string(i)));
        // The vector may move its strings as it grows, so the address passed here need not hold
        // this name later. The hub has to go by the text.
        hub->AddListener(names.back(), probes.back()->Listener());
    }
    std::string buffer;
    // The second round repeats every name after all 40 have been used, when a shortcut kept for
    // one name may have given way to another.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < names.size(); ++i) {
            // The assignment returns buffer itself, so the second view has the same object behind
            // it for each name but different text. A lookup trusting the address alone would reach
            // the previous name's probe.
            for (std::string_view name : {std::string_view(names[i]), std::string_view(buffer = names[i])}) {
                Heard().clear();
                hub->Broadcast(name, hub);
                EXPECT_EQ(Heard(), std::vector<std::string>{probes[i]->label}) << name << " in round " << round;
            }
        }
        Heard().clear();
        hub->Broadcast(buffer = "Name", hub);
        // Neither name was subscribed. "Name" is the beginning of all 40 and "Name400" begins with
        // "Name4", so a match on part of the text would be heard.
        hub->Broadcast(buffer = "Name400", hub);
        EXPECT_TRUE(Heard().empty());
    }
}

namespace {

// A listener class whose component part does not come first, with a method overridden from its base.
class Tagged {
public:
    virtual ~Tagged() = default;
    std::string tag = "tagged";
};
class Speaker : public engine::Script {
public:
    virtual void Speak(engine::Component*) { Heard().push_back("speaker"); }
};
// With Tagged first, the component part lies at an offset inside the object, so a call has to
// adjust the pointer. Both methods print tag, which comes out right only if they receive the
// correct object.
class TaggedSpeaker : public Tagged, public Speaker {
public:
    void Speak(engine::Component*) override { Heard().push_back("speak " + tag); }
    void Echo(engine::Component*) { Heard().push_back("echo " + tag); }
};

}  // namespace

TEST_F(HubFixture, MethodsAnywhereInTheListenersClassTree) {
    auto* speaker = engine::GameObject::Create("Speaker")->AddComponent<TaggedSpeaker>();
    const struct {
        const char* name;
        // The removal of "removed" comes between two broadcasts: a mismatch leaves the entry and
        // is heard twice, a match is heard once. Speaker::Speak and TaggedSpeaker::Speak both end
        // in the override, yet they count as different methods, so neither removes the other.
        Action added, removed;
        std::vector<std::string> heard;  // before and after the removal
    } cases[] = {
        {"own method", Action::Of(speaker, &TaggedSpeaker::Echo), Action::Of(speaker, &TaggedSpeaker::Speak),
         {"echo tagged", "echo tagged"}},
        {"base's method reaches the override", Action::Of(speaker, &Speaker::Speak),
         Action::Of(speaker, &TaggedSpeaker::Speak), {"speak tagged", "speak tagged"}},
        {"override", Action::Of(speaker, &TaggedSpeaker::Speak), Action::Of(speaker, &Speaker::Speak),
         {"speak tagged", "speak tagged"}},
        {"same class and method", Action::Of(speaker, &Speaker::Speak), Action::Of(speaker, &Speaker::Speak),
         {"speak tagged"}},
    };
    for (const auto& c : cases) {
        hub->AddListener(X, c.added);
        std::vector<std::string> heard = BroadcastX();
        hub->RemoveListener(X, c.removed);
        for (const auto& h : BroadcastX()) heard.push_back(h);
        EXPECT_EQ(heard, c.heard) << c.name;
        // Takes out the entry a mismatch left behind. In the last case it is already gone and this
        // changes nothing.
        hub->RemoveListener(X, c.added);
        EXPECT_EQ(Count(X), 0u) << c.name;
    }
}

TEST(NotificationsKeyProvider, FiftySevenDifferentNames) {
    const auto& names = NotificationsKeyProvider::byIndex;
    // The set merges equal texts, so a repeat among 57 entries would leave 56.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 57u);
    // The position in byIndex matters as well as the text; the first entry, one from the middle
    // and index 56 are pinned.
    EXPECT_EQ(NotificationsKeyProvider::GamePaused, names[0]);
    EXPECT_EQ(NotificationsKeyProvider::HeroDied, names[8]);
    EXPECT_EQ(NotificationsKeyProvider::MultiTouch, names[56]);
}
