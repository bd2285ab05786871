#include "toolkit/platform/Platform.h"

namespace Platform {

// The Windows programs tell everything in message boxes and open no C library descriptor, so no
// file or connection of theirs can take a standard descriptor's place.
void OpenClosedStandardDescriptors() {}

} // namespace Platform
