#pragma once
// DPI queries and frame sizes that use the per-monitor calls where the system has them
// (Windows 10 1607 and later) and the system-wide ones before that, so one executable runs from
// Vista on.

#include "toolkit/platform/windows/Win32.h"
#include "toolkit/raster/Geometry.h"

namespace Platform::Win32 {

// The DPI of the screen as this process sees it: the system DPI when it is DPI aware, 96 when
// it is not.
int SystemDpi();
// The DPI the window is shown at: its monitor's for a per-monitor aware process.
int WindowDpi(HWND window);
// The outer size of a window with this style whose client area is `client` at `dpi`.
TSize FrameSizeFor(TSize client, DWORD style, DWORD exStyle, int dpi);

} // namespace Platform::Win32
