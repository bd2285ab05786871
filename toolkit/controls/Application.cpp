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
    Backend();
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

Result<void, TFormError> TApplication::ReadDescriptionOf(TCustomForm& form) {
    try {
        return form.ReadDescription();
    } catch (const std::bad_alloc& error) {
        return TFormError::UnusableBecause(Raster::OutOfMemory(error));
    }
}
