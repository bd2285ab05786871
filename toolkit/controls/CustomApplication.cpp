#include "toolkit/controls/CustomApplication.h"

#include <cstdlib>

namespace {

const TLibraryProfile* SelectedProfile = nullptr;

} // namespace

FB_CLASS_INFO(TCustomApplication, TComponent)

TLibrarySelection::TLibrarySelection(const TLibraryProfile& profile) {
    SelectedProfile = &profile;
    InitializeLibrary(profile);
}

TCustomApplication::TCustomApplication() : TComponent(nullptr) {}

TCustomApplication::~TCustomApplication() {
    // The forms go before the window system they are shown on.
    while (!Components().empty())
        delete Components().back();
}

void TCustomApplication::SetProfile(const TLibraryProfile& profile) {
    FProfile = &profile;
    InitializeLibrary(profile);
}

const TLibraryProfile& TCustomApplication::Profile() const {
    if (FProfile) return *FProfile;
    return SelectedProfile ? *SelectedProfile : LibraryProfileA;
}

Platform::Backend& TCustomApplication::Backend() {
    if (!FBackend) FBackend = Platform::CreateDefaultBackend();
    return *FBackend;
}

void TCustomApplication::Terminate() {
    Backend().Quit();
}

void TCustomApplication::ShowFatalError(std::string_view message) {
    Backend().ReportFatalError(Title(), message);
    std::exit(EXIT_FAILURE);
}
