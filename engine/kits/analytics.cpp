#include "engine/kits/analytics.hpp"

#include <filesystem>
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
    std::uintmax_t fileLimit = Analytics::kDefaultFileLimit;
    bool failureLogged = false;  // until a write succeeds again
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
        for (auto& parameter : *e.parameters)
            std::visit([&](auto& v) { params.push_back({{"name", parameter.first}, {"value", v}}); }, parameter.second);
        j["parameters"] = params;
    }
    return j;
}

// Appends one line, moving a full file aside first. False when the file cannot be written.
bool Append(const std::string& line) {
    std::filesystem::path file = UserFolder::Path() / "analytics.jsonl";
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > 0 && size + line.size() > S().fileLimit)
        std::filesystem::rename(file, UserFolder::Path() / "analytics.1.jsonl", error);
    std::ofstream out(file, std::ios::app);
    out << line;
    out.flush();
    return bool(out);
}

}  // namespace

AnalyticsResult Analytics::CustomEvent(const std::string& name, std::optional<AnalyticsParameters> parameters) {
    if (name.empty()) return AnalyticsResult::InvalidData;
    AnalyticsEvent event{name, std::move(parameters)};
    if (S().fileEnabled) {
        std::string line;
        try {
            line = ToJson(event).dump() + '\n';
        } catch (const std::exception& e) {
            // A name or text that is not UTF-8 cannot be written as JSON; the event is refused, nothing is lost.
            Debug::LogError(std::string("analytics event not written: ") + e.what());
            return AnalyticsResult::InvalidData;
        }
        // The event stays in the sink; the log says once, not at every event, that the file is not kept.
        bool written = Append(line);
        if (!written && !S().failureLogged)
            Debug::LogError("analytics events are not being written to " + (UserFolder::Path() / "analytics.jsonl").string());
        S().failureLogged = !written;
    }
    S().sent.push_back(std::move(event));
    return AnalyticsResult::Ok;
}

const std::vector<AnalyticsEvent>& Analytics::Sent() { return S().sent; }
void Analytics::ClearSent() { S().sent.clear(); }
void Analytics::SetFileEnabled(bool enabled) { S().fileEnabled = enabled; }
void Analytics::SetFileLimit(std::uintmax_t bytes) { S().fileLimit = bytes; }

}  // namespace engine
