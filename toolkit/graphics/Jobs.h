#pragma once
// Start-up work that overlaps the rest of the start (a picture's decode, the font system's
// warm-up) runs as jobs on a few workers that the application owns. A job shares with whoever
// waits for it how far it got, how it ended (an exception it threw included) and whether it is
// still wanted, so that every wait ends and nobody waits for work that is no longer wanted.
//
// The pictures' decodes share at most two workers, each taking the oldest job not yet started:
// the first picture read (a form's background, as a rule the largest) gets one to itself, and
// the rest follow one another on the other. A thread per picture cost more than it gave: each
// made its own malloc arena, its mappings contending with the UI thread's page faults, for
// pictures that mostly decode in a fraction of a millisecond. The font system's warm-up, as long
// as the rest of the start, has a thread of its own that ends with it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Graphics {

class Job {
public:
    // Runs on a worker; returns early once the job is cancelled, if it can.
    using Work = std::function<void(Job& job)>;

    explicit Job(Work work) : FWork(std::move(work)) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // On the worker: `done` steps of the work are final; false once nobody wants the rest.
    bool Tell(int done);
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    // On the worker: waits for `time`, or less once the job is cancelled; false when it is.
    bool Pause(std::chrono::milliseconds time);

    // Whoever owns the job: the work is no longer wanted. A job not started never starts.
    void Cancel();
    // Waits until at least `done` steps are final or the job has ended; the steps final then,
    // -1 when none was told.
    int WaitFor(int done);
    void WaitForEnd() { (void)WaitFor(std::numeric_limits<int>::max()); }
    // Without waiting.
    bool Ended();
    // What the work threw, once it has ended; null when it returned.
    std::exception_ptr Failure();

private:
    friend class JobPool;
    // On a worker, or on the caller where no worker can be had; ends the job however the work
    // ends.
    void Run();

    Work FWork;
    std::atomic<bool> FCancelled = false;
    std::mutex FLock;
    std::condition_variable FProgressed;
    // Guarded by FLock.
    int FDone = -1;
    // The steps someone waits for: the worker wakes it only once they are there.
    int FWanted = 0;
    bool FEnded = false;
    std::exception_ptr FFailure;
};

class JobPool {
public:
    JobPool() = default;
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;
    ~JobPool() { End(); }

    // Runs `work` after every job started before it has begun. Where no thread can be made and
    // no worker is left, the work runs here and now.
    std::shared_ptr<Job> Start(Job::Work work);
    // Runs `work` at once on a thread of its own, which ends with it; here and now where no
    // thread can be made.
    std::shared_ptr<Job> StartAlone(Job::Work work);
    // Cancels every job, ends those not begun and waits for the workers to stop. A job started
    // later runs on the caller.
    void End();

private:
    void Work();

    std::mutex FLock;
    std::condition_variable FWork;
    // Guarded by FLock.
    std::deque<std::shared_ptr<Job>> FWaiting;
    std::vector<std::shared_ptr<Job>> FRunning;
    std::size_t FIdle = 0;
    bool FEnding = false;
    // Last, so that the threads are joined before what they use goes.
    std::vector<std::jthread> FWorkers;
    std::vector<std::jthread> FAlone;
};

} // namespace Graphics
