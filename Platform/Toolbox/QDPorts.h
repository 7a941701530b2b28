// Ports over host surfaces: a window's port draws into the window's backing surface (sized
// at the screen's device pixel ratio rounded to a whole number, so one QuickDraw pixel is
// an exact square of image pixels).
#pragma once

#include "HostSurface.h"
#include "QuickDraw.h"

#include <memory>

// A port over the surface, which it keeps. Coordinates are in QuickDraw pixels; the
// surface holds pixelRatio x pixelRatio image pixels per QuickDraw pixel.
GrafPtr NewSurfacePort(std::unique_ptr<Host::Surface> surface, int pixelRatio);
// Disposes of a surface port or an off-screen world (no longer current afterwards).
void DisposeSurfacePort(GrafPtr port);
Host::Surface* PortSurface(GrafPtr port);
int PortPixelRatio(GrafPtr port);
// Lets the port draw into another surface (after the window resized).
void RetargetSurfacePort(GrafPtr port, std::unique_ptr<Host::Surface> surface, int pixelRatio);
