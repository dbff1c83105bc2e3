#include "engine/kits/analytics.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/debug.hpp"
#include "engine/core/time.hpp"
#include "engine/core/user_folder.hpp"

namespace engine {
namespace {

struct State {
    std::vector<AnalyticsEvent> sent;
    bool fileEnabled = true;
};

State& S() {
    static State s;
    return s;
}

nlohmann::json ToJson(const AnalyticsEvent& e) {
    nlohmann::json j;
    j["event"] = e.name;
    j["time"] = Time::realtimeSinceStartup;
    if (e.parameters) {
        nlohmann::json params = nlohmann::json::array();
        for (auto& [key, value] : *e.parameters)
            std::visit([&](auto& v) { params.push_back({{"name", key}, {"value", v}}); }, value);
        j["parameters"] = params;
    }
    return j;
}

}  // namespace

AnalyticsResult Analytics::CustomEvent(const std::string& name, std::optional<AnalyticsParameters> parameters) {
    if (name.empty()) return AnalyticsResult::InvalidData;
    AnalyticsEvent event{name, std::move(parameters)};
    if (S().fileEnabled) {
        try {
            std::ofstream out(UserFolder::Path() / "analytics.jsonl", std::ios::app);
            out << ToJson(event).dump() << '\n';
        } catch (const std::exception& e) {
            // A name or text that is not UTF-8 cannot be written as JSON; the event is refused, nothing is lost.
            Debug::LogError(std::string("analytics event not written: ") + e.what());
            return AnalyticsResult::InvalidData;
        }
    }
    S().sent.push_back(std::move(event));
    return AnalyticsResult::Ok;
}

const std::vector<AnalyticsEvent>& Analytics::Sent() { return S().sent; }
void Analytics::ClearSent() { S().sent.clear(); }
void Analytics::SetFileEnabled(bool enabled) { S().fileEnabled = enabled; }

}  // namespace engine
