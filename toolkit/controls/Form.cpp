#include "toolkit/controls/Form.h"

#include "toolkit/objects/Ascii.h"
#include "toolkit/objects/Unicode.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/WindowIcons.h"
#include "toolkit/streaming/BinaryReader.h"
#include "toolkit/streaming/FormBuilder.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

constexpr TPropertyInfo FormProperties[] = {
    // Read and not used: the window system draws the frame and its buttons.
    IgnoredProperty<TBorderIcons>("BorderIcons"),
    IgnoredProperty<TFormBorderStyle>("BorderStyle"),
    Property<&TCustomForm::SetCaption>("Caption"),
    Property<&TCustomForm::SetClientHeight>("ClientHeight"),
    Property<&TCustomForm::SetClientWidth>("ClientWidth"),
    // Read and not used: what a designer writes about itself and its reading order.
    IgnoredProperty<TString>("LCLVersion"),
    IgnoredProperty<bool>("OldCreateOrder"),
    Property<&TCustomForm::SetPixelsPerInch>("PixelsPerInch"),
    Property<&TCustomForm::SetPosition>("Position"),
    Property<&TCustomForm::SetScaled>("Scaled"),
    // Read and not used: the designer's measure of its font (the layout scales by PixelsPerInch),
    // and the state a window starts in, which is always normal here.
    IgnoredProperty<int>("TextHeight"),
    IgnoredProperty<TWindowState>("WindowState"),
};

// The owner must itself be the application: unlike ApplicationOf, this does not walk up through
// further owners.
TCustomApplication& OwningApplication(TComponent* owner) {
    auto* application = DynamicCast<TCustomApplication>(owner);
    assert(application && "a form is owned by the application");
    return *application;
}

} // namespace

FB_CLASS_INFO(TCustomForm, TWinControl, .Properties = FormProperties)
FB_CLASS_INFO(TForm, TCustomForm)

TCustomForm::TCustomForm(TComponent* owner)
    : TWinControl(owner), FApplication(OwningApplication(owner)),
      FPosition(FApplication.Profile().DefaultPosition) {
    // The profile's defaults are set before any description is read, so stored properties override
    // them.
    SetColor(Profile().DefaultFormColor);
    GetFont()->SetName(TString::FromUtf8Bytes(std::string(Profile().DefaultFontName)));
    GetFont()->SetHeight(Profile().DefaultFontHeight);
}

TCustomForm::~TCustomForm() {
    // Controls go first, while the form they stand in still exists.
    DestroyComponents();
}

const TLibraryProfile& TCustomForm::Profile() const {
    return FApplication.Profile();
}

void TCustomForm::SetCaption(const TString& caption) {
    FCaption = LibraryString(caption);
    // Before the window exists the caption is only kept; Show hands it over on creation.
    if (FWindow) FWindow->SetCaption(FCaption.ToUtf8());
}

void TCustomForm::InvalidateRect(const TRect& rect) {
    if (FWindow) FWindow->Invalidate(rect.Intersect(ClientRect()));
}

void TCustomForm::ChildAccessibleNameChanged(const TControl& control) {
    const int index = AccessibleIndexOf(control);
    if (FWindow && index >= 0) FWindow->AccessibleNameChanged(index);
}

int TCustomForm::AccessibleChildCount() const {
    return static_cast<int>(std::ranges::count_if(
        Controls(), [](const TControl* control) { return control->AccessibleRole().has_value(); }));
}

TControl* TCustomForm::AccessibleControl(int index) const {
    if (index < 0) return nullptr;
    for (TControl* control : Controls())
        if (control->AccessibleRole() && index-- == 0) return control;
    return nullptr;
}

int TCustomForm::AccessibleIndexOf(const TControl& control) const {
    int index = 0;
    for (const TControl* child : Controls()) {
        if (child == &control) return control.AccessibleRole() ? index : -1;
        if (child->AccessibleRole()) ++index;
    }
    return -1;
}

