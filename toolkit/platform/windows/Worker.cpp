#include "toolkit/platform/Platform.h"

#include <windows.h>

std::jthread Platform::StartWorker(std::function<void()> work) {
    return std::jthread(std::move(work));
}

void Platform::LowerThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}
