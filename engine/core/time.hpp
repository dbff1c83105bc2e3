#pragma once

namespace engine {

// Driven by the player loop's clock only, so a test stepping fixed deltas sees the same times every run.
// Inside FixedUpdate, time is the fixed time and deltaTime the fixed step, as scripts expect.
struct Time {
    static inline float time = 0;                 // seconds of scaled time since start
    static inline float unscaledTime = 0;
    static inline float deltaTime = 0;            // scaled, capped by maximumDeltaTime
    static inline float unscaledDeltaTime = 0;
    static inline float fixedTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 0.3333333f;
    static inline float timeScale = 1;
    static inline int frameCount = 0;             // 0 during the first frame
    static inline float realtimeSinceStartup = 0;
    static inline bool inFixedTimeStep = false;
};

}  // namespace engine
