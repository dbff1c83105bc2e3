/*
 * Merges pairs of preference snapshots and checks that the result is the same whichever side comes
 * first. A snapshot holds entries and their write times, and a rule chosen by key prefix picks
 * between two values. Rules are shared by the whole process, so tests use prefixes of their own or
 * put the rule back.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs_merge.hpp"

using namespace engine;

namespace {

const PrefMerge kRules[] = {PrefMerge::Latest, PrefMerge::Larger, PrefMerge::Smaller};

struct MergeCase {
    const char* name;
    PrefsSnapshot mine, theirs;
    // Indexed like kRules, so the two orders must match.
    PrefDictionary byRule[3];  // the merged entries under Latest, Larger and Smaller
};

}  // namespace

TEST(PrefsMerge, EachRuleKeepsTheBetterValueAndNoKeyIsLost) {
    const MergeCase cases[] = {
        {"a key of one side only is kept",
         {{{"mine", 1}}, {{"mine", 5}}},
         {{{"theirs", 2}}, {}},
         {{{"mine", 1}, {"theirs", 2}}, {{"mine", 1}, {"theirs", 2}}, {{"mine", 1}, {"theirs", 2}}}},
        {"an older larger number",
         {{{"k", 2}}, {{"k", 20}}},
         {{{"k", 3}}, {{"k", 10}}},
         {{{"k", 2}}, {{"k", 3}}, {{"k", 2}}}},
        {"floats compare too",
         {{{"k", 0.5f}}, {{"k", 10}}},
         {{{"k", 0.25f}}, {{"k", 20}}},
         {{{"k", 0.25f}}, {{"k", 0.5f}}, {{"k", 0.25f}}}},
        {"values of two types: the later",
         {{{"k", 7}}, {{"k", 10}}},
         {{{"k", "seven"}}, {{"k", 20}}},
         {{{"k", "seven"}}, {{"k", "seven"}}, {{"k", "seven"}}}},
        {"a copy without times is older than any write",
         {{{"k", "English"}}, {{"k", 1}}},
         {{{"k", "French"}}, {}},
         {{{"k", "English"}}, {{"k", "English"}}, {{"k", "English"}}}},
    };
    for (const MergeCase& c : cases) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::string(c.name) + ", rule " + std::to_string(r));
            // Replaces the rule of the previous round. In the case of the older larger number,
            // Latest takes 2 (time 20 against 10), Larger takes 3 and Smaller takes 2.
            SetPrefMergeRule("k", kRules[r]);
            EXPECT_EQ(MergePrefs(c.mine, c.theirs).entries, c.byRule[r]);
            EXPECT_EQ(MergePrefs(c.theirs, c.mine).entries, c.byRule[r]) << "both sides reach the same store";
        }
    }
    SetPrefMergeRule("k", PrefMerge::Latest);
}

TEST(PrefsMerge, WritesOfTheSameMomentStillAgree) {
    SetPrefMergeRule("same_moment_", PrefMerge::Latest);
    const PrefsSnapshot a{{{"same_moment_language", "French"}}, {{"same_moment_language", 100}}};
    const PrefsSnapshot b{{{"same_moment_language", "Dutch"}}, {{"same_moment_language", 100}}};
    // With equal times the choice must not depend on the order of arguments. Which language wins
    // is left open here.
    EXPECT_EQ(MergePrefs(a, b), MergePrefs(b, a));
    EXPECT_EQ(MergePrefs(a, b).times, (PrefTimes{{"same_moment_language", 100}}));
}

TEST(PrefsMerge, TheLongestPrefixDecidesAndOtherKeysTakeTheLatest) {
    SetPrefMergeRule("family_", PrefMerge::Larger);
    SetPrefMergeRule("family_low_", PrefMerge::Smaller);
    EXPECT_EQ(PrefMergeRuleFor("family_x"), PrefMerge::Larger);
    // This key matches both prefixes, and the longer one wins.
    EXPECT_EQ(PrefMergeRuleFor("family_low_x"), PrefMerge::Smaller);
    EXPECT_EQ(PrefMergeRuleFor("famil"), PrefMerge::Latest);
    EXPECT_EQ(PrefMergeRuleFor("unknown"), PrefMerge::Latest);
}

TEST(PrefsMerge, TheMergedTimeIsTheLaterOne) {
    const PrefsSnapshot mine{{{"t", 1}, {"u", 1}}, {{"t", 50}, {"u", 10}}};
    const PrefsSnapshot theirs{{{"t", 2}, {"u", 2}, {"v", 3}}, {{"t", 40}, {"u", 60}}};
    // t takes 50 over 40 and u takes 60 over 10. v was stored without a time and gets none.
    EXPECT_EQ(MergePrefs(mine, theirs).times, (PrefTimes{{"t", 50}, {"u", 60}}));
}
