/*
 * Merges two snapshots key by key, starting from a copy of `mine` and adding or replacing from
 * `theirs`. Which value wins depends on a process-wide table of rules by key prefix, so rules must
 * be set before the merge they should affect.
 */
#include "engine/prefs/prefs_merge.hpp"

#include <algorithm>
#include <map>

namespace engine {
namespace {

std::map<std::string, PrefMerge, std::less<>>& Rules() {
    static std::map<std::string, PrefMerge, std::less<>> rules;
    return rules;
}

std::int64_t TimeOf(const PrefTimes& times, const std::string& key) {
    auto found = times.find(key);
    return found == times.end() ? 0 : found->second;
}

// True when `theirs` should replace `mine`.
bool TheirsWins(PrefMerge rule, const PrefValue& mine, std::int64_t myTime, const PrefValue& theirs,
                std::int64_t theirTime) {
    // Size decides only between two ints or two floats; strings and mixed types fall through to
    // the times.
    if (rule != PrefMerge::Latest && mine.index() == theirs.index() && !std::holds_alternative<std::string>(mine))
        return rule == PrefMerge::Larger ? mine < theirs : theirs < mine;
    if (myTime != theirTime) return theirTime > myTime;
    // Equal times go to the greater value; variants compare by type first, so any string beats any
    // number.
    return mine < theirs;
}

}  // namespace

void SetPrefMergeRule(std::string prefix, PrefMerge rule) { Rules().insert_or_assign(std::move(prefix), rule); }

PrefMerge PrefMergeRuleFor(std::string_view key) {
    size_t longest = 0;
    PrefMerge rule = PrefMerge::Latest;
    for (auto& [prefix, prefixRule] : Rules())
        if (prefix.size() >= longest && key.starts_with(prefix)) {
            longest = prefix.size();
            rule = prefixRule;
        }
    return rule;
}

PrefsSnapshot MergePrefs(const PrefsSnapshot& mine, const PrefsSnapshot& theirs) {
    PrefsSnapshot merged = mine;
    for (auto& [key, value] : theirs.entries) {
        const std::int64_t theirTime = TimeOf(theirs.times, key);
        auto held = merged.entries.find(key);
        if (held == merged.entries.end()) {
            merged.entries.emplace(key, value);
        } else {
            const std::int64_t myTime = TimeOf(mine.times, key);
            if (TheirsWins(PrefMergeRuleFor(key), held->second, myTime, value, theirTime)) held->second = value;
            // The later time is kept even when the value is not: under Larger, 20 at time 100
            // against 15 at time 200 gives 20 at 200.
            if (theirTime <= myTime) continue;
        }
        if (theirTime > 0) merged.times.insert_or_assign(key, theirTime);
    }
    return merged;
}

}  // namespace engine
