// How the windows' description becomes Win32 windows at a screen's resolution: the ratio of
// device pixels to laid-out pixels, every laid-out length scaled by the picture's one rule, the
// order the controls are made in (which is the order Tab follows), and the screen's resolution
// as the system reports it to a process that is aware of each monitor's own.
#pragma once

#include <windows.h>

#include <vector>

#include "app/window_description.h"
#include "picture/pixel_ratio.h"

namespace pramik {

// The windows were laid out at 96 pixels per inch.
PixelRatio RatioForDpi(unsigned dotsPerInch);

// A laid-out rectangle in device pixels: each of its numbers scaled on its own.
LayoutRect Scaled(const LayoutRect& laidOut, const PixelRatio& ratio);
// The height of a described font's characters (its em) in device pixels.
int FontPixelHeight(const FontDescription& font, const PixelRatio& ratio);

// The controls in the order they are made. A dialog's Tab follows the order of the windows (their
// z-order), so the controls that take the focus come in their tab order, each field right after
// the caption that names it (which is how assistive tools find a field's name), and the rest
// after them in the order described.
std::vector<const ControlDescription*> CreationOrder(const WindowDescription& window);

// The process follows each monitor's resolution itself (per-monitor awareness v2). A manifest
// that says so already wins; on a system older than Windows 10 the process stays as it is.
void BecomeAwareOfEachMonitor();
// The resolution a window is shown at; the system's where it cannot be asked per window.
unsigned WindowDpi(HWND window);
// The outer rectangle of a window whose client area is width x height at a resolution.
SIZE OuterSize(DWORD style, DWORD extendedStyle, bool hasMenu, int width, int height,
               unsigned dotsPerInch);

}  // namespace pramik
