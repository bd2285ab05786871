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

#include <cassert>
#include <functional>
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
    // Connects to the window system the program was linked with, unless it has one already:
    // the one step of start-up that reaches the display. Every way to a form goes through it.
    void Connect();
    // The window system, once connected (Connect or SetBackend); asking never connects.
    Platform::Backend& Backend() {
        assert(FBackend);
        return *FBackend;
    }
    // Which window system it asks for first where the machine offers two.
    Platform::WindowSystemPreference WindowSystemPreference() const;
    void SetBackend(std::unique_ptr<Platform::Backend> backend) { FBackend = std::move(backend); }
    bool VisualStylesEnabled() { return Backend().VisualStylesEnabled(); }
    const TClassRegistry& Classes() const { return FClasses; }
    const TGraphicClasses& PictureClasses() const { return FPictureClasses; }
    // The workers of the pictures' decodes and the font system's warm-up.
    Graphics::JobPool& Jobs() { return FJobs; }
    // Starts the font system on a thread of its own, once; `prepare` runs there after it (the
    // glyphs of a text the first frame shows, say). Its start is the longest piece of the way to
    // a first frame with text, so a form's reading starts it where a control will show text at
    // once.
    void StartFonts(std::function<void()> prepare);
    // Otherwise it starts a little after the first frame, for the first text to come, behind the
    // user interface and the window system: it never slows that frame's work, nor the server's,
    // and a text needed before it started opens the font system itself.
    void StartFontsAside();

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
    bool FFontsStarted = false;
    std::unique_ptr<Platform::Backend> FBackend;
};

// The application that owns `component`, directly or through its owners; null if none.
TCustomApplication* ApplicationOf(const TComponent* component);
