/*
 * Runs queued decodes on worker threads that are started on demand. StartDecode hands each decode
 * to one shared DecodeWorkers; Start queues it and either adds a worker or wakes an idle one, and
 * Work takes decodes from the front until shutdown.
 */
#include "toolkit/graphics/DecodeWorkers.h"

#include "toolkit/platform/Platform.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Graphics {

namespace {

constexpr std::size_t MostWorkers = 2;

class DecodeWorkers {
public:
    DecodeWorkers() = default;
    DecodeWorkers(const DecodeWorkers&) = delete;
    DecodeWorkers& operator=(const DecodeWorkers&) = delete;
    // Every decode passed still runs: a picture may wait for its own.
    ~DecodeWorkers() {
        {
            const std::lock_guard lock(FLock);
            FEnding = true;
        }
        FWork.notify_all();
        FWorkers.clear();
    }

    void Start(std::function<void()> decode) {
        {
            const std::lock_guard lock(FLock);
            FWaiting.push_back(std::move(decode));
            // A woken worker counts as idle until it holds the lock again, so the queue's length
            // is compared with FIdle. A new worker needs no notify, as it looks at the queue
            // before it waits.
            if (FWaiting.size() > FIdle && FWorkers.size() < MostWorkers) {
                FWorkers.push_back(Platform::StartWorker([this] { Work(); }));
                return;
            }
        }
        FWork.notify_one();
    }

private:
    void Work() {
        std::unique_lock lock(FLock);
        for (;;) {
            ++FIdle;
            FWork.wait(lock, [&] { return !FWaiting.empty() || FEnding; });
            --FIdle;
            // Empty here means FEnding is set, so a worker leaves only once the queue is drained.
            if (FWaiting.empty()) return;
            std::function<void()> decode = std::move(FWaiting.front());
            FWaiting.pop_front();
            // Unlocked so that Start and the other worker can go on during the decode.
            lock.unlock();
            decode();
            lock.lock();
        }
    }

    std::mutex FLock;
    std::condition_variable FWork;
    // Guarded by FLock.
    std::deque<std::function<void()>> FWaiting;
    std::size_t FIdle = 0;
    bool FEnding = false;
    // Last, so that the workers are joined before what they use goes.
    std::vector<std::jthread> FWorkers;
};

} // namespace

void StartDecode(std::function<void()> decode) {
    static DecodeWorkers workers;
    workers.Start(std::move(decode));
}

} // namespace Graphics