std::optional<Platform::AccessibleNode> TCustomForm::AccessibleChild(int index) const {
    const TControl* control = AccessibleControl(index);
    if (!control) return std::nullopt;
    const bool button = control->AccessibleRole() == Platform::AccessibleRole::PushButton;
    return Platform::AccessibleNode{
        .Role = *control->AccessibleRole(),
        .Name = control->AccessibleName(),
        .Description = control->AccessibleDescription().ToUtf8(),
        .Bounds = control->BoundsRect(),
        .Visible = control->Visible(),
        .Enabled = control->Enabled(),
        .Focusable = control->CanFocus(),
        .Focused = control == FocusedControl(),
        .Clickable = button,
    };
}

bool TCustomForm::DoAccessibleAction(int index) {
    TControl* control = AccessibleControl(index);
    if (!control || control->AccessibleRole() != Platform::AccessibleRole::PushButton) return false;
    control->Click();
    return true;
}

Result<void, TFormError> TCustomForm::ReadDescription() {
    const TClassInfo& info = ClassType();
    // A plain TForm has no description of its own.
    if (&info == &TForm::ClassInfo()) return {};
    const TResourceModule* module = DescriptionModule();
    const auto bytes =
        module ? Platform::FindResourceBytes(*module, AsciiUpperCase(info.Name)) : std::nullopt;
    if (!bytes) {
        if (Profile().MissingDescription == TMissingDescription::ErrorWhenRequired &&
            !RequireDerivedFormResource)
            return {};
        std::string message(Profile().MissingDescriptionMessage);
        message.replace(message.find("%s"), 2, info.Name);
        return TFormError{.Kind = TFormErrorKind::MissingDescription, .Missing = message};
    }
    return ReadDescriptionFrom(*bytes);
}

Result<void, TFormError> TCustomForm::ReadDescriptionFrom(std::span<const std::uint8_t> bytes) {
    auto record = Streaming::ReadStream(bytes, Profile().Dialect);
    if (!record) return TFormError{.Stream = std::move(record).Error()};
    auto built = Streaming::BuildComponents(
        record.Value(), *this,
        {.SourceDialect = Profile().Dialect, .Classes = &FApplication.Classes()});
    if (!built) return TFormError{.Stream = std::move(built).Error()};
    // The controls settle first (a label measures its text), then the form lays them out.
    for (TComponent* component : built.Value())
        component->SetLoading(false);
    for (std::size_t i = 1; i < built.Value().size(); ++i)
        built.Value()[i]->Loaded();
    Loaded();
    return {};
}

Result<void, TFormError> TCustomForm::FitToScreen() {
    if (ScalesToMonitor()) ScaleToDpi(FApplication.Backend().ScreenDpi());
    if (Width() < 0 || Height() < 0 || Width() > Raster::MaxBitmapSide ||
        Height() > Raster::MaxBitmapSide)
        return TFormError::UnusableBecause(
            Unicode::ForMessage(Name()) + ": a window of " + std::to_string(Width()) + 'x' +
            std::to_string(Height()) + " pixels is beyond the window systems' " +
            std::to_string(Raster::MaxBitmapSide) + " a side");
    return {};
}

const TResourceModule* TCustomForm::DescriptionModule() const {
    // Walks from the most derived class towards the root, so the nearest class with a module wins.
    for (const TClassInfo* c = &ClassType(); c; c = c->Parent)
        if (c->Module) return c->Module;
    return nullptr;
}

bool TCustomForm::ScalesToMonitor() const {
    return Profile().Dpi == TDpiPolicy::ScaleToMonitor && FScaled;
}

void TCustomForm::Loaded() {
    Realign();
    if (ScalesToMonitor()) FCurrentDpi = FPixelsPerInch;
}

void TCustomForm::ScaleToDpi(int dpi) {
    if (dpi == FCurrentDpi || dpi <= 0) return;
    const int old = FCurrentDpi;
    FCurrentDpi = dpi;
    FPixelsPerInch = dpi;
    SetBounds(Left(), Top(), Scaling::MulDiv(Width(), dpi, old),
              Scaling::MulDiv(Height(), dpi, old));
    ScaleBy(dpi, old);
    Realign();
}

