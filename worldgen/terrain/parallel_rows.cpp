#include "worldgen/terrain/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {

unsigned ResolveBuildThreads(unsigned requested) {
    unsigned n = requested != 0 ? requested : std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 16u);
}

void ParallelRows(int rows, unsigned threads, const std::function<void(int)>& work,
                  const std::function<void(int)>& progress) {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex failureMutex;
    std::exception_ptr failure;

    auto runRows = [&](bool caller) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return;
            const int row = next.fetch_add(1, std::memory_order_relaxed);
            if (row >= rows) return;
            work(row);
            const int finished = done.fetch_add(1, std::memory_order_acq_rel) + 1;
            if (caller && progress) progress(finished);
        }
    };

    const unsigned helpers = std::min<unsigned>(ResolveBuildThreads(threads), static_cast<unsigned>(std::max(rows, 1))) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    // Stops and joins the helpers however the calling thread leaves.
    struct Joiner {
        std::vector<std::thread>& pool;
        std::atomic<bool>& stop;
        ~Joiner() {
            stop.store(true);
            for (auto& t : pool) t.join();
        }
    };
    {
        Joiner joiner{pool, stop};
        for (unsigned i = 0; i < helpers; ++i) {
            pool.emplace_back([&] {
                try {
                    runRows(false);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    if (!failure) failure = std::current_exception();
                    stop.store(true);
                }
            });
        }
        runRows(true);
        // Keep reporting while the helpers finish their last rows.
        if (progress) {
            int seen = done.load(std::memory_order_acquire);
            while (seen < rows && !stop.load()) {
                std::this_thread::yield();
                const int now = done.load(std::memory_order_acquire);
                if (now != seen) {
                    seen = now;
                    progress(seen);
                }
            }
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace vantrel
