// The port record behind a GrafPtr: everything QuickDraw keeps per drawing surface.
// Internal to the layer; the program sees GrafPtr as an opaque pointer.
#pragma once

#include "QuickDraw.h"

#include <memory>
#include <vector>

class QImage;

namespace Host {
class DrawRecorder;
}

// The pixels a port draws into, as CopyBits names them.
struct BitMap {
    GrafPort* port;
};

struct PixMap {
    GrafPort* port;
};

struct GDevice {
    int unused;
};

struct MacPolygon {
    MacPolygon* self;  // the handle points here
    // Each MoveTo while the polygon is open starts a contour; filling closes every contour.
    std::vector<std::vector<Point>> contours;
    Rect polyBBox;
};

struct GrafPort {
    QImage* image = nullptr;
    std::unique_ptr<QImage> ownImage;  // off-screen worlds own their pixels
    int ratio = 1;

    // Local coordinates of the image's top-left pixel.
    int originH = 0;
    int originV = 0;
    // Clip rectangle in local coordinates (does not move with SetOrigin).
    Rect clip = {-32767, -32767, 32767, 32767};

    int penH = 0;
    int penV = 0;
    int penWidth = 1;
    int penHeight = 1;

    RGBColor fore = {0, 0, 0};
    RGBColor back = {0xFFFF, 0xFFFF, 0xFFFF};

    SInt16 textFont = systemFont;
    SInt16 textSize = 0;
    Style textFace = normal;

    MacPolygon* openPoly = nullptr;
    Host::DrawRecorder* recorder = nullptr;

    BitMap bits{this};
    PixMap pix{this};
    PixMap* pixPtr = &pix;
};
