/*
 * Offers one method per argument kind (int, float, string, bool, none) plus one that throws, so a
 * test can call them by name and read the order back.
 */
#pragma once
// A script whose methods, called by name, note themselves (with their argument) in `calls`.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/script.hpp"

namespace test {

class CallProbe : public engine::Script {
public:
    std::vector<std::string> calls;

    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    // std::to_string prints six decimals, so Scale(1.5f) is noted as "Scale 1.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Flag(bool b) { calls.push_back(b ? "Flag on" : "Flag off"); }
    void Poke() { calls.push_back("Poke"); }
    // Throws without adding a note, so `calls` stays unchanged.
    void Fail() { throw std::runtime_error("probe failed"); }

    static void Methods(engine::MethodTable<CallProbe>& m) {
        m("Add", &CallProbe::Add);
        m("Scale", &CallProbe::Scale);
        m("Say", &CallProbe::Say);
        m("Flag", &CallProbe::Flag);
        m("Poke", &CallProbe::Poke);
        m("Fail", &CallProbe::Fail);
    }
};

}  // namespace test
