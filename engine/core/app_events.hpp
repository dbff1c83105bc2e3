#pragma once
// Application-wide events the shell posts, for native pieces that start with the app rather than with a scene.
#include <functional>
#include <map>
#include <vector>

namespace engine {

enum class AppEvent {
    DidFinishLaunching,
    WillResignActive,  // the app loses focus or goes to the background
    WillTerminate,     // the app quits; posted before the shell's last save
};

struct AppEvents {
    // Observers are called every time their event is posted, in the order they were added.
    static void AddObserver(AppEvent event, std::function<void()> observer) {
        Observers()[event].push_back(std::move(observer));
    }
    static void Post(AppEvent event) {
        for (auto& o : std::vector(Observers()[event])) o();
    }

    static void AddDidFinishLaunchingObserver(std::function<void()> observer) {
        AddObserver(AppEvent::DidFinishLaunching, std::move(observer));
    }
    static void PostDidFinishLaunching() { Post(AppEvent::DidFinishLaunching); }

private:
    static std::map<AppEvent, std::vector<std::function<void()>>>& Observers() {
        static std::map<AppEvent, std::vector<std::function<void()>>> observers;
        return observers;
    }
};

}  // namespace engine
