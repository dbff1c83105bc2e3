#pragma once
// Merging the preferences of two installations key by key. A key held by one side only is kept. Where both
// hold it, the rule of its family decides; the owner of a key family declares its rule, and every other key
// takes the value written last.
#include <string>
#include <string_view>

#include "engine/prefs/pref_value.hpp"

namespace engine {

enum class PrefMerge {
    Latest,   // the value written last; on a tie, the greater value, so both sides agree
    Larger,   // the larger number (more stars, a flag set, a higher counter)
    Smaller,  // the smaller number (fewer deaths)
};

// Keys that begin with `prefix` merge by `rule`; the longest matching prefix wins.
void SetPrefMergeRule(std::string prefix, PrefMerge rule);
PrefMerge PrefMergeRuleFor(std::string_view key);

// Where the two values are not numbers of one type, the value written last wins. The merged time of a key
// is the later of the two.
PrefsSnapshot MergePrefs(const PrefsSnapshot& mine, const PrefsSnapshot& theirs);

}  // namespace engine
