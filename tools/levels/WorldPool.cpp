#include "WorldPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace levels {

namespace {
// True once each world keeps its assets, options, data directory and log in its own context.
constexpr bool kWorldsAreIndependent = false;
}  // namespace

int defaultWorkers() { return std::max(1, int(std::thread::hardware_concurrency())); }

int worldsAtOnce(int workers) { return kWorldsAreIndependent ? std::max(1, workers) : 1; }

void runWorlds(std::size_t count, int workers, const std::function<void(std::size_t)>& job,
               const std::function<void(std::size_t)>& done) {
    runJobs(count, worldsAtOnce(workers), job, done);
}

void runJobs(std::size_t count, int workers, const std::function<void(std::size_t)>& job,
             const std::function<void(std::size_t)>& done) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::vector<char> finished(count, 0);
    std::size_t reported = 0;
    std::exception_ptr error;
    auto work = [&] {
        for (std::size_t i; !stop && (i = next++) < count;) {
            try {
                job(i);
                std::lock_guard<std::mutex> held(lock);
                finished[i] = 1;
                for (; reported < count && finished[reported]; ++reported)
                    if (done) done(reported);
            } catch (...) {
                std::lock_guard<std::mutex> held(lock);
                if (!error) error = std::current_exception();
                stop = true;
            }
        }
    };
    const std::size_t threads = std::min<std::size_t>(std::size_t(std::max(1, workers)), count);
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work);
        for (std::thread& t : pool) t.join();
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace levels
