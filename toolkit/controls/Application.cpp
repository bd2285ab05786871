#include "toolkit/controls/Application.h"

#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"

FB_CLASS_INFO(TApplication, TCustomApplication)

TApplication::TApplication(const TLibraryProfile& profile) : TCustomApplication(profile) {
    // The classes a description may name without the form declaring a field of them.
    for (const TClassInfo* info : {&TForm::ClassInfo(), &TImage::ClassInfo(), &TLabel::ClassInfo()})
        FClasses.Add(*info);
}

void TApplication::Run() {
    if (!FMainForm) return;
    FMainForm->Show();
    Backend().RunLoop();
}
