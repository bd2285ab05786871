#pragma once
// TApplication: owns the forms and the window-system backend, creates forms from their
// descriptions and runs the event loop until the main form closes.

#include "toolkit/controls/Form.h"
#include "toolkit/controls/LibraryProfile.h"
#include "toolkit/platform/Platform.h"

#include <memory>
#include <string>
#include <string_view>

class TApplication : public TComponent {
    FB_CLASS()
public:
    TApplication();
    ~TApplication() override;

    // The library the program stands on; by default the one the program selected.
    const TLibraryProfile& Profile() const;
    void SetProfile(const TLibraryProfile& profile);
    // The window system; by default the one the program was linked with.
    Platform::Backend& Backend();
    void SetBackend(std::unique_ptr<Platform::Backend> backend) { FBackend = std::move(backend); }
    bool VisualStylesEnabled() { return Backend().VisualStylesEnabled(); }

    void Initialize() { Backend(); }
    // The library's default title: the application sets none of its own.
    std::string Title() const {
        return DefaultApplicationTitle(Profile(), Platform::ProgramPath());
    }

    // Constructs a T owned by the application into `reference` and builds it from its
    // description; the first form created becomes the main form. A failure is reported to the
    // user and ends the program, as an unhandled error does.
    template <typename T>
    void CreateForm(T*& reference) {
        if (auto created = TryCreateForm(reference); !created)
            ShowFatalError(created.Error().Message());
    }
    template <typename T>
    Result<void, TFormError> TryCreateForm(T*& reference) {
        Backend();
        reference = new T(this);
        if (auto read = reference->ReadDescription(); !read) {
            delete std::exchange(reference, nullptr);
            return read;
        }
        if (!FMainForm) FMainForm = reference;
        return {};
    }

    TCustomForm* MainForm() const { return FMainForm; }
    // Shows the main form and processes window messages until the application terminates.
    void Run();
    void Terminate();

    [[noreturn]] void ShowFatalError(std::string_view message);

private:
    const TLibraryProfile* FProfile = nullptr;
    std::unique_ptr<Platform::Backend> FBackend;
    TCustomForm* FMainForm = nullptr;
};

// The program's one application object.
extern TApplication* const Application;

// A program selects the library it stands on with one namespace-scope line, as a program
// names the units it uses:
//   static const TLibrarySelection Library(LibraryProfileA);
struct TLibrarySelection {
    explicit TLibrarySelection(const TLibraryProfile& profile);
};
