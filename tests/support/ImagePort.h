// Ports over Qt images, for tests that look at the pixels a drawing left.
#pragma once

#include "HostImageSurface.h"
#include "QDPorts.h"

#include <QImage>

// A port drawing into the image, which must outlive the port (DisposeSurfacePort ends it).
inline GrafPtr NewImagePort(QImage* image, int pixelRatio)
{
    return NewSurfacePort(Host::NewImageSurface(image), pixelRatio);
}

// The image a port draws into (null for none).
inline QImage* PortImage(GrafPtr port)
{
    return Host::SurfaceImage(PortSurface(port));
}
