/*
 * Answers what a clip shows or raises at a moment, from keys and events that must already be in
 * time order. PassedEvent points into the clip's own list, so the clip must outlive the result.
 */
#include "engine/anim/animation_clip.hpp"

#include <cmath>

namespace engine {

const std::shared_ptr<Sprite>& SpriteCurve::Evaluate(float time) const {
    static const std::shared_ptr<Sprite> kNone;
    if (keys.empty()) return kNone;
    const SpriteKey* held = &keys.front();
    for (const SpriteKey& key : keys)
        if (key.time <= time) held = &key;
    return held->sprite;
}

std::vector<AnimationClip::PassedEvent> AnimationClip::EventsBetween(double from, double to, bool loops,
                                                                    bool includeFrom) const {
    std::vector<PassedEvent> passed;
    if (events.empty() || to < from) return passed;
    double lastLoop = loops ? std::floor(to) : 0;
    for (double k = std::max(0.0, loops ? std::floor(from) : 0.0); k <= lastLoop; ++k)
        for (const AnimationEvent& e : events) {
            // With from 0.9, to 2.1 and an event halfway, the passes give 0.5, 1.5 and 2.5, of
            // which 1.5 is kept.
            double at = k + (length > 0 ? e.time / length : 0.0);
            if ((at > from || (includeFrom && at == from)) && at <= to) passed.push_back({&e, at});
        }
    return passed;
}

}  // namespace engine
