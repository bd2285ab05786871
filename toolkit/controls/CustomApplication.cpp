#include "toolkit/controls/CustomApplication.h"

#include <cstdlib>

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
    // The font system's start is the longest piece of the way to the first frame: it begins
    // first, beside the connection, the form's reading and its window's showing; but only once a
    // window system answers, as a program without one ends at once.
    if (Platform::WindowSystemAnswers())
        (void)FJobs.StartAlone([](Graphics::Job&) { Platform::WarmUpFonts(); });
    FBackend = Platform::CreateDefaultBackend(WindowSystemPreference());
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
