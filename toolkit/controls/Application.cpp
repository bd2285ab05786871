#include "toolkit/controls/Application.h"

#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/text/FontSystem.h"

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
    if (!FBackend) {
        // The font system starts while the window system is reached and the form read.
        Text::StartFontSystem();
        FBackend = Platform::CreateDefaultBackend();
    }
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
