// The port record behind a GrafPtr: everything QuickDraw keeps per drawing surface.
// Internal to the layer; the program sees GrafPtr as an opaque pointer.
#pragma once

#include "HostSurface.h"
#include "QuickDraw.h"

#include <memory>
#include <vector>

namespace QuickDraw {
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

// A polygon belongs to its caller's handle; a port only records into the one it has open.
struct MacPolygon {
    MacPolygon* self;  // the handle points here
    // Each MoveTo while the polygon is open starts a contour; filling closes every contour.
    std::vector<std::vector<Point>> contours;
    Rect polyBBox;
    GrafPort* recordingPort;  // the port that has it open, if any
};

struct GrafPort {
    std::unique_ptr<Host::Surface> surface;  // the pixels; null for a port without any
    int ratio = 1;                           // image pixels per QuickDraw pixel, each way

    // Local coordinates of the surface's top-left pixel.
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

    MacPolygon* openPoly = nullptr;  // recorded into, never owned
    QuickDraw::DrawRecorder* recorder = nullptr;

    BitMap bits{this};
    PixMap pix{this};
    PixMap* pixPtr = &pix;
};

namespace QuickDraw {

// The host's request for a font of the program's numbering.
Host::FontRequest FontRequestOf(SInt16 font, SInt16 size, Style face);
// The port's font (the default font when there is no port), ready to measure and draw.
std::shared_ptr<const Host::Font> PortFont(const GrafPort* port);

// The part of [left, right) x [top, bottom), in the port's local coordinates, that lies
// inside its clip and its pixels, in image pixels; false when nothing is left.
bool ClipToPixels(const GrafPort* port, int left, int top, int right, int bottom, Host::PixelRect* out);
// The port's whole clip in image pixels; false when nothing of it is on the pixels.
bool PortClipPixels(const GrafPort* port, Host::PixelRect* out);
// A rectangle of the port's local coordinates in image pixels, unclipped.
Host::PixelRect PixelsOf(const GrafPort* port, const Rect& local);

}  // namespace QuickDraw
