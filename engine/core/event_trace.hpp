#pragma once
// A record of what happened, for the shell's --trace: every notification broadcast and every scene load.
// Nothing is recorded unless a sink is set.
#include <functional>
#include <string_view>

namespace engine {

struct EventTrace {
    using Sink = std::function<void(std::string_view kind, std::string_view name, std::string_view sender)>;
    static void SetSink(Sink sink) { SinkRef() = std::move(sink); }
    static bool enabled() { return bool(SinkRef()); }
    static void Record(std::string_view kind, std::string_view name, std::string_view sender) {
        if (auto& sink = SinkRef()) sink(kind, name, sender);
    }

private:
    static Sink& SinkRef() {
        static Sink sink;
        return sink;
    }
};

}  // namespace engine
