#pragma once
// Shared set-up of the physics tests: a world stepped at the fixed rate, shape makers, and a script that logs
// the physics messages it gets.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace test {

// Lines like "TriggerEnter zone" or "CollisionStay ground", named after the other collider's object.
class ContactLog : public engine::Script {
public:
    std::vector<std::string> seen;
    std::vector<engine::Collision2D> collisions;
    std::vector<std::string>* mirror = nullptr;  // also gets every line, for a test that outlives the script

    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Note("TriggerStay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(engine::Collision2D& c) override { Note("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay2D(engine::Collision2D& c) override { Note("CollisionStay", *c.collider, &c); }
    void OnCollisionExit2D(engine::Collision2D& c) override { Note("CollisionExit", *c.collider, &c); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& s : seen) n += s == line;
        return n;
    }
    // The log with each run of equal lines folded into one line ending in "...".
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (size_t i = 0, j = 0; i < seen.size(); i = j) {
            while (j < seen.size() && seen[j] == seen[i]) ++j;
            out.push_back(j - i > 1 ? seen[i] + "..." : seen[i]);
        }
        return out;
    }

private:
    void Note(const char* what, engine::Collider2D& other, engine::Collision2D* collision = nullptr) {
        seen.push_back(std::string(what) + " " + other.gameObject()->name);
        if (mirror) mirror->push_back(seen.back());
        if (collision) collisions.push_back(*collision);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderrEnabled(false);
        engine::Time::fixedDeltaTime = 0.02f;
    }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    void Steps(int frames) { world.Run(frames, 0.02f); }
    engine::Physics2D& physics() { return engine::Physics2D::Current(); }

    engine::World world;
};

// An object at the point with a collider of type C, and a body of the given type unless it is to be static.
template <class C = engine::BoxCollider2D>
C* Make(const std::string& name, engine::Vector2 at, std::optional<engine::RigidbodyType2D> body = std::nullopt,
        bool trigger = false) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(engine::Vector3(at.x, at.y, 0));
    if (body) {
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(*body);
        rb->SetGravityScale(0);
    }
    auto* collider = go->AddComponent<C>();
    collider->SetIsTrigger(trigger);
    return collider;
}

inline engine::Rigidbody2D* BodyOf(engine::Component* c) { return c->GetComponent<engine::Rigidbody2D>(); }

}  // namespace test
