/*
 * Runs `work` on a new thread, which the returned handle joins when destroyed.
 */
#include "toolkit/platform/Platform.h"

std::jthread Platform::StartWorker(std::function<void()> work) {
    return std::jthread(std::move(work));
}
