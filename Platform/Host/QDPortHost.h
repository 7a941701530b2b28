// The host side of QuickDraw ports: a port drawing into a Qt image. A window's port draws
// into the window's backing image (sized at the screen's device pixel ratio rounded to a
// whole number, so one QuickDraw pixel is an exact square of image pixels).
#pragma once

#include "QuickDraw.h"

class QImage;

namespace Host {

// A port over the given image; the image must outlive the port. Coordinates are in
// QuickDraw pixels; the image holds pixelRatio x pixelRatio image pixels per QuickDraw pixel.
GrafPtr NewImagePort(QImage* image, int pixelRatio);
void DisposeImagePort(GrafPtr port);
QImage* PortImage(GrafPtr port);
int PortPixelRatio(GrafPtr port);
// Lets the port draw into another image of the same kind (after the window resized).
void RetargetImagePort(GrafPtr port, QImage* image, int pixelRatio);

}  // namespace Host
