// For the Windows programs: the Win32 backend as the default one.

#include "toolkit/platform/win32/Win32Backend.h"

std::unique_ptr<Platform::Backend> Platform::CreateDefaultBackend(WindowSystemPreference) {
    return std::make_unique<Win32::Win32Backend>();
}

// Every Windows session has its desktop.
bool Platform::WindowSystemAnswers() {
    return true;
}
