#pragma once
// TCustomApplication: what forms and controls need of the application they run in, reached
// through their parents: the library profile, the window system, the application's title and
// its main form. TApplication (Application.h) adds making forms and running the event loop.

#include "toolkit/controls/LibraryProfile.h"
#include "toolkit/objects/Component.h"
#include "toolkit/platform/Platform.h"

#include <memory>
#include <string>
#include <string_view>

class TCustomForm;

class TCustomApplication : public TComponent {
    FB_CLASS()
public:
    TCustomApplication();
    ~TCustomApplication() override;

    // The library the program stands on; by default the one the program selected.
    const TLibraryProfile& Profile() const;
    void SetProfile(const TLibraryProfile& profile);
    // The window system; by default the one the program was linked with.
    Platform::Backend& Backend();
    void SetBackend(std::unique_ptr<Platform::Backend> backend) { FBackend = std::move(backend); }
    bool VisualStylesEnabled() { return Backend().VisualStylesEnabled(); }

    // The library's default title: the application sets none of its own.
    std::string Title() const {
        return DefaultApplicationTitle(Profile(), Platform::ProgramPath());
    }

    TCustomForm* MainForm() const { return FMainForm; }
    void Terminate();

    [[noreturn]] void ShowFatalError(std::string_view message);

protected:
    TCustomForm* FMainForm = nullptr;

private:
    const TLibraryProfile* FProfile = nullptr;
    std::unique_ptr<Platform::Backend> FBackend;
};

// A program selects the library it stands on with one namespace-scope line, as a program
// names the units it uses:
//   static const TLibrarySelection Library(LibraryProfileA);
struct TLibrarySelection {
    explicit TLibrarySelection(const TLibraryProfile& profile);
};
