#pragma once
// The analytics service: custom events appended as JSON lines to a file in the user folder, and to an
// in-memory sink tests read. The file is bounded: a line that would take it past the limit first moves it to
// analytics.1.jsonl (replacing the one before), so the two together hold at most about twice the limit.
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
    static constexpr std::uintmax_t kDefaultFileLimit = 1 << 20;  // bytes
    static void SetFileLimit(std::uintmax_t bytes);
};

}  // namespace engine
