#include "toolkit/platform/Platform.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Linux starts a new thread on its creator's processor, where the two take turns until a
// balancer moves one of them: a millisecond or more. Moved at once instead, the worker is then
// free to run anywhere again; it is not moved back.
void Leave(int processor) {
    cpu_set_t allowed;
    if (processor < 0 || sched_getcpu() != processor ||
        sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    cpu_set_t elsewhere = allowed;
    CPU_CLR(processor, &elsewhere);
    if (sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0)
        sched_setaffinity(0, sizeof allowed, &allowed);
}

} // namespace

std::jthread Platform::StartWorker(std::function<void()> work) {
    return std::jthread([creator = sched_getcpu(), work = std::move(work)] {
        Leave(creator);
        work();
    });
}

void Platform::LowerThreadPriority() {
    // A thread's own niceness on Linux; ten steps give it about a tenth of a shared processor.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}
