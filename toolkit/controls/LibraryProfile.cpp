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
    .Title = TTitleRule::UpToFirstDotLowerCase,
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
    .Title = TTitleRule::WithoutExtension,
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

std::string DefaultApplicationTitle(const TLibraryProfile& profile, std::string_view path) {
    if (const auto slash = path.find_last_of("\\/"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (profile.Title == TTitleRule::WithoutExtension)
        return std::string(path.substr(0, path.rfind('.')));
    std::string title(path.substr(0, path.find('.')));
    // The first character stays as it is; file names here are ASCII, so ASCII case will do.
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}
