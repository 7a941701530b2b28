/*
 * Decodes a PNG resource and paints it, scaled to a frame, into the current port's image. Frame
 * and clip arrive in local coordinates; subtracting the port's origin and multiplying by its ratio
 * gives image pixels.
 */
#include "PictureDrawing.h"

#include "HostApp.h"
#include "QDPort.h"
#include "ResourceFiles.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Host {

namespace {

bool LoadPicture(ResIDT inPictureID, QImage& outImage)
{
    const auto bytes = ReadResourceFile(ResourcePath("Pictures", inPictureID, "png"));
    if (!bytes) {
        return false;
    }
    return outImage.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()), "PNG");
}

}  // namespace

// Decodes the whole picture, so a resource that is there but cannot be decoded answers false.
bool PictureResourceExists(ResIDT inPictureID)
{
    QImage image;
    return LoadPicture(inPictureID, image);
}

bool DrawPictureResource(ResIDT inPictureID, const Rect& inFrame, bool inDimmed)
{
    EnsureApplication();
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr || port->image == nullptr) {
        return false;
    }
    QImage picture;
    if (!LoadPicture(inPictureID, picture)) {
        return false;
    }
    const int ratio = port->ratio;
    // Intersects the clip with the image's extent in local coordinates. With ratio 2, originH 10
    // and an image 200 pixels wide, the horizontal range is at most 10 to 110.
    const int cl = std::max(int(port->clip.left), port->originH);
    const int ct = std::max(int(port->clip.top), port->originV);
    const int cr = std::min(int(port->clip.right), port->originH + port->image->width() / ratio);
    const int cb = std::min(int(port->clip.bottom), port->originV + port->image->height() / ratio);
    // Nothing visible still counts as success, because the picture was loaded.
    if (cr <= cl || cb <= ct) {
        return true;
    }
    QPainter painter(port->image);
    painter.setClipRect(QRect((cl - port->originH) * ratio, (ct - port->originV) * ratio, (cr - cl) * ratio,
                              (cb - ct) * ratio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect target((inFrame.left - port->originH) * ratio, (inFrame.top - port->originV) * ratio,
                       (inFrame.right - inFrame.left) * ratio, (inFrame.bottom - inFrame.top) * ratio);
    if (inDimmed) {
        painter.setOpacity(0.4);
    }
    painter.drawImage(target, picture);
    return true;
}

}  // namespace Host
