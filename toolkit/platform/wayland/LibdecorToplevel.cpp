// The frame libdecor draws around the surface, for compositors that draw none of their own. Its
// objects live on the display's one event queue, so our dispatch serves them too.

#include "toolkit/platform/linux/ErrorLine.h"
#include "toolkit/platform/wayland/ClientLibraries.h"
#include "toolkit/platform/wayland/Toplevel.h"
#include "toolkit/platform/wayland/WaylandDisplay.h"

#include <cstdlib>

namespace Platform::Wayland {

namespace {

// Ties one libdecor frame to one window. Sizes go one way round: libdecor's configure asks the
// window through FEvents, and the size it answers with is committed back to the frame. It owns
// both the context and the frame.
class LibdecorToplevel final : public Toplevel {
public:
    LibdecorToplevel(libdecor* context, wl_surface* surface, const WindowParams& params,
                     ToplevelEvents& events)
        : FContext(context), FEvents(events) {
        // `this` becomes the callbacks' user data, so the object must stay at one address until
        // the frame is released.
        FFrame = libdecor_decorate(context, surface, &FrameInterface, this);
        libdecor_frame_set_app_id(FFrame, params.ClassName.c_str());
    }

    // The frame goes first, because it was made from the context.
    ~LibdecorToplevel() override {
        libdecor_frame_unref(FFrame);
        libdecor_unref(FContext);
    }

    void SetTitle(const std::string& utf8) override {
        libdecor_frame_set_title(FFrame, utf8.c_str());
    }
    void Map() override { libdecor_frame_map(FFrame); }
    // A null configuration marks a size change of the window's own, with no configure to answer.
    void ContentResized(TSize logical) override { Commit(logical, nullptr); }

private:
    void Commit(TSize logical, libdecor_configuration* configuration) {
        // The state only carries the size into the commit, so it is freed straight after.
        libdecor_state* state = libdecor_state_new(logical.Width, logical.Height);
        libdecor_frame_commit(FFrame, state, configuration);
        libdecor_state_free(state);
    }

    static libdecor_frame_interface FrameInterface;

    libdecor* FContext;
    ToplevelEvents& FEvents;
    libdecor_frame* FFrame = nullptr;
};

libdecor_frame_interface LibdecorToplevel::FrameInterface = {
    .configure =
        [](libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
            auto* self = static_cast<LibdecorToplevel*>(data);
            int width = 0;
            int height = 0;
            // Stays empty when libdecor has no size to give or gives one that is not positive; the
            // window then picks its own. A configure of 800 by 600 passes on as exactly that.
            std::optional<TSize> suggested;
            if (libdecor_configuration_get_content_size(configuration, frame, &width, &height) &&
                width > 0 && height > 0)
                suggested = TSize{width, height};
            // The window answers first, and the configure is then acknowledged with the size it
            // took, which may differ from the suggested one.
            self->Commit(self->FEvents.Configured(suggested), configuration);
        },
    .close = [](libdecor_frame*,
                void* data) { static_cast<LibdecorToplevel*>(data)->FEvents.CloseRequested(); },
    .commit = [](libdecor_frame*,
                 void* data) { static_cast<LibdecorToplevel*>(data)->FEvents.CommitRequested(); },
    .dismiss_popup = [](libdecor_frame*, const char*, void*) {},
};

libdecor_interface ContextInterface = {
    .error =
        [](libdecor*, libdecor_error, const char* message) {
            RecordFatalError(std::string("window decorations: ") + message);
        },
};

} // namespace

std::unique_ptr<Toplevel> CreateLibdecorToplevel(Display& display, wl_surface* surface,
                                                 const WindowParams& params,
                                                 ToplevelEvents& events) {
    // Each window gets its own context; the LibdecorToplevel takes it over and releases it in its
    // destructor.
    libdecor* context = libdecor_new(display.Handle(), &ContextInterface);
    if (!context) return nullptr;
    return std::make_unique<LibdecorToplevel>(context, surface, params, events);
}

} // namespace Platform::Wayland
