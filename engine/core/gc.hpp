#pragma once

namespace engine {

// There is no garbage collector here. Game code still asks for collections where the platform expected
// them; the request does nothing but is counted, so tests can see it was made.
struct GC {
    static void Collect() { ++collectRequests_; }
    static int CollectRequests() { return collectRequests_; }

private:
    static inline int collectRequests_ = 0;
};

}  // namespace engine
