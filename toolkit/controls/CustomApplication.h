#pragma once
// TCustomApplication: the context that forms and controls run in, reached through their owners:
// the library profile, the window system, the classes a description may name, the picture
// classes, the jobs that start-up work runs as, the application's title and its main form.
// TApplication (Application.h) adds making forms and running the event loop.

#include "toolkit/controls/LibraryProfile.h"
#include "toolkit/graphics/Jobs.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/objects/Component.h"
#include "toolkit/platform/Platform.h"

#include <memory>
#include <string>
#include <string_view>

class TCustomForm;

class TCustomApplication : public TComponent {
    FB_CLASS()
public:
    explicit TCustomApplication(const TLibraryProfile& profile);
    ~TCustomApplication() override;

    // The library the application stands on.
    const TLibraryProfile& Profile() const { return FProfile; }
    // The window system; by default the one the program was linked with.
    Platform::Backend& Backend();
    // Which window system it asks for first where the machine offers two.
    Platform::WindowSystemPreference WindowSystemPreference() const;
    void SetBackend(std::unique_ptr<Platform::Backend> backend) { FBackend = std::move(backend); }
    bool VisualStylesEnabled() { return Backend().VisualStylesEnabled(); }
    const TClassRegistry& Classes() const { return FClasses; }
    const TGraphicClasses& PictureClasses() const { return FPictureClasses; }
    // The workers of the pictures' decodes and the font system's warm-up.
    Graphics::JobPool& Jobs() { return FJobs; }

    // The library's default title: the application sets none of its own.
    std::string Title() const { return DefaultApplicationTitle(FProfile, Platform::ProgramPath()); }

    TCustomForm* MainForm() const { return FMainForm; }
    void Terminate();

    [[noreturn]] void ShowFatalError(std::string_view message);
    // An error the program goes on after, reported as the library's event loop reports one.
    void HandleError(std::string_view message);

protected:
    TClassRegistry FClasses;
    TCustomForm* FMainForm = nullptr;

private:
    const TLibraryProfile& FProfile;
    TGraphicClasses FPictureClasses;
    Graphics::JobPool FJobs;
    std::unique_ptr<Platform::Backend> FBackend;
};

// The application that owns `component`, directly or through its owners; null if none.
TCustomApplication* ApplicationOf(const TComponent* component);
