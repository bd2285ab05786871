#include "toolkit/platform/Platform.h"

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

void OpenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0) continue;
        // The lowest free descriptor is the closed one, as every lower one is open.
        const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

} // namespace Platform