void TCustomForm::Show() {
    // The window is created once; later calls show the same one again.
    if (!FWindow) {
        Platform::WindowParams params;
        params.Caption = FCaption.ToUtf8();
        params.ClientSize = {Width(), Height()};
        if (FPosition == TPosition::poDesigned) params.Position = TPoint{Left(), Top()};
        const std::string program = Platform::ProgramPath();
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
        // whole string. "C:\apps\demo.exe" gives "demo.exe".
        params.ClassName = program.substr(program.find_last_of("\\/") + 1);
        params.ApplicationTitle = FApplication.Title();
        if (const TResourceModule* module = DescriptionModule())
            if (const auto icons = Platform::FindResourceBytes(*module, "WINDOWICONS"))
                params.Icons = Platform::WholeWindowIcons(*icons);
        params.OwnedByApplicationWindow = !Profile().MainFormOnTaskBar;
        params.FollowsMonitorScale = ScalesToMonitor();
        FWindow = FApplication.Backend().CreateWindow(params, *this);
    }
    FWindow->Show();
}

// Text to come (a label's first caption) finds the font system started: after the first frame,
// where no text in it started the system sooner, so that it never runs beside that frame's work.
void TCustomForm::Presented() {
    FApplication.StartFontsAside();
}

void TCustomForm::Close() {
    if (FApplication.MainForm() == this) FApplication.Terminate();
}

void TCustomForm::MouseDown(Platform::MouseButton button, TPoint at) {
    if (button != Platform::MouseButton::Left) return;
    FCaptured = ControlAtPos(at);
    if (FCaptured && FWindow) FWindow->SetMouseCapture(true);
    if (FCaptured && FCaptured->CanFocus()) SetFocusedControl(FCaptured);
}

void TCustomForm::MouseUp(Platform::MouseButton button, TPoint at) {
    if (button != Platform::MouseButton::Left || !FCaptured) return;
    // The press is forgotten and the capture released before Click runs, so a handler finds no
    // press still pending. A release outside the pressed control's rectangle ends the press
    // without a click.
    TControl* pressed = std::exchange(FCaptured, nullptr);
    if (FWindow) FWindow->SetMouseCapture(false);
    if (pressed->BoundsRect().Contains(at)) pressed->Click();
}

// Nothing on a form reacts to the pointer moving; only presses and releases count.
void TCustomForm::MouseMove(TPoint) {}

void TCustomForm::SetFocusedControl(TControl* control) {
    if (control == FFocused) return;
    InvalidateCue();
    FFocused = control;
    FSpacePressed = nullptr;
    InvalidateCue();
    if (FWindow) FWindow->AccessibleFocusChanged(control ? AccessibleIndexOf(*control) : -1);
}

void TCustomForm::ControlLeaving(TControl* control) {
    if (control == FCaptured) FCaptured = nullptr;
    if (control == FFocused) SetFocusedControl(nullptr);
}

TControl* TCustomForm::NextFocusable(bool forward) const {
    std::vector<TControl*> order;
    for (TControl* control : Controls())
        if (control->CanFocus()) order.push_back(control);
    if (order.empty()) return nullptr;
    const auto at = std::ranges::find(order, FFocused);
    if (at == order.end()) return forward ? order.front() : order.back();
    const std::size_t i = static_cast<std::size_t>(at - order.begin());
    return order[(forward ? i + 1 : i + order.size() - 1) % order.size()];
}

void TCustomForm::InvalidateCue() {
    if (CueDrawn()) InvalidateRect(FFocused->BoundsRect());
}

