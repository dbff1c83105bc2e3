#pragma once
// Application-wide events the shell posts, for native pieces that start with the app rather than with a scene.
#include <functional>
#include <vector>

namespace engine {

struct AppEvents {
    // Observers added before the shell finished launching are called once when it has.
    static void AddDidFinishLaunchingObserver(std::function<void()> observer) { Observers().push_back(std::move(observer)); }
    static void PostDidFinishLaunching() {
        for (auto& o : std::vector(Observers())) o();
    }

private:
    static std::vector<std::function<void()>>& Observers() {
        static std::vector<std::function<void()>> observers;
        return observers;
    }
};

}  // namespace engine
