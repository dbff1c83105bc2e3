// Physics calls only the contact handlers a registered type has itself or inherits; every one of them still
// hears each message, in the order of the object's scripts.
#include "engine/core/registry.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::ContactLog;
using test::Make;

namespace {

using Lines = std::vector<std::string>;

std::vector<std::string>* heard = nullptr;

// Every handler writes "<type> <message>".
class ContactTestBase : public Script {
protected:
    explicit ContactTestBase(const char* name) : name_(name) {}
    void Note(const char* message) { heard->push_back(std::string(name_) + " " + message); }

private:
    const char* name_;
};

class ContactTestSilent : public ContactTestBase {
public:
    ContactTestSilent() : ContactTestBase("Silent") {}
};

class ContactTestEnterOnly : public ContactTestBase {
public:
    ContactTestEnterOnly() : ContactTestEnterOnly("EnterOnly") {}
    void OnTriggerEnter2D(Collider2D&) override { Note("TriggerEnter"); }
    void OnCollisionEnter2D(Collision2D&) override { Note("CollisionEnter"); }

protected:
    explicit ContactTestEnterOnly(const char* name) : ContactTestBase(name) {}
};

class ContactTestEvery : public ContactTestBase {
public:
    ContactTestEvery() : ContactTestEvery("Every") {}
    void OnTriggerEnter2D(Collider2D&) override { Note("TriggerEnter"); }
    void OnTriggerStay2D(Collider2D&) override { Note("TriggerStay"); }
    void OnTriggerExit2D(Collider2D&) override { Note("TriggerExit"); }
    void OnCollisionEnter2D(Collision2D&) override { Note("CollisionEnter"); }
    void OnCollisionStay2D(Collision2D&) override { Note("CollisionStay"); }
    void OnCollisionExit2D(Collision2D&) override { Note("CollisionExit"); }

protected:
    explicit ContactTestEvery(const char* name) : ContactTestBase(name) {}
};

// Replaces the base's trigger entry and adds a stay; keeps the base's collision entry.
class ContactTestReplacing : public ContactTestEnterOnly {
public:
    ContactTestReplacing() : ContactTestEnterOnly("Replacing") {}
    void OnTriggerEnter2D(Collider2D&) override { Note("TriggerEnter again"); }
    void OnTriggerStay2D(Collider2D&) override { Note("TriggerStay"); }
};

class ContactTestInheriting : public ContactTestEvery {
public:
    ContactTestInheriting() : ContactTestEvery("Inheriting") {}
};

}  // namespace

AMBRIX_COMPONENT(ContactTestSilent);
AMBRIX_COMPONENT(ContactTestEnterOnly);
AMBRIX_COMPONENT(ContactTestEvery);
AMBRIX_COMPONENT(ContactTestReplacing);
AMBRIX_COMPONENT(ContactTestInheriting);

namespace {

struct HandlerCase {
    const char* name;
    Component* (*add)(GameObject&);
    const TypeInfo* info;
    unsigned messages;
    Lines lines;  // what it writes for each message it handles, by message
};

template <class T>
Component* AddTo(GameObject& go) {
    return go.AddComponent<T>();
}
template <class T>
const TypeInfo* InfoOf() {
    return Registry::Instance().Find(typeid(T));
}

const std::vector<HandlerCase>& Cases() {
    static const std::vector<HandlerCase> cases = {
        {"Silent", AddTo<ContactTestSilent>, InfoOf<ContactTestSilent>(), 0, {}},
        {"EnterOnly", AddTo<ContactTestEnterOnly>, InfoOf<ContactTestEnterOnly>(), kTriggerEnter | kCollisionEnter,
         {"TriggerEnter", "CollisionEnter"}},
        {"Every", AddTo<ContactTestEvery>, InfoOf<ContactTestEvery>(), kEveryContactMessage,
         {"TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter", "CollisionStay", "CollisionExit"}},
        {"Replacing", AddTo<ContactTestReplacing>, InfoOf<ContactTestReplacing>(),
         kTriggerEnter | kTriggerStay | kCollisionEnter, {"TriggerEnter again", "TriggerStay", "CollisionEnter"}},
        {"Inheriting", AddTo<ContactTestInheriting>, InfoOf<ContactTestInheriting>(), kEveryContactMessage,
         {"TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter", "CollisionStay", "CollisionExit"}},
    };
    return cases;
}

// The line a case writes for a message, or an empty one when it has no handler for it.
std::string LineFor(const HandlerCase& c, const std::string& message) {
    for (const std::string& line : c.lines)
        if (line.rfind(message, 0) == 0) return std::string(c.name) + " " + line;
    return {};
}

class PhysicsContactHandlersTest : public test::PhysicsTest {};

}  // namespace

TEST(ContactHandlers, ATypeRecordsTheHandlersItHasOrInherits) {
    for (const HandlerCase& c : Cases()) {
        ASSERT_NE(c.info, nullptr) << c.name;
        EXPECT_EQ(c.info->contactMessages, c.messages) << c.name;
    }
}

// A box passes through a trigger, runs into a wall, rests against it and is pulled away again. A log of an
// unregistered type, which hears everything, goes first; after each of its messages come the lines of every
// case that handles that message, in the order the cases were added.
TEST_F(PhysicsContactHandlersTest, EveryHandlerOfEveryTypeHearsEachMessageInOrder) {
    Lines lines;
    heard = &lines;
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    zone->gameObject()->AddComponent<ContactTestSilent>();
    Make("wall", {3, 0});
    auto* box = Make("box", {-3, 0}, RigidbodyType2D::Dynamic);
    auto* reference = box->gameObject()->AddComponent<ContactLog>();
    reference->mirror = &lines;
    for (const HandlerCase& c : Cases()) c.add(*box->gameObject());

    test::BodyOf(box)->SetVelocity({5, 0});
    Steps(60);
    test::BodyOf(box)->SetVelocity({-5, 0});
    Steps(10);
    heard = nullptr;

    EXPECT_EQ(reference->Folded(), (Lines{"TriggerEnter zone", "TriggerStay zone...", "TriggerExit zone",
                                          "CollisionEnter wall", "CollisionStay wall...", "CollisionExit wall"}))
        << "the path gives every message";
    Lines expected;
    for (const std::string& line : reference->seen) {
        expected.push_back(line);
        const std::string message = line.substr(0, line.find(' '));
        for (const HandlerCase& c : Cases())
            if (std::string own = LineFor(c, message); !own.empty()) expected.push_back(own);
    }
    EXPECT_EQ(lines, expected);
}
