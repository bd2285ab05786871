#include "toolkit/platform/wayland/WaylandWindow.h"

#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/linux/ErrorLine.h"
#include "toolkit/platform/wayland/ClientLibraries.h"
#include "toolkit/platform/wayland/WaylandDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Platform::Wayland {

namespace {

// wp_fractional_scale_v1 tells scales in 120ths.
constexpr double FractionDenominator = 120;

bool IsWhole(double scale) {
    return scale == std::floor(scale);
}

// Rounds to the nearest pixel, but never below 1, so no side of a buffer becomes empty: 101 at
// 1.25 is 126.25 and gives 126. SetClientSize passes the inverse scale to go from pixels back to
// logical units.
int Scaled(int logical, double scale) {
    return std::max(1, static_cast<int>(std::lround(logical * scale)));
}

} // namespace

WaylandWindow::WaylandWindow(Display& display, const WindowParams& params, WindowEvents& events,
                             AtSpiBridge& accessibility)
    : FDisplay(display), FEvents(events), FAccessibility(accessibility), FCaption(params.Caption),
      FFollowsScale(params.FollowsMonitorScale) {
    FSurface = wl_compositor_create_surface(display.Compositor());
    wl_surface_add_listener(FSurface, &SurfaceListener, this);
    if (FFollowsScale && display.FractionalScaleManager() && display.Viewporter()) {
        FFractional = wp_fractional_scale_manager_v1_get_fractional_scale(
            display.FractionalScaleManager(), FSurface);
        wp_fractional_scale_v1_add_listener(FFractional, &FractionalListener, this);
        FViewport = wp_viewporter_get_viewport(display.Viewporter(), FSurface);
    }
    // The program laid itself out for the DPI the backend told it, which is this scale's.
    FScale = WantedScale();
    FLogical = {std::max(1, static_cast<int>(std::lround(params.ClientSize.Width / FScale))),
                std::max(1, static_cast<int>(std::lround(params.ClientSize.Height / FScale)))};
    if (!display.DecorationManager())
        FToplevel = CreateLibdecorToplevel(display, FSurface, params, *this);
    // Without any frame the window still works: the desktop's keys move and close it.
    if (!FToplevel) FToplevel = CreateXdgToplevel(display, FSurface, params, *this);
    FToplevel->SetTitle(params.Caption);
    display.AddWindow(this);
    Invalidate(PixelBounds());
    accessibility.Add(*this, params.ApplicationTitle);
}

WaylandWindow::~WaylandWindow() {
    FAccessibility.Remove(*this);
    FDisplay.RemoveWindow(this);
    if (FFrame) wl_callback_destroy(FFrame);
    FToplevel.reset();
    if (FViewport) wp_viewport_destroy(FViewport);
    if (FFractional) wp_fractional_scale_v1_destroy(FFractional);
    wl_surface_destroy(FSurface);
    wl_display_flush(FDisplay.Handle());
}

void WaylandWindow::Show() {
    if (std::exchange(FShown, true)) return;
    FToplevel->Map();
}

void WaylandWindow::SetCaption(std::string_view utf8) {
    FCaption = utf8;
    FToplevel->SetTitle(std::string(utf8));
}

TSize WaylandWindow::PixelSize() const {
    return {Scaled(FLogical.Width, FScale), Scaled(FLogical.Height, FScale)};
}

TRect WaylandWindow::PixelBounds() const {
    const TSize size = PixelSize();
    return {0, 0, size.Width, size.Height};
}

// Tells neither the toplevel nor the program; callers do that as their case needs.
void WaylandWindow::SetLogicalSize(TSize logical) {
    FLogical = {std::max(1, logical.Width), std::max(1, logical.Height)};
    Invalidate(PixelBounds());
}

// At scale 2, a request for 101 pixels is 50.5 logical, rounded to 51, which shows as 102 pixels;
// the program is then told 102.
void WaylandWindow::SetClientSize(TSize client) {
    const TSize logical{Scaled(client.Width, 1 / FScale), Scaled(client.Height, 1 / FScale)};
    if (logical == FLogical) return;
    SetLogicalSize(logical);
    FToplevel->ContentResized(FLogical);
    // A size our scale cannot show exactly becomes the nearest that it can.
    if (PixelSize() != client) FEvents.Resized(PixelSize());
}

