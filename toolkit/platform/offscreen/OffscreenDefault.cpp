#include "toolkit/platform/offscreen/OffscreenBackend.h"

std::unique_ptr<Platform::Backend> Platform::CreateDefaultBackend(WindowSystemPreference) {
    return std::make_unique<Platform::Offscreen::OffscreenBackend>();
}

bool Platform::WindowSystemAnswers() {
    return true;
}
