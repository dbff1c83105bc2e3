#pragma once
// A walk over a copy of a list that the walk itself may change. The copies live in buffers kept between
// frames, one per depth of nesting (a call made by the walk may start another walk of the same kind), so a
// steady frame copies without allocating.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class SnapshotBuffers {
public:
    class Snapshot {
    public:
        explicit Snapshot(SnapshotBuffers& buffers) : buffers_(buffers) {
            if (buffers.kept_.size() == buffers.depth_) buffers.kept_.emplace_back();
            items_ = &buffers.kept_[buffers.depth_++];
        }
        ~Snapshot() {
            items_->clear();
            --buffers_.depth_;
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

        // Empty at first; the walk fills it.
        std::vector<T>& items() { return *items_; }

    private:
        SnapshotBuffers& buffers_;
        std::vector<T>* items_;
    };

private:
    std::deque<std::vector<T>> kept_;  // a deque, so a deeper walk's new buffer moves none in use
    size_t depth_ = 0;
};

}  // namespace engine
