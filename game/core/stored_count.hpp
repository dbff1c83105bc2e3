#pragma once
// Counts read back from the preferences store may come from a damaged file or another device's copy, so one
// more stops at the largest int instead of wrapping to a negative count.
#include <limits>

namespace game {

constexpr int OneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

}  // namespace game
