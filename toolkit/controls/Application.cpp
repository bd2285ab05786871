#include "toolkit/controls/Application.h"

#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"

namespace {

TApplication TheApplication;

} // namespace

FB_CLASS_INFO(TApplication, TCustomApplication)

TApplication* const Application = &TheApplication;

TApplication::TApplication() {
    // The classes a description may name without the form declaring a field of them.
    for (const TClassInfo* info : {&TForm::ClassInfo(), &TImage::ClassInfo(), &TLabel::ClassInfo()})
        RegisterClass(*info);
}

void TApplication::Run() {
    if (!FMainForm) return;
    FMainForm->Show();
    Backend().RunLoop();
}
