#include "worldgen/terrain/parallel_rows.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

constexpr unsigned kMaxThreads = 16;

// The rows of one ParallelRows call, shared by the calling thread and the
// helpers that join it. Lives on the caller's stack until every helper that
// joined has left.
struct RowJob {
    int rows = 0;
    const std::function<void(int)>* work = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex failureMutex;
    std::exception_ptr failure;

    // Runs rows until none is left or the job stops; `onRow` gets the number
    // of finished rows after each row this thread ran.
    template <class OnRow>
    void RunRows(OnRow onRow) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return;
            const int row = next.fetch_add(1, std::memory_order_relaxed);
            if (row >= rows) return;
            (*work)(row);
            onRow(done.fetch_add(1, std::memory_order_acq_rel) + 1);
        }
    }

    // A helper's share: a failure is kept for the caller and stops the rest.
    void RunAsHelper() {
        try {
            RunRows([](int) {});
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
            stop.store(true);
        }
    }
};

// The helper threads every ParallelRows call shares: started on first need,
// asleep between calls, joined at exit. Keeping them alive keeps their
// per-thread terrain caches warm from one call to the next. One call uses the
// pool at a time; a call that finds it taken (another thread's, or one made
// from inside a row) runs its rows on its own thread.
class RowPool {
public:
    static RowPool& Instance() {
        static RowPool pool;
        return pool;
    }

    ~RowPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    // Claims the pool for one call; false while another call holds it.
    bool TryClaim() {
        bool expected = false;
        return busy_.compare_exchange_strong(expected, true, std::memory_order_acquire);
    }

    // Hands the job to `helpers` sleeping threads (started if missing). The
    // caller must have claimed the pool and call Close() before the job ends.
    void Open(RowJob& job, unsigned helpers) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (workers_.size() < helpers) {
                workers_.emplace_back([this, seen = generation_] { WorkerLoop(seen); });
            }
            job_ = &job;
            ++generation_;
            wanted_ = helpers;
            joined_ = 0;
        }
        wake_.notify_all();
    }

    // Lets no further helper join, waits for those that did to leave and
    // releases the claim.
    void Close() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wanted_ = joined_;
            idle_.wait(lock, [this] { return running_ == 0; });
            job_ = nullptr;
        }
        busy_.store(false, std::memory_order_release);
    }

private:
    RowPool() = default;

    void WorkerLoop(uint64_t seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || (generation_ != seen && joined_ < wanted_); });
            if (quit_) return;
            seen = generation_;
            ++joined_;
            ++running_;
            RowJob* job = job_;
            lock.unlock();
            job->RunAsHelper();
            lock.lock();
            if (--running_ == 0) idle_.notify_all();
        }
    }

    std::atomic<bool> busy_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::thread> workers_;
    RowJob* job_ = nullptr;
    uint64_t generation_ = 0;
    unsigned wanted_ = 0;   // helpers the open job takes
    unsigned joined_ = 0;   // helpers that took it
    unsigned running_ = 0;  // helpers still inside it
    bool quit_ = false;
};

}  // namespace

unsigned UsableCpuCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ResolveBuildThreads(unsigned requested) {
    const unsigned n = requested != 0 ? requested : UsableCpuCount();
    return std::clamp(n, 1u, kMaxThreads);
}

void ParallelRows(int rows, unsigned threads, const std::function<void(int)>& work,
                  const std::function<void(int)>& progress) {
    RowJob job;
    job.rows = rows;
    job.work = &work;
    int reported = 0;
    auto report = [&](int finished) {
        if (!progress) return;
        reported = finished;
        progress(finished);
    };

    RowPool& pool = RowPool::Instance();
    const unsigned helpers =
        std::min<unsigned>(ResolveBuildThreads(threads), static_cast<unsigned>(std::max(rows, 1))) - 1;
    if (helpers == 0 || !pool.TryClaim()) {
        job.RunRows(report);
        return;
    }

    // Stops the job and waits for the helpers however the calling thread leaves.
    struct Closer {
        RowPool& pool;
        RowJob& job;
        ~Closer() {
            job.stop.store(true);
            pool.Close();
        }
    };
    {
        pool.Open(job, helpers);
        Closer closer{pool, job};
        job.RunRows(report);
        // Keep reporting while the helpers finish their last rows, up to the
        // call with `rows` even when the helpers ran every row.
        while (progress && reported < rows && !job.stop.load()) {
            const int now = job.done.load(std::memory_order_acquire);
            if (now != reported) {
                report(now);
            } else {
                std::this_thread::yield();
            }
        }
    }
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace vantrel
