/*
 * Holds the two sets of library defaults that forms, labels and the application consult, and
 * derives an application's title from its program path. The profiles are constants initialised at
 * compile time, so they are ready before any other static object is constructed.
 */
#include "toolkit/controls/LibraryProfile.h"

#include "toolkit/graphics/JpegImage.h"
#include "toolkit/objects/Unicode.h"

namespace {

const TGraphicClass* const PicturesA[] = {&JpegClassA};
const TGraphicClass* const PicturesB[] = {&JpegClassB};

} // namespace

// Here a class without a description is always an error, and forms may scale to their monitor.
constinit const TLibraryProfile LibraryProfileA{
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

// Here the layout is never scaled, and a form that stores no Position opens at its own Left and
// Top.
constinit const TLibraryProfile LibraryProfileB{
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

// Read at the moment a description is found missing, so it has to be set before the form is read.
bool RequireDerivedFormResource = false;

namespace {

// Lower case for the letters file names are made of: Latin, Latin-1 and Cyrillic.
char32_t LowerCase(char32_t c) {
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no lower
    // case.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // These Cyrillic capitals lie 0x50 below their small forms: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

} // namespace

std::string DefaultApplicationTitle(const TLibraryProfile& profile, std::string_view path) {
    if (const auto slash = path.find_last_of("\\/"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // "MyTool.v2.exe" gives "MyTool.v2" here and "Mytool" by the other rule. A name without a dot
    // is kept whole.
    if (profile.Title == TTitleRule::WithoutExtension)
        return std::string(path.substr(0, path.rfind('.')));
    // The first character stays as it is.
    std::u32string title = Unicode::FromUtf8(path.substr(0, path.find('.')));
    // Works on code points, since a Cyrillic letter takes two bytes in UTF-8.
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = LowerCase(title[i]);
    return Unicode::ToUtf8(title);
}
