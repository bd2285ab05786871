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
    // refused), which ends the process, or when there is none connects to the window system.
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
        Backend();
        reference = new T(this);
        auto read = ReadDescriptionOf(*reference);
        if (!read) {
            delete std::exchange(reference, nullptr);
            return read;
        }
        if (!FMainForm) FMainForm = reference;
        return {};
    }

    // Shows the main form and processes window messages until the application terminates.
    void Run();

private:
    // The form's description read, memory that runs out meanwhile reported as its error.
    static Result<void, TFormError> ReadDescriptionOf(TCustomForm& form);
};

// The program's one application object, on the library the program links (toolkit/library/).
extern TApplication* const Application;
