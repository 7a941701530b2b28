/*
 * Loads PNG resources by ID and draws them through the current port's host surface. Nothing is
 * kept here between calls: each check and each draw reads the resource again.
 */
#include "Pictures.h"

#include "HostSurface.h"
#include "QDPort.h"
#include "ResourceFiles.h"

namespace {

std::optional<std::string> PictureBytes(ResIDT inPictureID)
{
    return ReadResourceFile(ResourcePath("Pictures", inPictureID, "png"));
}

}  // namespace

bool PictureResourceExists(ResIDT inPictureID)
{
    const auto bytes = PictureBytes(inPictureID);
    return bytes && Host::IsPicture(*bytes);
}

bool DrawPictureResource(ResIDT inPictureID, const Rect& inFrame, bool inDimmed)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr || port->surface == nullptr) {
        return false;
    }
    const auto bytes = PictureBytes(inPictureID);
    if (!bytes) {
        return false;
    }
    Host::PixelRect clip;
    // With nothing visible the draw still goes ahead with a default clip, so the result comes from
    // DrawPicture.
    if (!QuickDraw::PortClipPixels(port, &clip)) {
        clip = Host::PixelRect{};
    }
    return port->surface->DrawPicture(*bytes, QuickDraw::PixelsOf(port, inFrame), clip, inDimmed);
}