// Clips to the present pixel bounds, so a new size or scale must be stored before this is called.
// Each buffer keeps its own stale region because it misses the frames painted into the other.
void WaylandWindow::Invalidate(const TRect& rect) {
    const TRect clipped = rect.Intersect(PixelBounds());
    if (clipped.IsEmpty()) return;
    FUnpresented.Add(clipped);
    for (ShmBuffer& buffer : FBuffers)
        buffer.Stale().Add(clipped);
}

TSize WaylandWindow::Configured(std::optional<TSize> suggested) {
    FConfigured = true;
    FConfigureUnanswered = true;
    if (suggested && *suggested != FLogical) {
        SetLogicalSize(*suggested);
        FEvents.Resized(PixelSize());
    }
    return FLogical;
}

void WaylandWindow::CommitRequested() {
    wl_surface_commit(FSurface);
}

// A scale whose buffer wl_shm cannot address gives way to the largest whole one that it can: the
// compositor enlarges the rest, as it does at a fractional scale without the viewport.
double WaylandWindow::FittingScale() const {
    const double wanted = WantedScale();
    const double pixels = static_cast<double>(FLogical.Width) * FLogical.Height;
    const double largest = std::sqrt(static_cast<double>(MaxPoolBytes) / 4 / pixels);
    return wanted <= largest ? wanted : std::max(1.0, std::floor(largest));
}

// The compositor's fractional scale wins over the outputs'. A window lying across outputs of scale
// 1 and 2 takes 2, so its pixels are shrunk on one rather than stretched on the other.
double WaylandWindow::WantedScale() const {
    if (!FFollowsScale) return 1;
    if (FPreferredScale > 0) return FPreferredScale;
    if (FEntered.empty()) return FDisplay.LargestScale();
    int largest = 1;
    for (const wl_output* output : FEntered)
        largest = std::max(largest, FDisplay.ScaleOf(output));
    return largest;
}

// A new scale is a new DPI for the program: it lays itself out again for the pixels that the
// window's unchanged logical size now has.
void WaylandWindow::FollowScale() {
    const double scale = FittingScale();
    if (scale == FScale) return;
    FScale = scale;
    Invalidate(PixelBounds());
    FEvents.DpiChanged(static_cast<int>(std::lround(Scaling::DefaultDpi * scale)), PixelSize());
}

void WaylandWindow::OutputGone(wl_output* output) {
    // Erasing an output that is not in the list does nothing.
    std::erase(FEntered, output);
    FollowScale();
}

void WaylandWindow::PointerMoved(double x, double y) {
    // Floor picks the pixel that contains the point, also left of the window: -0.3 becomes -1,
    // where truncation would give 0. The position is kept because button events bring none.
    FPointer = {static_cast<int>(std::floor(x * FScale)), static_cast<int>(std::floor(y * FScale))};
    FEvents.MouseMove(FPointer);
}

void WaylandWindow::PointerButton(MouseButton button, bool pressed) {
    if (pressed)
        FEvents.MouseDown(button, FPointer);
    else
        FEvents.MouseUp(button, FPointer);
}

ShmBuffer* WaylandWindow::FreeBuffer() {
    // The one not shown last first: the other may still be on the screen.
    for (ShmBuffer& buffer : FBuffers)
        if (!buffer.Busy() && &buffer != FLastPresented) return &buffer;
    for (ShmBuffer& buffer : FBuffers)
        if (!buffer.Busy()) return &buffer;
    return nullptr;
}

