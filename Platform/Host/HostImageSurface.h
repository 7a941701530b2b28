// Surfaces over Qt images, for the host's own windows and for tests that look at pixels.
#pragma once

#include "HostSurface.h"

#include <memory>

class QImage;

namespace Host {

// A surface drawing into the image, which must outlive it (the surface does not own it).
std::unique_ptr<Surface> NewImageSurface(QImage* image);
// The image a host surface draws into (null for none).
QImage* SurfaceImage(Surface* surface);

}  // namespace Host
