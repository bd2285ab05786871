#include "toolkit/controls/Application.h"

#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ProgramCommandLine.h"
#include "toolkit/raster/Bitmap.h"

FB_CLASS_INFO(TApplication, TCustomApplication)

TApplication::TApplication(const TLibraryProfile& profile) : TCustomApplication(profile) {
    // The classes a description may name without the form declaring a field of them.
    for (const TClassInfo* info : {&TForm::ClassInfo(), &TImage::ClassInfo(), &TLabel::ClassInfo()})
        FClasses.Add(*info);
}

void TApplication::Initialize() {
    AnswerProgramCommandLine(Platform::CommandLineArguments(), Platform::ProgramPath(),
                             WindowSystemPreference());
    if (!Platform::WindowSystemAnswers()) Connect();
}

void TApplication::Run() {
    if (!FMainForm) return;
    try {
        FMainForm->Show();
        Backend().RunLoop();
    } catch (const std::bad_alloc& error) {
        ShowFatalError(Raster::OutOfMemory(error));
    }
}

Result<void, TFormError> TApplication::Build(TCustomForm& form) {
    try {
        TRY(form.ReadDescription());
        // The round trips of connecting come after the reading, which needs none of them.
        Connect();
        return form.FitToScreen();
    } catch (const std::bad_alloc& error) {
        return TFormError::UnusableBecause(Raster::OutOfMemory(error));
    }
}
