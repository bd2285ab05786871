#include "toolkit/platform/offscreen/OffscreenBackend.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Platform::Offscreen {

OffscreenWindow::OffscreenWindow(OffscreenBackend& backend, const Platform::WindowParams& params,
                                 Platform::WindowEvents& events)
    : FBackend(backend), FEvents(events), FCaption(params.Caption), FPosition(params.Position),
      FSurface(params.ClientSize.Width, params.ClientSize.Height) {}

OffscreenWindow::~OffscreenWindow() {
    std::erase(FBackend.FWindows, this);
}

void OffscreenWindow::Show() {
    if (FShown) return;
    FShown = true;
    FEvents.KeyboardFocus(true);
    Invalidate(FSurface.Bounds());
    PaintPending();
}

void OffscreenWindow::SetClientSize(TSize client) {
    if (client == FSurface.Size()) return;
    // The bitmap is replaced before Resized is raised, and all of it is damaged because nothing of
    // the old picture is carried over. Painting is left to the caller.
    FSurface = Raster::Bitmap(client.Width, client.Height);
    FEvents.Resized(client);
    Invalidate(FSurface.Bounds());
}

void OffscreenWindow::Invalidate(const TRect& rect) {
    FDamage = FDamage.Union(rect.Intersect(FSurface.Bounds()));
    ++FInvalidations;
}

void OffscreenWindow::Press(Platform::MouseButton button, TPoint at) {
    FEvents.MouseDown(button, at);
    PaintPending();
}

void OffscreenWindow::Release(Platform::MouseButton button, TPoint at) {
    FEvents.MouseUp(button, at);
    PaintPending();
}

void OffscreenWindow::Click(TPoint at, Platform::MouseButton button) {
    Press(button, at);
    Release(button, at);
}

void OffscreenWindow::PressKey(Platform::Key key, bool shift) {
    FEvents.KeyDown(key, shift);
    PaintPending();
}

void OffscreenWindow::ReleaseKey(Platform::Key key) {
    FEvents.KeyUp(key);
    PaintPending();
}

void OffscreenWindow::TypeKey(Platform::Key key, bool shift) {
    PressKey(key, shift);
    ReleaseKey(key);
}

void OffscreenWindow::SetKeyboardFocus(bool focused) {
    FEvents.KeyboardFocus(focused);
    PaintPending();
}

void OffscreenWindow::Resize(TSize client) {
    SetClientSize(client);
    PaintPending();
}

void OffscreenWindow::ChangeDpi(int dpi) {
    FEvents.DpiChanged(dpi, std::nullopt);
    PaintPending();
}

TRect OffscreenWindow::PaintPending() {
    const TRect damage = std::exchange(FDamage, TRect{});
    if (FShown && !damage.IsEmpty()) {
        FEvents.PaintClient(FSurface, damage);
        FEvents.Presented();
    }
    return damage;
}

std::unique_ptr<Platform::Window>
OffscreenBackend::CreateWindow(const Platform::WindowParams& params,
                               Platform::WindowEvents& events) {
    auto window = std::make_unique<OffscreenWindow>(*this, params, events);
    FWindows.push_back(window.get());
    return window;
}

// Paints what is pending in each window once and returns, without waiting for events.
void OffscreenBackend::RunLoop() {
    FQuitRequested = false;
    for (OffscreenWindow* window : FWindows)
        window->PaintPending();
}

void OffscreenBackend::ReportFatalError(std::string_view /*title*/, std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void OffscreenBackend::ReportError(std::string_view title, std::string_view message) {
    FErrors.emplace_back(message);
    ReportFatalError(title, message);
}

} // namespace Platform::Offscreen
