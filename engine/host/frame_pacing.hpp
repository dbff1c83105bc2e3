#pragma once

namespace engine::host {

// Frames are shown every N display refreshes, N = integer part of 60 / target, the target taken as 30 when
// not positive and as 60 when above 60.
inline int RefreshesPerFrame(int targetFrameRate) {
    int target = targetFrameRate <= 0 ? 30 : targetFrameRate > 60 ? 60 : targetFrameRate;
    return 60 / target;
}

// Seconds between frames on a display refreshing `refreshHz` times a second.
inline double FrameInterval(int targetFrameRate, double refreshHz) {
    return RefreshesPerFrame(targetFrameRate) / (refreshHz > 0 ? refreshHz : 60.0);
}

}  // namespace engine::host
