#pragma once
// The game's publish-and-subscribe hub: components announce named notifications carrying the sender, and
// every listener of the name is called at once, in the order of subscription. Listeners of destroyed
// components are dropped by a purge, so most components never unsubscribe.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace game {

class NotificationManager : public engine::Script {
public:
    // A listener: a method of a live component (its target), called with the sender. Two listeners are
    // equal when they have the same target and the same method.
    class NotificationAction {
    public:
        template <class T, class C>
        static NotificationAction Of(T* target, void (C::*method)(engine::Component*)) {
            static_assert(std::is_base_of_v<engine::Component, C> && std::is_base_of_v<C, T>);
            return NotificationAction(target, std::make_shared<Method<C>>(method));
        }

        // Does nothing once the target is destroyed. Reads nothing of this entry once the method runs, so the
        // entry may be moved meanwhile (by a listener that subscribes).
        void operator()(engine::Component* sender) const;
        bool IsAlive() const { return target_ != nullptr; }

        friend bool operator==(const NotificationAction& a, const NotificationAction& b) {
            return a.targetId_ == b.targetId_ && a.method_->Same(*b.method_);
        }

    private:
        struct Binding {
            virtual ~Binding() = default;
            virtual void Call(engine::Component& target, engine::Component* sender) const = 0;
            virtual bool Same(const Binding& other) const = 0;
        };
        template <class C>
        struct Method final : Binding {
            explicit Method(void (C::*m)(engine::Component*)) : method(m) {}
            void Call(engine::Component& target, engine::Component* sender) const override {
                (static_cast<C&>(target).*method)(sender);
            }
            bool Same(const Binding& other) const override {
                auto* o = dynamic_cast<const Method*>(&other);
                return o && o->method == method;
            }
            void (C::*method)(engine::Component*);
        };

        NotificationAction(engine::Component* target, std::shared_ptr<const Binding> method)
            : target_(target), targetId_(target->GetInstanceID()), method_(std::move(method)) {}

        engine::Ref<engine::Component> target_;
        int targetId_;
        std::shared_ptr<const Binding> method_;
    };

    // Lists by notification name; a list is made by the name's first subscription and never removed.
    std::map<std::string, std::vector<NotificationAction>, std::less<>> listeners;
    // How many broadcasts are running, nested ones included. Deferred removals wait while it is above 0.
    int broadcasting = 0;

    // Takes effect at once, also during a broadcast of the name: the new listener is called in it.
    void AddListener(std::string_view name, NotificationAction listener);
    // Drops the first entry equal to the listener: at once outside a broadcast, else at the first end of a
    // frame at which no broadcast runs.
    void RemoveListener(std::string_view name, NotificationAction listener);
    // Calls every listener of the name with the sender. A failing listener ends the broadcast and its
    // exception passes on to the caller.
    void Broadcast(std::string_view name, engine::Component* sender);
    // Drops the listeners whose target is destroyed. While a broadcast runs it leaves the lists alone, so no
    // walk loses its place; dead listeners are skipped by the walk and dropped by the next purge.
    void Purge();

private:
    engine::Coroutine Remove(std::string name, NotificationAction listener);

    unsigned long deathsAtPurge_ = ~0ul;  // Object::Deaths() at the last purge; ~0 asks for the next one
};

}  // namespace game
