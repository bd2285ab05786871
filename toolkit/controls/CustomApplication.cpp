#include "toolkit/controls/CustomApplication.h"

#include <cstdlib>
#include <utility>

FB_CLASS_INFO(TCustomApplication, TComponent)

TCustomApplication::TCustomApplication(const TLibraryProfile& profile)
    : TComponent(nullptr), FProfile(profile) {
    // Before the first thread, file or connection: none of them may become stderr.
    Platform::OpenClosedStandardDescriptors();
    for (const TGraphicClass* graphicClass : profile.PictureClasses)
        FPictureClasses.Add(*graphicClass);
}

TCustomApplication::~TCustomApplication() {
    // No job is waited for beyond what it is doing now, nor left running into what goes next.
    FJobs.End();
    // The forms go before the window system they are shown on.
    DestroyComponents();
}

void TCustomApplication::Connect() {
    if (FBackend) return;
    FBackend = Platform::CreateDefaultBackend(WindowSystemPreference());
}

void TCustomApplication::StartFonts(std::function<void()> prepare) {
    if (std::exchange(FFontsStarted, true)) return;
    (void)FJobs.StartAlone([prepare = std::move(prepare)](Graphics::Job&) {
        Platform::WarmUpFonts();
        prepare();
    });
}

void TCustomApplication::StartFontsAside() {
    if (std::exchange(FFontsStarted, true)) return;
    (void)FJobs.StartAlone([](Graphics::Job& job) {
        Platform::LowerThreadPriority();
        // For a moment more the window system is busy with the new window (a manager frames it,
        // a compositor draws it in), and nobody clicks that soon.
        if (!job.Pause(std::chrono::milliseconds(100))) return;
        Platform::WarmUpFonts();
    });
}

Platform::WindowSystemPreference TCustomApplication::WindowSystemPreference() const {
    // A library that scales its forms to each monitor wants the system that tells each monitor's
    // scale; one that never scales keeps its forms where they were designed to stand.
    return FProfile.Dpi == TDpiPolicy::ScaleToMonitor
               ? Platform::WindowSystemPreference::MonitorScale
               : Platform::WindowSystemPreference::Placement;
}

void TCustomApplication::Terminate() {
    Backend().Quit();
}

void TCustomApplication::ShowFatalError(std::string_view message) {
    // An error before any form still reaches the user the window system's way.
    Connect();
    Backend().ReportFatalError(Title(), message);
    std::exit(EXIT_FAILURE);
}

void TCustomApplication::HandleError(std::string_view message) {
    Backend().ReportError(Title(), message);
}

TCustomApplication* ApplicationOf(const TComponent* component) {
    for (TComponent* c = const_cast<TComponent*>(component); c; c = c->Owner())
        if (auto* application = DynamicCast<TCustomApplication>(c)) return application;
    return nullptr;
}