void TCustomForm::KeyDown(Platform::Key key, bool shift) {
    if (!FCuesShown) {
        FCuesShown = true;
        InvalidateCue();
    }
    switch (key) {
    case Platform::Key::Tab:
        SetFocusedControl(NextFocusable(!shift));
        break;
    case Platform::Key::Right:
    case Platform::Key::Down:
        SetFocusedControl(NextFocusable(true));
        break;
    case Platform::Key::Left:
    case Platform::Key::Up:
        SetFocusedControl(NextFocusable(false));
        break;
    case Platform::Key::Enter:
        // As a button: on the press, and once however long the key is held.
        if (!std::exchange(FEnterHeld, true) && FFocused) FFocused->Click();
        break;
    case Platform::Key::Space:
        // As a button: on the release; a repeat while held is no new press.
        if (!FSpacePressed) FSpacePressed = FFocused;
        break;
    }
}

void TCustomForm::KeyUp(Platform::Key key) {
    if (key == Platform::Key::Enter) FEnterHeld = false;
    if (key != Platform::Key::Space) return;
    if (TControl* pressed = std::exchange(FSpacePressed, nullptr); pressed && pressed == FFocused)
        pressed->Click();
}

void TCustomForm::KeyboardFocus(bool focused) {
    if (focused == FHasKeyboard) return;
    // A key held as the focus left ends without acting; the cue goes or comes with the focus.
    FEnterHeld = false;
    FSpacePressed = nullptr;
    InvalidateCue();
    FHasKeyboard = focused;
    InvalidateCue();
}

void TCustomForm::Resized(TSize client) {
    // A report of the size the form already has needs neither layout nor repaint.
    if (client == TSize{Width(), Height()}) return;
    SetBounds(Left(), Top(), client.Width, client.Height);
    Realign();
    InvalidateRect(ClientRect());
}

void TCustomForm::PaintClient(Raster::Bitmap& surface, const TRect& damage) {
    Graphics::Canvas canvas(surface, damage);
    // Painting starts at the topmost control that covers the whole damage opaquely, so an
    // ordinary repaint over the background picture only copies pixels.
    const std::vector<TControl*>& controls = Controls();
    std::size_t first = controls.size();
    while (first > 0) {
        TControl* control = controls[first - 1];
        // Cheap tests first: a picture still decoding answers whether it is opaque under its
        // decoder's lock, without waiting; Covers never waits for a label's font.
        if (control->Visible() && control->Covers(canvas.Clip()) && control->IsOpaque()) break;
        --first;
    }
    if (first == 0) {
        // Where no picture covers the client area, the window's own colour shows.
        const TColor color = Color() == clDefault ? clBtnFace : Color();
        if (const auto rgb = ColorToRgb(color)) canvas.FillRect(canvas.Clip(), *rgb);
    } else {
        --first;
    }
    for (std::size_t i = first; i < controls.size(); ++i) {
        TControl* control = controls[i];
        if (!control->Visible() || control->DrawsNothing()) continue;
        control->SettleSize(canvas.Clip());
        Graphics::Canvas controlCanvas(surface, canvas.Clip().Intersect(control->BoundsRect()));
        if (controlCanvas.Clip().IsEmpty()) continue;
        control->Paint(controlCanvas);
        // A picture found damaged as it was drawn now draws nothing and is no longer opaque:
        // the whole damage again, so that neither half of it nor a gap beneath it shows.
        if (controlCanvas.Unfinished()) return PaintClient(surface, damage);
    }
    if (CueDrawn())
        canvas.DrawFocusRect(FFocused->BoundsRect(),
                             Scaling::MulDiv(1, FCurrentDpi, Scaling::DefaultDpi));
}

void TCustomForm::DpiChanged(int newDpi, std::optional<TSize> systemClient) {
    if (!ScalesToMonitor()) return;
    // Controls are scaled first; a client size given by the system then replaces the computed one
    // and realigns. Without one, the window is asked to take the form's computed size.
    ScaleToDpi(newDpi);
    if (systemClient) {
        Resized(*systemClient);
    } else if (FWindow) {
        FWindow->SetClientSize({Width(), Height()});
    }
    InvalidateRect(ClientRect());
}
