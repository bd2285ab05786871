#include "toolkit/platform/offscreen/OffscreenBackend.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Offscreen {

Window::Window(Backend& backend, const Platform::WindowParams& params,
               Platform::WindowEvents& events)
    : FBackend(backend), FEvents(events), FCaption(params.Caption), FPosition(params.Position),
      FSurface(params.ClientSize.Width, params.ClientSize.Height) {}

Window::~Window() {
    std::erase(FBackend.FWindows, this);
}

void Window::Show() {
    if (FShown) return;
    FShown = true;
    Invalidate(FSurface.Bounds());
    PaintPending();
}

void Window::SetClientSize(TSize client) {
    if (client == FSurface.Size()) return;
    FSurface = Graphics::Bitmap(client.Width, client.Height);
    FEvents.Resized(client);
    Invalidate(FSurface.Bounds());
}

void Window::Invalidate(const TRect& rect) {
    FDamage = FDamage.Union(rect.Intersect(FSurface.Bounds()));
}

void Window::Press(Platform::MouseButton button, TPoint at) {
    FEvents.MouseDown(button, at);
    PaintPending();
}

void Window::Release(Platform::MouseButton button, TPoint at) {
    FEvents.MouseUp(button, at);
    PaintPending();
}

void Window::Click(TPoint at, Platform::MouseButton button) {
    Press(button, at);
    Release(button, at);
}

void Window::Resize(TSize client) {
    SetClientSize(client);
    PaintPending();
}

void Window::ChangeDpi(int dpi) {
    FEvents.DpiChanged(dpi, std::nullopt);
    PaintPending();
}

TRect Window::PaintPending() {
    const TRect damage = std::exchange(FDamage, TRect{});
    if (FShown && !damage.IsEmpty()) FEvents.PaintClient(FSurface, damage);
    return damage;
}

std::unique_ptr<Platform::Window> Backend::CreateWindow(const Platform::WindowParams& params,
                                                        Platform::WindowEvents& events) {
    auto window = std::make_unique<Window>(*this, params, events);
    FWindows.push_back(window.get());
    return window;
}

void Backend::RunLoop() {
    FQuitRequested = false;
    for (Window* window : FWindows)
        window->PaintPending();
}

void Backend::ReportFatalError(std::string_view /*title*/, std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace Offscreen
