#include "toolkit/graphics/Jobs.h"

#include "toolkit/platform/Platform.h"

#include <algorithm>
#include <system_error>

namespace Graphics {

namespace {

constexpr std::size_t MostWorkers = 2;

} // namespace

bool Job::Tell(int done) {
    bool wanted = false;
    {
        const std::lock_guard lock(FLock);
        FDone = done;
        wanted = done >= FWanted;
    }
    if (wanted) FProgressed.notify_all();
    return !Cancelled();
}

bool Job::Pause(std::chrono::milliseconds time) {
    std::unique_lock lock(FLock);
    return !FProgressed.wait_for(lock, time, [&] { return Cancelled(); });
}

void Job::Cancel() {
    {
        // Under the lock, so that a pause cannot miss it.
        const std::lock_guard lock(FLock);
        FCancelled.store(true, std::memory_order_relaxed);
    }
    FProgressed.notify_all();
}

int Job::WaitFor(int done) {
    std::unique_lock lock(FLock);
    FWanted = done;
    FProgressed.wait(lock, [&] { return FDone >= done || FEnded; });
    return FDone;
}

bool Job::Ended() {
    const std::lock_guard lock(FLock);
    return FEnded;
}

std::exception_ptr Job::Failure() {
    const std::lock_guard lock(FLock);
    return FFailure;
}

void Job::Run() {
    std::exception_ptr failure;
    if (!Cancelled()) {
        try {
            FWork(*this);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // What the work holds (a picture's file) goes now, not with the last owner of the job.
    FWork = nullptr;
    {
        const std::lock_guard lock(FLock);
        FEnded = true;
        FFailure = failure;
    }
    FProgressed.notify_all();
}

std::shared_ptr<Job> JobPool::Start(Job::Work work) {
    auto job = std::make_shared<Job>(std::move(work));
    {
        std::unique_lock lock(FLock);
        if (!FEnding) {
            FWaiting.push_back(job);
            if (FWaiting.size() <= FIdle || FWorkers.size() >= MostWorkers) {
                lock.unlock();
                FWork.notify_one();
                return job;
            }
            try {
                FWorkers.push_back(Platform::StartWorker([this] { Work(); }));
                return job;
            } catch (const std::system_error&) {
                // A worker there takes it in its turn.
                if (!FWorkers.empty()) return job;
                FWaiting.pop_back();
            }
        }
    }
    job->Run();
    return job;
}

std::shared_ptr<Job> JobPool::StartAlone(Job::Work work) {
    auto job = std::make_shared<Job>(std::move(work));
    {
        const std::lock_guard lock(FLock);
        if (!FEnding) {
            FRunning.push_back(job);
            try {
                FAlone.push_back(Platform::StartWorker([this, job] {
                    job->Run();
                    const std::lock_guard ended(FLock);
                    std::erase(FRunning, job);
                }));
                return job;
            } catch (const std::system_error&) {
                FRunning.pop_back();
            }
        }
    }
    job->Run();
    return job;
}

void JobPool::Work() {
    std::unique_lock lock(FLock);
    for (;;) {
        ++FIdle;
        FWork.wait(lock, [&] { return !FWaiting.empty() || FEnding; });
        --FIdle;
        if (FWaiting.empty()) return;
        std::shared_ptr<Job> job = std::move(FWaiting.front());
        FWaiting.pop_front();
        FRunning.push_back(job);
        lock.unlock();
        job->Run();
        lock.lock();
        std::erase(FRunning, job);
    }
}

void JobPool::End() {
    std::deque<std::shared_ptr<Job>> notBegun;
    {
        const std::lock_guard lock(FLock);
        FEnding = true;
        notBegun.swap(FWaiting);
        for (const std::shared_ptr<Job>& job : FRunning)
            job->Cancel();
    }
    FWork.notify_all();
    // Cancelled, each only ends: whoever waits for one returns.
    for (const std::shared_ptr<Job>& job : notBegun) {
        job->Cancel();
        job->Run();
    }
    FWorkers.clear();
    FAlone.clear();
}

} // namespace Graphics
