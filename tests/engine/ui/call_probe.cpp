/*
 * Registers the probe under its class name as a component.
 */
#include "tests/engine/ui/call_probe.hpp"

#include "engine/core/registry.hpp"

namespace test {

AMBRIX_COMPONENT(CallProbe);

}  // namespace test
