#pragma once
// The analytics service: custom events appended as JSON lines to a file in the user folder, and to an
// in-memory sink tests read.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::string, int32_t, bool>;
// Parameters keep their insertion order.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class AnalyticsResult { Ok, InvalidData, NotInitialized };

struct AnalyticsEvent {
    std::string name;
    std::optional<AnalyticsParameters> parameters;  // absent for an event sent without a dictionary
};

class Analytics {
public:
    // Without a dictionary (nullopt), or with one.
    static AnalyticsResult CustomEvent(const std::string& name, std::optional<AnalyticsParameters> parameters = std::nullopt);

    // Events sent since the last clear, in order (the in-memory sink).
    static const std::vector<AnalyticsEvent>& Sent();
    static void ClearSent();
    // Whether events are also appended to <user folder>/analytics.jsonl (on by default).
    static void SetFileEnabled(bool enabled);
};

}  // namespace engine
