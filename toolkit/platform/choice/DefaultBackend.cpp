// Linux offers two window systems. A program takes the one it prefers when that one answers,
// else the other; when neither answers, one line names what was tried, in that order. Wayland
// counts as there only where the environment names a compositor.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/ErrorLine.h"
#include "toolkit/platform/wayland/WaylandBackend.h"
#include "toolkit/platform/x11/X11Backend.h"

#include <cstdlib>
#include <vector>

namespace Platform {

std::unique_ptr<Backend> CreateDefaultBackend(WindowSystemPreference preference) {
    using Connect = Result<std::unique_ptr<Backend>, std::string> (*)();
    std::vector<Connect> order{X11::ConnectBackend};
    if (Wayland::DisplayNamed()) {
        if (preference == WindowSystemPreference::MonitorScale)
            order.insert(order.begin(), Wayland::ConnectBackend);
        else
            order.push_back(Wayland::ConnectBackend);
    }
    std::string failures;
    for (const Connect connect : order) {
        auto backend = connect();
        if (backend) return std::move(backend).Value();
        failures += (failures.empty() ? "" : "; ") + backend.Error();
    }
    EndWithErrorLine(failures);
}

bool WindowSystemAnswers() {
    return X11::DisplayAnswers() || Wayland::DisplayAnswers();
}

} // namespace Platform
