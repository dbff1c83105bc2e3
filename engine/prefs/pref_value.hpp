#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

// A stored preference; the type it was set with is the type it answers to.
using PrefValue = std::variant<int, float, std::string>;
using PrefDictionary = std::map<std::string, PrefValue>;

}  // namespace engine
