// Pictures: PNG resources (Resources/Pictures/<id>.png) drawn into the current port.
#pragma once

#include "MacTypes.h"

// Draws the picture scaled to the rectangle (local coordinates of the current port),
// clipped to the port's clip; a dimmed picture is drawn at half strength over the back
// colour. False when the picture resource does not exist or is not a PNG.
bool DrawPictureResource(ResIDT inPictureID, const Rect& inFrame, bool inDimmed = false);
bool PictureResourceExists(ResIDT inPictureID);
