#include "toolkit/controls/CustomApplication.h"

#include <cstdlib>

FB_CLASS_INFO(TCustomApplication, TComponent)

TCustomApplication::TCustomApplication(const TLibraryProfile& profile)
    : TComponent(nullptr), FProfile(profile) {
    for (const TGraphicClass* graphicClass : profile.PictureClasses)
        FPictureClasses.Add(*graphicClass);
}

TCustomApplication::~TCustomApplication() {
    // The forms go before the window system they are shown on.
    while (!Components().empty())
        delete Components().back();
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

TCustomApplication* ApplicationOf(const TComponent* component) {
    for (TComponent* c = const_cast<TComponent*>(component); c; c = c->Owner())
        if (auto* application = DynamicCast<TCustomApplication>(c)) return application;
    return nullptr;
}