void WaylandWindow::Refresh() {
    // Memory follows the window down: a buffer not on the screen that holds far more than the
    // window now needs gives it back, rather than wait to be painted again.
    for (ShmBuffer& buffer : FBuffers)
        if (&buffer != FLastPresented && !buffer.Busy() && buffer.HoldsTooMuchFor(PixelSize()))
            buffer.Release();
    if (!FConfigured) return;
    // A compositor applies an acknowledged configure with the next commit, and may wait for one
    // before it shows the window at all (sway holds a floating window back for 200 ms): where
    // the configure changed nothing to paint, the surface is committed as it is.
    if (FUnpresented.IsEmpty()) {
        if (std::exchange(FConfigureUnanswered, false) && FLastPresented) {
            wl_surface_commit(FSurface);
            wl_display_flush(FDisplay.Handle());
        }
        return;
    }
    // Until the compositor has drawn the last frame, later changes wait and merge; but not the
    // answer to a configure, which the compositor may wait for before it draws anything.
    if (FFrame && !FConfigureUnanswered) return;
    // Here, outside the program's own calls: a size it set may have made its scale too large.
    FollowScale();
    ShmBuffer* buffer = FreeBuffer();
    if (!buffer) return;
    const TSize size = PixelSize();
    if (buffer->Size() != size) {
        if (!buffer->Resize(FDisplay.Shm(), size)) {
            EndWithErrorLine("cannot get shared memory for a " + std::to_string(size.Width) + "x" +
                             std::to_string(size.Height) + " window buffer");
        }
        // The second buffer starts as a copy of the first, not as a whole repaint. Reading a
        // buffer the compositor holds is allowed; only writing is not.
        if (FLastPresented && FLastPresented->Size() == size) buffer->CopyFrom(*FLastPresented);
    }
    const bool sizeChanged = size != FPresentedSize;
    // Taken first: a Paint may invalidate again, for the next frame.
    const std::vector<TRect> changed = FUnpresented.Take();
    for (const TRect& stale : buffer->Stale().Take()) {
        const TRect rect = stale.Intersect(buffer->Pixels().Bounds());
        if (!rect.IsEmpty()) FEvents.PaintClient(buffer->Pixels(), rect);
    }

    wl_surface_attach(FSurface, buffer->Handle(), 0, 0);
    const int bufferScale = IsWhole(FScale) ? static_cast<int>(FScale) : 1;
    if (bufferScale != FCommittedBufferScale) {
        wl_surface_set_buffer_scale(FSurface, bufferScale);
        FCommittedBufferScale = bufferScale;
    }
    // A fractional scale shows the larger buffer at the logical size through the viewport.
    if (FViewport) {
        if (IsWhole(FScale))
            wp_viewport_set_destination(FViewport, -1, -1);
        else
            wp_viewport_set_destination(FViewport, FLogical.Width, FLogical.Height);
    }
    if (sizeChanged) {
        wl_surface_damage_buffer(FSurface, 0, 0, size.Width, size.Height);
    } else {
        for (const TRect& rect : changed)
            wl_surface_damage_buffer(FSurface, rect.Left, rect.Top, rect.Width(), rect.Height());
    }
    RequestFrame();
    wl_surface_commit(FSurface);
    FConfigureUnanswered = false;
    buffer->Attached();
    FLastPresented = buffer;
    FPresentedSize = size;
    wl_display_flush(FDisplay.Handle());
    FEvents.Presented();
}

void WaylandWindow::RequestFrame() {
    // The answer to a configure may be committed while the last frame's callback is pending,
    // which no longer matters then.
    if (FFrame) wl_callback_destroy(FFrame);
    FFrame = wl_surface_frame(FSurface);
    wl_callback_add_listener(FFrame, &FrameListener, this);
}

const wl_callback_listener WaylandWindow::FrameListener = {
    .done =
        [](void* data, wl_callback* callback, std::uint32_t) {
            auto* self = static_cast<WaylandWindow*>(data);
            wl_callback_destroy(callback);
            self->FFrame = nullptr;
        },
};

const wl_surface_listener WaylandWindow::SurfaceListener = {
    .enter =
        [](void* data, wl_surface*, wl_output* output) {
            auto* self = static_cast<WaylandWindow*>(data);
            self->FEntered.push_back(output);
            self->FollowScale();
        },
    .leave = [](void* data, wl_surface*,
                wl_output* output) { static_cast<WaylandWindow*>(data)->OutputGone(output); },
};

const wp_fractional_scale_v1_listener WaylandWindow::FractionalListener = {
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
            auto* self = static_cast<WaylandWindow*>(data);
            // The denominator is a double, so 180 gives 1.5 and not 1.
            self->FPreferredScale = scale / FractionDenominator;
            self->FollowScale();
        },
};

} // namespace Platform::Wayland
