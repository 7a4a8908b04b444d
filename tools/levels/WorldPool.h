// Runs independent game worlds side by side: job i (0..count-1) builds, plays and drops its own
// game, and keeps its results where the caller reads them by index. `done(i)` is called for every
// job in index order, as soon as that job and all before it have finished (under a lock, on
// whichever thread finished last), so output comes in list order however the jobs interleave.
#pragma once

#include <cstddef>
#include <functional>

namespace levels {

// One worker per core (at least one).
int defaultWorkers();

// Every world has an engine context of its own, so runWorlds runs up to `workers` jobs at once.
// A job runs with a fresh context current; the lines logged in it reach the caller's context
// (its sinks and file) with done(i), in index order.
void runWorlds(std::size_t count, int workers, const std::function<void(std::size_t)>& job,
               const std::function<void(std::size_t)>& done = {});
// How many worlds runWorlds really runs at once for `workers`: a caller that stops early on a
// result (a search) sizes its batches by it.
int worldsAtOnce(int workers);

// The pool itself, for jobs that share nothing: up to `workers` threads (the calling thread alone
// for one). An exception thrown by a job is rethrown here once every thread has stopped; the jobs
// not yet started are then skipped.
void runJobs(std::size_t count, int workers, const std::function<void(std::size_t)>& job,
             const std::function<void(std::size_t)>& done = {});

}  // namespace levels
