/*
 * Moves saves off the main thread in two stages. A request waits in a main-thread list until its
 * producer is run, and the text it returns becomes a job in a mutex-guarded queue that one
 * background thread drains from the front. Failures travel back as strings, which the main thread
 * collects and logs. In both stages a newer entry for the same target overwrites the waiting one
 * where it stands, so it keeps the earlier place in the order.
 */
#include "engine/core/file_writer.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

struct Job {
    std::filesystem::path target;
    std::string contents;
    std::string what;
};

struct Requested {
    std::filesystem::path target;
    FileWriter::Produce produce;
    std::string what;
};

class Writer {
public:
    // Run returns only once the queue is empty, so jobs already queued are still written before
    // join returns. Entries left in requested are not produced here.
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Main thread only.
    std::vector<Requested> requested;

    // Two quick saves of one file cost a single write if the first is still waiting. A job the
    // thread has already taken is no longer in the queue, so a newer one for that target is
    // appended and written after it.
    void Queue(Job job) {
        {
            std::lock_guard lock(mutex_);
            auto same = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.target == job.target; });
            if (same != queue_.end())
                *same = std::move(job);
            else
                queue_.push_back(std::move(job));
            // The thread starts with the first job, and its first step is to wait for the mutex
            // held here.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }

    std::vector<std::string> TakeFailures() {
        // A failure recorded just after this check is not lost, since the flag stays set until a
        // later call takes the list.
        if (!failed_.load(std::memory_order_acquire)) return {};
        std::lock_guard lock(mutex_);
        failed_.store(false, std::memory_order_relaxed);
        return std::exchange(failures_, {});
    }

    long started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                // Testing the queue rather than stop_ is what lets shutdown finish the remaining
                // jobs first.
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                // Set under the same lock as the pop. Otherwise WaitUntilIdle could see an empty
                // queue while this file is still unwritten.
                busy_ = true;
                ++started_;
            }
            std::string error;
            bool written = false;
            try {
                written = WriteFileAtomically(job.target, job.contents, &error);
            } catch (const std::exception& e) {  // the crash seam of tests
                error = e.what();
            }
            {
                std::lock_guard lock(mutex_);
                // Clearing busy_ and recording the failure share one lock, so the LogFailures that
                // follows the wait in Flush also reports the last write.
                busy_ = false;
                if (!written) {
                    failures_.push_back(job.what + " not saved: " + error);
                    failed_.store(true, std::memory_order_release);
                }
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stop_ = false;
    long started_ = 0;
    std::vector<std::string> failures_;
    std::atomic<bool> failed_{false};  // failures_ holds some: lets a frame with none to report skip the lock
    std::thread thread_;
};

Writer& W() {
    static Writer writer;
    return writer;
}

void LogFailures() {
    for (auto& failure : W().TakeFailures()) Debug::LogError(failure);
}

}  // namespace

void FileWriter::Request(std::filesystem::path target, Produce produce, std::string what) {
    LogFailures();
    auto& requested = W().requested;
    auto same = std::find_if(requested.begin(), requested.end(), [&](const Requested& r) { return r.target == target; });
    if (same != requested.end())
        *same = {std::move(target), std::move(produce), std::move(what)};
    else
        requested.push_back({std::move(target), std::move(produce), std::move(what)});
    if (!World::CurrentOrNull()) EndOfFrame();
}

void FileWriter::EndOfFrame() {
    // A producer may request again; that request waits for the next frame.
    std::vector<Requested> due = std::exchange(W().requested, {});
    for (auto& r : due) {
        std::string contents;
        try {
            contents = r.produce();
        } catch (...) {
            Debug::LogException(std::current_exception());
            // A producer that throws loses only its own save: nothing is queued for that target,
            // and the loop goes on with the others.
            continue;
        }
        W().Queue({std::move(r.target), std::move(contents), std::move(r.what)});
    }
    LogFailures();
}

void FileWriter::Flush() {
    EndOfFrame();
    W().WaitUntilIdle();
    LogFailures();
}

long FileWriter::WritesStarted() { return W().started(); }

}  // namespace engine
