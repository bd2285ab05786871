#pragma once
// <windows.h> as this room uses it: the Unicode (wide) API, no min/max macros, and no
// CreateWindow macro, which would rename Platform::Backend::CreateWindow in this file
// alone.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

#undef CreateWindow
