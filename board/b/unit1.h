#pragma once
// The board window of edition B: its controls come from its description, its handlers show
// the reminders.

#include "toolkit/controls/Form.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/platform/Resources.h"

namespace EditionB {

class TForm1 : public TForm {
    FB_CLASS()
public:
    using TForm::TForm;
    // After the description: the reminders described for assistive technology.
    void Loaded() override;

    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TLabel* Label1 = nullptr;

    void Image2Click(TObject* sender);
    void Image3Click(TObject* sender);
    void Image4Click(TObject* sender);
    void Image5Click(TObject* sender);
    void Image6Click(TObject* sender);
};

extern TForm1* Form1;

// This edition's linked resources, its description TFORM1 among them.
extern const TResourceModule BoardResources;

} // namespace EditionB
