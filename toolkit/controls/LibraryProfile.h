#pragma once
// What differs between the two class libraries that the editions stand on. An application is
// made with one (a program's by the library it links, toolkit/library/); nothing else in the
// toolkit asks which edition it serves.

#include "toolkit/controls/Enums.h"
#include "toolkit/graphics/Colors.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/objects/TString.h"
#include "toolkit/streaming/StreamTree.h"

#include <span>
#include <string>
#include <string_view>

enum class TLabelTransparency {
    WhenVisualStyles, // see-through when the desktop's visual styles are on, else its colour
    Always,           // paints no background of its own: its colour is clNone
};

enum class TDpiPolicy {
    ScaleToMonitor, // layout and fonts scale by monitor DPI / designed DPI
    None,           // stored pixel values everywhere; the window system may enlarge
};

// The title an application has when it sets none, from its executable's file name.
enum class TTitleRule {
    UpToFirstDotLowerCase, // "Fridgeboard-A.x.exe" -> "Fridgeboard-a"
    WithoutExtension,      // "Fridgeboard-A.x.exe" -> "Fridgeboard-A.x"
};

enum class TMissingDescription {
    Error,             // every form class must have its description
    ErrorWhenRequired, // only while RequireDerivedFormResource is set
};

struct TLibraryProfile {
    std::string_view Name;
    Streaming::Dialect Dialect;
    TStringType CaptionType;
    TPosition DefaultPosition;
    TColor DefaultFormColor;
    std::string_view DefaultFontName;
    int DefaultFontHeight;
    TLabelTransparency LabelTransparency;
    TDpiPolicy Dpi;
    TTitleRule Title;
    TMissingDescription MissingDescription;
    // The message with its one "%s" replaced by the class name (no other placeholder is read).
    std::string_view MissingDescriptionMessage;
    // The picture classes the library has.
    std::span<const TGraphicClass* const> PictureClasses;
    // Off: the library's hidden application window holds the task bar button, and the forms are
    // owned by it.
    bool MainFormOnTaskBar = true;
};

// The default application title for an executable path (either directory separator).
std::string DefaultApplicationTitle(const TLibraryProfile& profile, std::string_view path);

// Edition A's library: UTF-16 strings, DPI-scaled layout, the window system places new forms.
extern const TLibraryProfile LibraryProfileA;
// Edition B's library: UTF-8 strings, stored pixel values, forms at their designed place.
extern const TLibraryProfile LibraryProfileB;

// Edition B's library's switch: a form class derived from TForm must have a description.
extern bool RequireDerivedFormResource;
