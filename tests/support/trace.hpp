#pragma once
// A script that writes every message it gets into a shared trace, for tests of the engine's message order.
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace test {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// The label the next TraceScript takes, so its Awake is already traced under it.
inline std::string& NextLabel() {
    static std::string label = "s";
    return label;
}

class TraceScript : public engine::Script {
public:
    std::string label = NextLabel();
    void Note(const std::string& what) { Trace().push_back(label + "." + what); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Adds a TraceScript with the label to a fresh object.
inline TraceScript* MakeTraced(const std::string& label) {
    NextLabel() = label;
    auto* s = engine::GameObject::Create(label)->AddComponent<TraceScript>();
    NextLabel() = "s";
    return s;
}

}  // namespace test
