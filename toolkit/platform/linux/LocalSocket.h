#pragma once
// Whether a window system's local socket takes a connection: one socket and one connect, far
// cheaper than a client library's start.

#include <string>

namespace Platform {

// `path` names a Unix socket; a leading '@' names one in the abstract namespace.
bool LocalSocketAnswers(const std::string& path);

} // namespace Platform
