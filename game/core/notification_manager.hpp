#pragma once
// The game's publish-and-subscribe hub: components announce named notifications carrying the sender, and
// every listener of the name is called at once, in the order of subscription. Listeners of destroyed
// components are dropped by a purge, so most components never unsubscribe.
#include <array>
#include <map>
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
            C* object = target;
            engine::Component* component = object;
            bool componentFirst = static_cast<void*>(component) == static_cast<void*>(object);
            return NotificationAction(target, static_cast<Method>(method), &CallAs<C>, componentFirst);
        }

        // Does nothing once the target is destroyed. Reads nothing of this entry once the method runs, so the
        // entry may be moved meanwhile (by a listener that subscribes).
        void operator()(engine::Component* sender) const {
            engine::Component* target = target_.Get();
            if (!target) return;
            if (direct_) [[likely]]
                (target->*method_)(sender);
            else
                call_(method_, *target, sender);
        }
        bool IsAlive() const { return target_ != nullptr; }

        // The call made for the class that declares the method stands for that class.
        friend bool operator==(const NotificationAction& a, const NotificationAction& b) {
            return a.targetId_ == b.targetId_ && a.call_ == b.call_ && a.method_ == b.method_;
        }

    private:
        // A method of a component class C, kept as one of Component. Where the Component part starts the
        // object, as in every class of the game, it is called as such, one call reaching it; else the call
        // made for C turns it back first.
        using Method = void (engine::Component::*)(engine::Component*);
        using Call = void (*)(Method, engine::Component&, engine::Component*);

        template <class C>
        static void CallAs(Method method, engine::Component& target, engine::Component* sender) {
            (static_cast<C&>(target).*static_cast<void (C::*)(engine::Component*)>(method))(sender);
        }

        NotificationAction(engine::Component* target, Method method, Call call, bool direct)
            : target_(target), method_(method), call_(call), targetId_(target->GetInstanceID()), direct_(direct) {}

        engine::Ref<engine::Component> target_;
        Method method_;
        Call call_;
        int targetId_;
        bool direct_;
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
    using List = std::vector<NotificationAction>;

    engine::Coroutine Remove(std::string name, NotificationAction listener);
    // The name's list, or null when nobody ever subscribed to it.
    List* Find(std::string_view name);

    // Shortcuts to the lists of names looked up before, so a broadcast seldom walks the map. A slot is chosen
    // by where the caller keeps the name and is taken only when its key equals the name; it never goes stale,
    // since no list is ever removed.
    struct Shortcut {
        const std::string* name = nullptr;
        List* list = nullptr;
    };
    std::array<Shortcut, 16> shortcuts_{};

    unsigned long deathsAtPurge_ = ~0ul;  // Object::Deaths() at the last purge; ~0 asks for the next one
};

}  // namespace game
