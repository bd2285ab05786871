#include "toolkit/controls/Application.h"

#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"

#include <cstdlib>

namespace {

const TLibraryProfile* SelectedProfile = nullptr;

TApplication TheApplication;

} // namespace

FB_CLASS_INFO(TApplication, TComponent)

TApplication* const Application = &TheApplication;

TLibrarySelection::TLibrarySelection(const TLibraryProfile& profile) {
    SelectedProfile = &profile;
    InitializeLibrary(profile);
}

void TApplication::SetProfile(const TLibraryProfile& profile) {
    FProfile = &profile;
    InitializeLibrary(profile);
}

TApplication::TApplication() : TComponent(nullptr) {
    // The classes a description may name without the form declaring a field of them.
    for (const TClassInfo* info : {&TForm::ClassInfo(), &TImage::ClassInfo(), &TLabel::ClassInfo()})
        RegisterClass(*info);
}

TApplication::~TApplication() {
    // The forms go before the window system they are shown on.
    while (!Components().empty())
        delete Components().back();
}

const TLibraryProfile& TApplication::Profile() const {
    if (FProfile) return *FProfile;
    return SelectedProfile ? *SelectedProfile : LibraryProfileA;
}

Platform::Backend& TApplication::Backend() {
    // A library that scales its forms to each monitor wants the system that tells each monitor's
    // scale; one that never scales keeps its forms where they were designed to stand.
    if (!FBackend)
        FBackend =
            Platform::CreateDefaultBackend(Profile().Dpi == TDpiPolicy::ScaleToMonitor
                                               ? Platform::WindowSystemPreference::MonitorScale
                                               : Platform::WindowSystemPreference::Placement);
    return *FBackend;
}

void TApplication::Run() {
    if (!FMainForm) return;
    FMainForm->Show();
    Backend().RunLoop();
}

void TApplication::Terminate() {
    Backend().Quit();
}

void TApplication::ShowFatalError(std::string_view message) {
    Backend().ReportFatalError(Title(), message);
    std::exit(EXIT_FAILURE);
}
