#include "toolkit/controls/LibraryProfile.h"

#include "toolkit/graphics/JpegImage.h"

namespace {

const TGraphicClass* const PicturesA[] = {&JpegClassA};
const TGraphicClass* const PicturesB[] = {&JpegClassB};

} // namespace

const TLibraryProfile LibraryProfileA{
    .Name = "A",
    .Dialect = Streaming::Dialect::A,
    .CaptionType = TStringType::Utf16,
    .DefaultPosition = TPosition::poDefaultPosOnly,
    .DefaultFormColor = clBtnFace,
    .DefaultFontName = "Tahoma",
    .DefaultFontHeight = -11,
    .LabelTransparency = TLabelTransparency::WhenVisualStyles,
    .Dpi = TDpiPolicy::ScaleToMonitor,
    .MissingDescription = TMissingDescription::Error,
    .MissingDescriptionMessage = "Resource %s not found",
    .PictureClasses = PicturesA,
    .MainFormOnTaskBar = false,
};

const TLibraryProfile LibraryProfileB{
    .Name = "B",
    .Dialect = Streaming::Dialect::B,
    .CaptionType = TStringType::Utf8,
    .DefaultPosition = TPosition::poDesigned,
    .DefaultFormColor = clDefault,
    .DefaultFontName = "default",
    .DefaultFontHeight = 0,
    .LabelTransparency = TLabelTransparency::Always,
    .Dpi = TDpiPolicy::None,
    .MissingDescription = TMissingDescription::ErrorWhenRequired,
    .MissingDescriptionMessage =
        "Form resource %s not found. For resourceless forms CreateNew constructor must be used. "
        "See the global variable RequireDerivedFormResource.",
    .PictureClasses = PicturesB,
};

bool RequireDerivedFormResource = false;

void InitializeLibrary(const TLibraryProfile& profile) {
    for (const TGraphicClass* graphicClass : profile.PictureClasses)
        TPicture::RegisterFileFormat(*graphicClass);
}
