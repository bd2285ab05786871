#pragma once
// TApplication: owns the forms and the window-system backend, creates forms from their
// descriptions and runs the event loop until the main form closes.

#include "toolkit/controls/CustomApplication.h"
#include "toolkit/controls/Form.h"

#include <new>
#include <string>
#include <utility>

class TApplication : public TCustomApplication {
    FB_CLASS()
public:
    explicit TApplication(const TLibraryProfile& profile);

    // Answers the program's command line (on Linux: --help and --version, anything else
    // refused), which ends the process. Where no window system answers, connecting ends it at
    // once with the reason; otherwise the connection comes once the first form is read, so that
    // its pictures decode meanwhile.
    void Initialize();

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
        reference = new T(this);
        auto built = Build(*reference);
        if (!built) {
            delete std::exchange(reference, nullptr);
            return built;
        }
        if (!FMainForm) FMainForm = reference;
        return {};
    }

    // Shows the main form and processes window messages until the application terminates.
    void Run();

private:
    // The form's description read, then the window system connected and the form fitted to it;
    // memory that runs out meanwhile reported as its error.
    Result<void, TFormError> Build(TCustomForm& form);
};

// The program's one application object, on the library the program links (toolkit/library/).
extern TApplication* const Application;
