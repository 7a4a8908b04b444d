#include "WorldPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"

namespace levels {

namespace {
// Each world keeps its assets, options, data directory and log in its own engine context.
constexpr bool kWorldsAreIndependent = true;
}  // namespace

int defaultWorkers() { return std::max(1, int(std::thread::hardware_concurrency())); }

int worldsAtOnce(int workers) { return kWorldsAreIndependent ? std::max(1, workers) : 1; }

void runWorlds(std::size_t count, int workers, const std::function<void(std::size_t)>& job,
               const std::function<void(std::size_t)>& done) {
    // A job's games pass their log to the context current in the job: one of the job's own, whose
    // lines reach the caller's sinks with done(i), so they come in list order too and only one
    // thread at a time touches the caller's context.
    host::EngineContext& caller = host::EngineContext::current();
    std::vector<std::vector<host::LogLine>> logs(count);
    runJobs(
        count, worldsAtOnce(workers),
        [&](std::size_t i) {
            host::EngineContext own;
            host::EngineContext::Scope scope(own);
            host::Log::addSink([&lines = logs[i]](const host::LogLine& line) { lines.push_back(line); });
            job(i);
        },
        [&](std::size_t i) {
            {
                host::EngineContext::Scope scope(caller);
                for (const host::LogLine& line : logs[i]) host::Log::forward(line);
            }
            logs[i] = {};
            if (done) done(i);
        });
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
                stop = true;  // before the lock: the other threads start no more jobs meanwhile
                std::lock_guard<std::mutex> held(lock);
                if (!error) error = std::current_exception();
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
