/*
 * Draws shapes and text and copies images for one current port, held in gCurrent; most calls do
 * nothing while it is null. Apart from text and CopyBits, a drawing call breaks its shape into
 * rectangles in local coordinates, which ClipToPixels cuts to the clip and the surface and scales
 * to image pixels. Text and CopyBits hand the surface the whole job along with the port's clip.
 * Pen, colours and font live in the port, so they must be set after the port is made current and
 * before drawing. A port and the polygon it records point at each other, and whatever ends the
 * recording must clear both links.
 */
#include "QuickDraw.h"

#include "QDPort.h"
#include "QDPorts.h"
#include "QDRecorder.h"
#include "StPortState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Not owned. DisposeSurfacePort clears it when the current port goes away, so that later calls
// find no port instead of freed memory.
GrafPort* gCurrent = nullptr;
GDevice gMainDevice{0};
// A GDHandle is a pointer to a pointer, so callers receive the address of this variable, which
// stays valid for the whole run.
GDevice* gMainDeviceHandle = &gMainDevice;
// Not owned: whoever installs a recorder must remove it before destroying it.
QuickDraw::DrawRecorder* gGlobalRecorder = nullptr;

using PixelColor = Host::PixelColor;

// Keeps the high byte of each 16-bit component and packs them with red on top: red 0xFFFF, green
// 0x8000, blue 0 becomes 0xFF8000.
PixelColor ToPixel(const RGBColor& c)
{
    return (PixelColor(c.red >> 8) << 16) | (PixelColor(c.green >> 8) << 8) | PixelColor(c.blue >> 8);
}

// Takes int edges and saturates them, so that adding a pen size to a coordinate near the limit
// cannot wrap: 32767 + 1 stays 32767 instead of turning into -32768.
Rect MakeRect(int top, int left, int bottom, int right)
{
    auto clamp16 = [](int x) { return SInt16(std::clamp(x, -32768, 32767)); };
    return Rect{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
}

QuickDraw::DrawRecorder* RecorderOf(GrafPort* port)
{
    return port->recorder ? port->recorder : gGlobalRecorder;
}

// Only LineTo passes from and to; other shapes leave them at zero. Callers report before clipping,
// so a shape that ends up fully clipped is still recorded.
void RecordShape(GrafPort* port, QuickDraw::ShapeKind kind, const Rect& r, const RGBColor& color, Point from = {0, 0},
                 Point to = {0, 0})
{
    QuickDraw::DrawRecorder* rec = RecorderOf(port);
    if (rec == nullptr || !rec->WantsShapes()) {
        return;
    }
    // Point stores v before h, hence the pen's height comes first.
    QuickDraw::DrawShapeRecord record{port, kind, r, from, to, Point{SInt16(port->penHeight), SInt16(port->penWidth)},
                                      color};
    rec->RecordShape(record);
}

// Fills [left, right) x [top, bottom) of the port's local coordinates. Every shape ends
// here, so one QuickDraw pixel is always an exact ratio x ratio block of image pixels.
void FillLocal(GrafPort* port, int left, int top, int right, int bottom, PixelColor rgb)
{
    Host::PixelRect r;
    if (QuickDraw::ClipToPixels(port, left, top, right, bottom, &r)) {
        port->surface->Fill(r, rgb);
    }
}

void InvertLocal(GrafPort* port, int left, int top, int right, int bottom)
{
    Host::PixelRect r;
    if (QuickDraw::ClipToPixels(port, left, top, right, bottom, &r)) {
        port->surface->Invert(r);
    }
}

// The pixel columns of a span whose edges are at a and b: a pixel belongs to it when its
// centre lies in [a, b).
void FillSpan(GrafPort* port, int row, double a, double b, PixelColor rgb)
{
    // With a = 2.5 and b = 4.5 this gives columns 2 and 3: centre 2.5 is included, 4.5 is not. Two
    // spans sharing an edge therefore neither overlap nor leave a gap.
    const int x0 = int(std::ceil(a - 0.5));
    const int x1 = int(std::ceil(b - 0.5));
    if (x0 < x1) {
        FillLocal(port, x0, row, x1, row + 1, rgb);
    }
}

// The horizontal extent at height y (a pixel row's centre) of the rounded rectangle r
// with corner ovals ow x oh; false when y is outside it. An oval is a rounded rectangle
// whose corner ovals are the whole rectangle.
bool RoundRectSpan(const Rect& r, double ow, double oh, double y, double* a, double* b)
{
    if (r.right <= r.left || r.bottom <= r.top || y < r.top || y >= r.bottom) {
        return false;
    }
    // Halves the corner oval into radii. An oval larger than the rectangle shrinks to fit it, and
    // a negative size gives a square corner.
    const double rx = std::clamp(ow, 0.0, double(r.right - r.left)) / 2.0;
    const double ry = std::clamp(oh, 0.0, double(r.bottom - r.top)) / 2.0;
    // How far y lies into a corner's curve, measured from the line where the curve begins; it
    // stays 0 in the straight middle part.
    double dy = 0.0;
    if (y < r.top + ry) {
        dy = r.top + ry - y;
    } else if (y > r.bottom - ry) {
        dy = y - (r.bottom - ry);
    }
    double inset = 0.0;
    if (dy > 0.0 && ry > 0.0) {
        const double t = dy / ry;
        // Ellipse equation solved for the horizontal inset. For a 10 x 10 oval at y = 0.5, t = 4.5
        // / 5 = 0.9 and the inset is about 2.82, so FillSpan paints columns 3 to 6 of that row.
        // The max keeps rounding from passing a negative number to sqrt.
        inset = rx * (1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)));
    }
    *a = r.left + inset;
    *b = r.right - inset;
    return *a < *b;
}

void PaintRoundShape(GrafPort* port, const Rect& r, double ow, double oh, PixelColor rgb)
{
    for (int row = r.top; row < r.bottom; ++row) {
        double a, b;
        if (RoundRectSpan(r, ow, oh, row + 0.5, &a, &b)) {
            FillSpan(port, row, a, b, rgb);
        }
    }
}

// The outline of a rounded shape: the shape minus the same shape inset by the pen.
void FrameRoundShape(GrafPort* port, const Rect& r, double ow, double oh, PixelColor rgb)
{
    const int pw = port->penWidth;
    const int ph = port->penHeight;
    if (pw <= 0 || ph <= 0) {
        return;
    }
    // If the shape is thinner than two pens, this rectangle comes out empty or inverted.
    // RoundRectSpan then answers false for each row and the shape is filled solid.
    const Rect inner = MakeRect(r.top + ph, r.left + pw, r.bottom - ph, r.right - pw);
    // Taking a pen off each side of the oval keeps the inner arcs centred on the outer ones while
    // the oval is larger than two pens; below that the inner corners are square.
    const double iow = std::max(0.0, ow - 2.0 * pw);
    const double ioh = std::max(0.0, oh - 2.0 * ph);
    for (int row = r.top; row < r.bottom; ++row) {
        const double y = row + 0.5;
        double a, b;
        if (!RoundRectSpan(r, ow, oh, y, &a, &b)) {
            continue;
        }
        double c, d;
        if (RoundRectSpan(inner, iow, ioh, y, &c, &d)) {
            // The left and right walls of the ring. For a square-cornered shape from 0 to 10 with
            // a pen 1 wide, c = 1 and d = 9, so columns 0 and 9 are painted. The min and max keep
            // both walls inside the outer span.
            FillSpan(port, row, a, std::min(c, b), rgb);
            FillSpan(port, row, std::max(d, a), b, rgb);
        } else {
            // Rows above or below the inner shape belong wholly to the outline.
            FillSpan(port, row, a, b, rgb);
        }
    }
}

// The pen's rectangle at every point of the path from (h1, v1) to (h2, v2), both ends
// included: the pen hangs below and to the right of the path.
void StrokeLine(GrafPort* port, int h1, int v1, int h2, int v2, PixelColor rgb)
{
    const int pw = port->penWidth;
    const int ph = port->penHeight;
    if (pw <= 0 || ph <= 0) {
        return;
    }
    // A straight or single-point line is one rectangle, whichever way it runs. From (2, 5) to (6,
    // 5) with a 1 x 1 pen it fills columns 2 to 6, five pixels, because the end point counts.
    if (h1 == h2 || v1 == v2) {
        FillLocal(port, std::min(h1, h2), std::min(v1, v2), std::max(h1, h2) + pw, std::max(v1, v2) + ph, rgb);
        return;
    }
    const int dx = std::abs(h2 - h1);
    const int dy = std::abs(v2 - v1);
    const int sx = h1 < h2 ? 1 : -1;
    const int sy = v1 < v2 ? 1 : -1;
    int x = h1;
    int y = v1;
    if (dx >= dy) {
        // Integer Bresenham with the error doubled to avoid fractions. From (0, 0) to (4, 2), err
        // starts at 0 and the pen lands on (0,0), (1,0), (2,1), (3,1) and (4,2). The error is
        // tested before this step's 2 * dy is added, so changing the order would shift the steps.
        int err = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            FillLocal(port, x, y, x + pw, y + ph, rgb);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        // The same walk with the axes swapped: a steep line must advance one row at a time, or
        // rows would be skipped.
        int err = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            FillLocal(port, x, y, x + pw, y + ph, rgb);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

// Takes h before v, while the Point it returns stores v first.
Point GlobalOf(const GrafPort* port, int h, int v)
{
    return Point{SInt16(v - port->originV), SInt16(h - port->originH)};
}

void DrawTextBytes(GrafPort* port, const char* bytes, int count)
{
    if (count <= 0) {
        return;
    }
    const std::string_view text(bytes, size_t(count));
    const auto font = QuickDraw::PortFont(port);
    // Measured even when nothing will be visible, since both the record and the pen's advance need
    // the width.
    const int width = font->Width(text);
    // Reported ahead of clipping and before the pen moves, so the record holds the starting
    // position, and text outside the clip is recorded too.
    if (QuickDraw::DrawRecorder* rec = RecorderOf(port)) {
        QuickDraw::DrawTextRecord record{port,
                                         std::string(text),
                                         Point{SInt16(port->penV), SInt16(port->penH)},
                                         GlobalOf(port, port->penH, port->penV),
                                         port->textFont,
                                         port->textSize,
                                         port->textFace,
                                         port->fore,
                                         SInt16(width)};
        rec->RecordText(record);
    }
    Host::PixelRect clip;
    if (QuickDraw::PortClipPixels(port, &clip)) {
        // The clip is already in image pixels, while the pen position is still in QuickDraw pixels
        // relative to the surface's corner; the ratio goes along so the surface can relate the
        // two.
        port->surface->DrawText(clip, port->ratio, port->penH - port->originH, port->penV - port->originV, *font,
                                ToPixel(port->fore), text);
    }
    // The pen advances even when the text was clipped away, so that the next string starts in the
    // right place.
    port->penH += width;
}

// Runs f at once on the current port. Without a port f is skipped, so output arguments filled
// inside it keep their old values.
template <typename F> void WithPort(F&& f)
{
    if (gCurrent != nullptr) {
        f(gCurrent);
    }
}

}  // namespace

namespace QuickDraw {

Host::FontRequest FontRequestOf(SInt16 font, SInt16 size, Style face)
{
    return Host::FontRequest{font, size, unsigned(face)};
}

std::shared_ptr<const Host::Font> PortFont(const GrafPort* port)
{
    // Lets text be measured with no current port, using the system font at its default size.
    if (port == nullptr) {
        return Host::NewFont(FontRequestOf(systemFont, 0, normal));
    }
    return Host::NewFont(FontRequestOf(port->textFont, port->textSize, port->textFace));
}

// Intersects the rectangle with the port's clip and the surface while still in QuickDraw pixels,
// and scales last, so the result's edges are multiples of the ratio. When nothing remains it
// returns false and leaves out untouched.
bool ClipToPixels(const GrafPort* port, int left, int top, int right, int bottom, Host::PixelRect* out)
{
    if (port == nullptr || port->surface == nullptr) {
        return false;
    }
    const int width = port->surface->Width();
    const int height = port->surface->Height();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const int ratio = port->ratio;
    left = std::max({left, int(port->clip.left), port->originH});
    top = std::max({top, int(port->clip.top), port->originV});
    // The division drops a leftover strip: a surface 201 image pixels wide at ratio 2 offers 100
    // columns, and its last image column is never drawn. With origin 0, a span from 10 to 30
    // becomes image pixels 20 to 60.
    right = std::min({right, int(port->clip.right), port->originH + width / ratio});
    bottom = std::min({bottom, int(port->clip.bottom), port->originV + height / ratio});
    if (left >= right || top >= bottom) {
        return false;
    }
    *out = Host::PixelRect{(left - port->originH) * ratio, (top - port->originV) * ratio,
                           (right - port->originH) * ratio, (bottom - port->originV) * ratio};
    return true;
}

bool PortClipPixels(const GrafPort* port, Host::PixelRect* out)
{
    // The extreme values lose every max and min against the clip and surface edges before any
    // arithmetic happens, so they cannot overflow.
    return ClipToPixels(port, INT_MIN, INT_MIN, INT_MAX, INT_MAX, out);
}

// Scales without clipping, so the result may lie partly outside the surface. The port must not be
// null.
Host::PixelRect PixelsOf(const GrafPort* port, const Rect& local)
{
    const int ratio = port->ratio;
    return Host::PixelRect{(local.left - port->originH) * ratio, (local.top - port->originV) * ratio,
                           (local.right - port->originH) * ratio, (local.bottom - port->originV) * ratio};
}

void SetPortRecorder(GrafPtr port, DrawRecorder* recorder)
{
    if (port != nullptr) {
        port->recorder = recorder;
    }
}

void SetGlobalRecorder(DrawRecorder* recorder)
{
    gGlobalRecorder = recorder;
}

}  // namespace QuickDraw

// The caller owns the port and releases it with DisposeSurfacePort. It does not become current by
// itself.
GrafPtr NewSurfacePort(std::unique_ptr<Host::Surface> surface, int pixelRatio)
{
    auto* port = new GrafPort;
    port->surface = std::move(surface);
    // The ratio is used as a divisor, so it must never fall below 1.
    port->ratio = std::max(1, pixelRatio);
    return port;
}

void DisposeSurfacePort(GrafPtr port)
{
    if (port == nullptr) {
        return;
    }
    if (gCurrent == port) {
        gCurrent = nullptr;
    }
    // The polygon belongs to its caller and outlives the port. Cutting its link keeps a later
    // KillPoly from writing into the deleted port.
    if (port->openPoly != nullptr) {
        port->openPoly->recordingPort = nullptr;
    }
    delete port;
}

// The pointer is borrowed: retargeting or disposing of the port destroys the surface behind it.
Host::Surface* PortSurface(GrafPtr port)
{
    return port ? port->surface.get() : nullptr;
}

int PortPixelRatio(GrafPtr port)
{
    return port ? port->ratio : 1;
}

void RetargetSurfacePort(GrafPtr port, std::unique_ptr<Host::Surface> surface, int pixelRatio)
{
    if (port != nullptr) {
        // The old surface is destroyed here. Origin, clip, pen, colours and font stay as they
        // were.
        port->surface = std::move(surface);
        port->ratio = std::max(1, pixelRatio);
    }
}

// Remembers the port that is current now; that port must outlive this object, because the
// destructor writes to it.
StPortState::StPortState() : mPort(gCurrent)
{
    if (mPort != nullptr) {
        mClip = mPort->clip;
        mPen[0] = mPort->penH;
        mPen[1] = mPort->penV;
        mPen[2] = mPort->penWidth;
        mPen[3] = mPort->penHeight;
        mFore = mPort->fore;
        mBack = mPort->back;
        mTextFont = mPort->textFont;
        mTextSize = mPort->textSize;
        mTextFace = mPort->textFace;
    }
}

// Restores the remembered port even if another has become current since. Which port is current and
// the port's origin are not restored.
StPortState::~StPortState()
{
    if (mPort != nullptr) {
        mPort->clip = mClip;
        mPort->penH = mPen[0];
        mPort->penV = mPen[1];
        mPort->penWidth = mPen[2];
        mPort->penHeight = mPen[3];
        mPort->fore = mFore;
        mPort->back = mBack;
        mPort->textFont = mTextFont;
        mPort->textSize = mTextSize;
        mPort->textFace = mTextFace;
    }
}

// Ports.

void SetPort(GrafPtr port)
{
    gCurrent = port;
}
void GetPort(GrafPtr* outPort)
{
    if (outPort) *outPort = gCurrent;
}
void GetGWorld(CGrafPtr* outPort, GDHandle* outDevice)
{
    if (outPort) *outPort = gCurrent;
    if (outDevice) *outDevice = &gMainDeviceHandle;
}
// The device argument is ignored, as there is only the main device.
void SetGWorld(CGrafPtr port, GDHandle)
{
    gCurrent = port;
}
GDHandle GetGDevice()
{
    return &gMainDeviceHandle;
}

// Coordinates. A port's local coordinates are its image's (in QuickDraw pixels) plus its
// origin; its global coordinates are the image's own, so for a window's port they are the
// window's coordinates (its position on the screen is not part of them).

void SetOrigin(SInt16 h, SInt16 v)
{
    WithPort([&](GrafPort* p) {
        p->originH = h;
        p->originV = v;
    });
}

void ClipRect(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (r) p->clip = *r;
    });
}

void LocalToGlobal(Point* pt)
{
    WithPort([&](GrafPort* p) {
        if (pt) *pt = GlobalOf(p, pt->h, pt->v);
    });
}

void GlobalToLocal(Point* pt)
{
    WithPort([&](GrafPort* p) {
        if (pt) *pt = Point{SInt16(pt->v + p->originV), SInt16(pt->h + p->originH)};
    });
}

// Pen and colours.

void PenNormal()
{
    WithPort([](GrafPort* p) {
        p->penWidth = 1;
        p->penHeight = 1;
    });
}

// Sizes are stored unchecked. With a zero or negative side, lines and frames draw nothing, while
// painting, erasing and text ignore the pen.
void PenSize(SInt16 width, SInt16 height)
{
    WithPort([&](GrafPort* p) {
        p->penWidth = width;
        p->penHeight = height;
    });
}

void GetPen(Point* outPt)
{
    WithPort([&](GrafPort* p) {
        if (outPt) *outPt = Point{SInt16(p->penV), SInt16(p->penH)};
    });
}

void MoveTo(SInt16 h, SInt16 v)
{
    WithPort([&](GrafPort* p) {
        p->penH = h;
        p->penV = v;
        // While a polygon is open, each move starts a new contour. One that never gets a second
        // point adds nothing to the painted area.
        if (p->openPoly) {
            p->openPoly->contours.push_back({Point{v, h}});
        }
    });
}

void Move(SInt16 dh, SInt16 dv)
{
    // Going through MoveTo makes a relative move start a contour as well.
    WithPort([&](GrafPort* p) { MoveTo(SInt16(p->penH + dh), SInt16(p->penV + dv)); });
}

void LineTo(SInt16 h, SInt16 v)
{
    WithPort([&](GrafPort* p) {
        if (p->openPoly) {
            // A line with no MoveTo since OpenPoly starts its contour at the pen's present
            // position.
            if (p->openPoly->contours.empty()) {
                p->openPoly->contours.push_back({Point{SInt16(p->penV), SInt16(p->penH)}});
            }
            p->openPoly->contours.back().push_back(Point{v, h});
        } else {
            const Point from{SInt16(p->penV), SInt16(p->penH)};
            // The box grows by the pen at the right and bottom, where the pen hangs: (0, 0) to
            // (10, 0) with a 1 x 1 pen is reported as 11 wide and 1 high.
            RecordShape(p, QuickDraw::ShapeKind::Line,
                        MakeRect(std::min<int>(from.v, v), std::min<int>(from.h, h),
                                 std::max<int>(from.v, v) + p->penHeight, std::max<int>(from.h, h) + p->penWidth),
                        p->fore, from, Point{v, h});
            StrokeLine(p, p->penH, p->penV, h, v, ToPixel(p->fore));
        }
        // The pen moves whether the line was drawn or only recorded, so that the following Line
        // continues from its end.
        p->penH = h;
        p->penV = v;
    });
}

void Line(SInt16 dh, SInt16 dv)
{
    WithPort([&](GrafPort* p) { LineTo(SInt16(p->penH + dh), SInt16(p->penV + dv)); });
}

void RGBForeColor(const RGBColor* color)
{
    WithPort([&](GrafPort* p) {
        if (color) p->fore = *color;
    });
}

void RGBBackColor(const RGBColor* color)
{
    WithPort([&](GrafPort* p) {
        if (color) p->back = *color;
    });
}

void GetForeColor(RGBColor* outColor)
{
    // Unlike the other getters this fills its output without a port too, with black here and white
    // in GetBackColor.
    if (outColor) *outColor = gCurrent ? gCurrent->fore : RGBColor{0, 0, 0};
}

void GetBackColor(RGBColor* outColor)
{
    if (outColor) *outColor = gCurrent ? gCurrent->back : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

namespace {
RGBColor ClassicColor(SInt32 c)
{
    switch (c) {
    case whiteColor:
        return {0xFFFF, 0xFFFF, 0xFFFF};
    case redColor:
        return {0xFFFF, 0, 0};
    case greenColor:
        return {0, 0xFFFF, 0};
    case blueColor:
        return {0, 0, 0xFFFF};
    case 273:
        return {0, 0xFFFF, 0xFFFF};  // cyan
    case 137:
        return {0xFFFF, 0, 0xFFFF};  // magenta
    case 69:
        return {0xFFFF, 0xFFFF, 0};  // yellow
    // Any number not listed gives black.
    default:
        return {0, 0, 0};
    }
}
}  // namespace

void ForeColor(SInt32 classicColor)
{
    const RGBColor c = ClassicColor(classicColor);
    RGBForeColor(&c);
}

void BackColor(SInt32 classicColor)
{
    const RGBColor c = ClassicColor(classicColor);
    RGBBackColor(&c);
}

// Shapes.

void FrameRect(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r || r->right <= r->left || r->bottom <= r->top) return;
        // Reported before the pen is checked, so a frame with an empty pen is still recorded; an
        // empty rectangle is not.
        RecordShape(p, QuickDraw::ShapeKind::FrameRect, *r, p->fore);
        const int pw = p->penWidth, ph = p->penHeight;
        if (pw <= 0 || ph <= 0) return;
        const PixelColor c = ToPixel(p->fore);
        // When the two sides would meet or overlap the frame is solid: a rectangle 10 wide with a
        // pen 5 wide is simply filled.
        if (r->right - r->left <= 2 * pw || r->bottom - r->top <= 2 * ph) {
            FillLocal(p, r->left, r->top, r->right, r->bottom, c);
            return;
        }
        // Top and bottom strips take the full width and the sides only the rows between them, so
        // no pixel is filled twice.
        FillLocal(p, r->left, r->top, r->right, r->top + ph, c);
        FillLocal(p, r->left, r->bottom - ph, r->right, r->bottom, c);
        FillLocal(p, r->left, r->top + ph, r->left + pw, r->bottom - ph, c);
        FillLocal(p, r->right - pw, r->top + ph, r->right, r->bottom - ph, c);
    });
}

void PaintRect(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        // Unlike FrameRect, an empty rectangle is recorded here too; it just fills nothing.
        RecordShape(p, QuickDraw::ShapeKind::PaintRect, *r, p->fore);
        FillLocal(p, r->left, r->top, r->right, r->bottom, ToPixel(p->fore));
    });
}

void EraseRect(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        RecordShape(p, QuickDraw::ShapeKind::EraseRect, *r, p->back);
        FillLocal(p, r->left, r->top, r->right, r->bottom, ToPixel(p->back));
    });
}

void InvertRect(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        // Inverting uses no colour; the record carries the foreground colour only to fill the
        // field.
        RecordShape(p, QuickDraw::ShapeKind::InvertRect, *r, p->fore);
        InvertLocal(p, r->left, r->top, r->right, r->bottom);
    });
}

void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        RecordShape(p, QuickDraw::ShapeKind::FrameRoundRect, *r, p->fore);
        FrameRoundShape(p, *r, ovalWidth, ovalHeight, ToPixel(p->fore));
    });
}

void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        RecordShape(p, QuickDraw::ShapeKind::PaintRoundRect, *r, p->fore);
        PaintRoundShape(p, *r, ovalWidth, ovalHeight, ToPixel(p->fore));
    });
}

void FrameOval(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        RecordShape(p, QuickDraw::ShapeKind::FrameOval, *r, p->fore);
        FrameRoundShape(p, *r, r->right - r->left, r->bottom - r->top, ToPixel(p->fore));
    });
}

void PaintOval(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        RecordShape(p, QuickDraw::ShapeKind::PaintOval, *r, p->fore);
        PaintRoundShape(p, *r, r->right - r->left, r->bottom - r->top, ToPixel(p->fore));
    });
}

void EraseOval(const Rect* r)
{
    WithPort([&](GrafPort* p) {
        if (!r) return;
        RecordShape(p, QuickDraw::ShapeKind::EraseOval, *r, p->back);
        PaintRoundShape(p, *r, r->right - r->left, r->bottom - r->top, ToPixel(p->back));
    });
}

// Polygons.

PolyHandle OpenPoly()
{
    if (gCurrent == nullptr) {
        return nullptr;
    }
    auto* poly = new MacPolygon{nullptr, {}, Rect{0, 0, 0, 0}, gCurrent};
    // A PolyHandle points at a pointer to the polygon, and that pointer is kept inside the polygon
    // itself. The handle therefore stays valid until KillPoly, which the caller must call.
    poly->self = poly;
    // A polygon opened before and never closed stays its caller's; it is no longer recorded.
    if (gCurrent->openPoly != nullptr) {
        gCurrent->openPoly->recordingPort = nullptr;
    }
    gCurrent->openPoly = poly;
    return &poly->self;
}

// Closes the polygon of the current port, so the port must be the one that was current at
// OpenPoly. PaintPoly depends on the box computed here: before closing, the box is empty and
// painting shows nothing.
void ClosePoly()
{
    WithPort([](GrafPort* p) {
        MacPolygon* poly = p->openPoly;
        if (!poly) return;
        p->openPoly = nullptr;
        poly->recordingPort = nullptr;
        // Start values that any point replaces. If there are no points, top stays above bottom and
        // the box is set to zeros.
        int top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
        for (const auto& contour : poly->contours) {
            for (const Point& pt : contour) {
                top = std::min<int>(top, pt.v);
                left = std::min<int>(left, pt.h);
                bottom = std::max<int>(bottom, pt.v);
                right = std::max<int>(right, pt.h);
            }
        }
        poly->polyBBox = top <= bottom ? MakeRect(top, left, bottom, right) : Rect{0, 0, 0, 0};
    });
}

void PaintPoly(PolyHandle handle)
{
    WithPort([&](GrafPort* p) {
        if (!handle || !*handle) return;
        const MacPolygon& poly = **handle;
        RecordShape(p, QuickDraw::ShapeKind::PaintPoly, poly.polyBBox, p->fore);
        const PixelColor c = ToPixel(p->fore);
        std::vector<double> crossings;
        // Even-odd scan conversion at each pixel row's centre; every contour is closed.
        for (int row = poly.polyBBox.top; row < poly.polyBBox.bottom; ++row) {
            const double y = row + 0.5;
            crossings.clear();
            for (const auto& contour : poly.contours) {
                const size_t n = contour.size();
                for (size_t i = 0; n >= 2 && i < n; ++i) {
                    const Point& a = contour[i];
                    // The remainder joins the last point back to the first, closing the contour.
                    const Point& b = contour[(i + 1) % n];
                    // A horizontal edge cannot cross a row's centre line, and skipping it avoids a
                    // division by zero below.
                    if (a.v == b.v) continue;
                    const double lo = std::min(a.v, b.v), hi = std::max(a.v, b.v);
                    // Vertices are whole numbers and y ends in .5, so no row's centre falls on a
                    // vertex and each closed contour yields an even number of crossings.
                    if (y < lo || y >= hi) continue;
                    // Linear interpolation along the edge: from h 0, v 0 to h 10, v 5 at y = 2.5
                    // the crossing is 0 + 2.5 * 10 / 5 = 5.
                    crossings.push_back(a.h + (y - a.v) * double(b.h - a.h) / double(b.v - a.v));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Between an odd crossing and the next even one the row is inside, so where two
            // contours overlap a hole appears. Writing i + 1 < size also copes with an empty list,
            // where size - 1 would wrap.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                FillSpan(p, row, crossings[i], crossings[i + 1], c);
            }
        }
    });
}

void FramePoly(PolyHandle handle)
{
    WithPort([&](GrafPort* p) {
        if (!handle || !*handle) return;
        const MacPolygon& poly = **handle;
        RecordShape(p, QuickDraw::ShapeKind::FramePoly, poly.polyBBox, p->fore);
        const PixelColor c = ToPixel(p->fore);
        for (const auto& contour : poly.contours) {
            // Strokes only the recorded segments, with the pen size in force now. The closing edge
            // that PaintPoly assumes is not drawn unless a LineTo recorded it.
            for (size_t i = 1; i < contour.size(); ++i) {
                StrokeLine(p, contour[i - 1].h, contour[i - 1].v, contour[i].h, contour[i].v, c);
            }
            if (!contour.empty()) {
                // Leaves the pen at the contour's last point, as drawing the lines directly would
                // have done.
                p->penH = contour.back().h;
                p->penV = contour.back().v;
            }
        }
    });
}

void KillPoly(PolyHandle handle)
{
    if (!handle || !*handle) return;
    MacPolygon* poly = *handle;
    // The port that still records into it, current or not, stops.
    if (poly->recordingPort != nullptr) {
        poly->recordingPort->openPoly = nullptr;
    }
    // The handle lives inside the polygon, so it becomes invalid here as well.
    delete poly;
}

// Text.

void TextFont(SInt16 fontNumber)
{
    WithPort([&](GrafPort* p) { p->textFont = fontNumber; });
}

void TextSize(SInt16 size)
{
    WithPort([&](GrafPort* p) { p->textSize = size; });
}

void TextFace(Style face)
{
    WithPort([&](GrafPort* p) { p->textFace = face; });
}

void DrawString(ConstStr255Param s)
{
    // A Pascal string: byte 0 holds the length and the text starts at byte 1, so a first byte of 3
    // draws bytes 1 to 3.
    if (s) DrawText(s, 1, s[0]);
}

void DrawText(const void* text, SInt16 firstByte, SInt16 byteCount)
{
    WithPort([&](GrafPort* p) {
        if (!text || byteCount <= 0 || firstByte < 0) return;
        DrawTextBytes(p, static_cast<const char*>(text) + firstByte, byteCount);
    });
}

void DrawChar(char c)
{
    DrawText(&c, 0, 1);
}

namespace {
// Measures with the same font lookup as DrawTextBytes, so the result matches how far the pen
// advances as long as the width fits in 16 bits.
SInt16 WidthOf(const char* bytes, int count)
{
    if (count <= 0) return 0;
    return SInt16(QuickDraw::PortFont(gCurrent)->Width(std::string_view(bytes, size_t(count))));
}
}  // namespace

SInt16 StringWidth(ConstStr255Param s)
{
    return s ? WidthOf(reinterpret_cast<const char*>(s) + 1, s[0]) : 0;
}

SInt16 TextWidth(const void* text, SInt16 firstByte, SInt16 byteCount)
{
    if (!text || firstByte < 0) return 0;
    return WidthOf(static_cast<const char*>(text) + firstByte, byteCount);
}

void GetFontInfo(FontInfo* outInfo)
{
    if (!outInfo) return;
    const Host::FontMetrics m = QuickDraw::PortFont(gCurrent)->Metrics();
    outInfo->ascent = SInt16(m.ascent);
    outInfo->descent = SInt16(m.descent);
    outInfo->widMax = SInt16(m.widMax);
    outInfo->leading = SInt16(m.leading);
}

// Off-screen worlds and copying.

QDErr NewGWorld(GWorldPtr* outWorld, SInt16 pixelDepth, const Rect* boundsRect, CTabHandle, GDHandle, GWorldFlags)
{
    if (outWorld == nullptr) return paramErr;
    *outWorld = nullptr;
    if (boundsRect == nullptr || boundsRect->right <= boundsRect->left || boundsRect->bottom <= boundsRect->top) {
        return paramErr;
    }
    // Accepted depths all take the same path below; the number does not change the surface that is
    // made.
    if (pixelDepth != 0 && pixelDepth != 32 && pixelDepth != 24) {
        return paramErr;  // only the device's depth and full colour are offered
    }
    // Depth 0 is the current device's: the world takes the current port's pixel ratio
    // and format, so that CopyBits between them moves pixels one to one.
    const int ratio = gCurrent ? gCurrent->ratio : 1;
    // Bounds of 100 x 50 at ratio 2 need a surface of 200 x 100 image pixels.
    const int w = (boundsRect->right - boundsRect->left) * ratio;
    const int h = (boundsRect->bottom - boundsRect->top) * ratio;
    std::unique_ptr<Host::Surface> surface =
        gCurrent && gCurrent->surface ? gCurrent->surface->NewLike(w, h) : Host::NewSurface(w, h);
    if (surface == nullptr) {
        return memFullErr;
    }
    // A failed allocation is returned as an error code instead of thrown, and the surface is then
    // freed by its unique_ptr.
    auto* world = new (std::nothrow) GrafPort;
    if (world == nullptr) {
        return memFullErr;
    }
    world->surface = std::move(surface);
    world->ratio = ratio;
    // Makes the bounds' top-left corner the image's first pixel, so drawing in the world uses the
    // coordinates of boundsRect. The world must still be made current with SetGWorld.
    world->originH = boundsRect->left;
    world->originV = boundsRect->top;
    *outWorld = world;
    return noErr;
}

void DisposeGWorld(GWorldPtr world)
{
    DisposeSurfacePort(world);
}

PixMapHandle GetGWorldPixMap(GWorldPtr world)
{
    // Points into the world itself, so it is valid only until the world is disposed of.
    return world ? &world->pixPtr : nullptr;
}

Boolean LockPixels(PixMapHandle pm)
{
    // There is nothing to lock; the answer only tells whether a pixel map was given.
    return pm != nullptr;
}
void UnlockPixels(PixMapHandle) {}

const BitMap* GetPortBitMapForCopyBits(CGrafPtr port)
{
    // Points into the port. CopyBits finds its way back to the port, and so to its surface,
    // through this structure.
    return port ? &port->bits : nullptr;
}

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle)
{
    if (!srcBits || !dstBits || !srcRect || !dstRect) return;
    GrafPort* src = srcBits->port;
    GrafPort* dst = dstBits->port;
    if (!src || !dst || !src->surface || !dst->surface || src->surface->Width() <= 0 || dst->surface->Width() <= 0) {
        return;
    }
    if (srcRect->right <= srcRect->left || srcRect->bottom <= srcRect->top || dstRect->right <= dstRect->left ||
        dstRect->bottom <= dstRect->top) {
        return;
    }
    RecordShape(dst, QuickDraw::ShapeKind::CopyBits, *dstRect, dst->fore);
    // The destination port's clip applies, as it does to every drawing there.
    Host::PixelRect clip;
    if (!QuickDraw::PortClipPixels(dst, &clip)) return;
    // Each rectangle is scaled by its own port's ratio, so a 10 x 10 area is 20 x 20 image pixels
    // at ratio 2 and 10 x 10 at ratio 1. Both go in unclipped, because trimming just one would
    // change the scale between them; the clip is passed separately.
    dst->surface->Copy(*src->surface, QuickDraw::PixelsOf(src, *srcRect), QuickDraw::PixelsOf(dst, *dstRect), clip,
                       mode == srcCopy);
}

// The bounds are in local coordinates, so they begin at the port's origin. The size is divided by
// the ratio just as in ClipToPixels, and matches the area that can be drawn. A port without a
// surface gives an empty rectangle.
Rect* GetPortBounds(CGrafPtr port, Rect* outRect)
{
    if (!outRect) return outRect;
    if (!port || !port->surface) {
        *outRect = Rect{0, 0, 0, 0};
        return outRect;
    }
    *outRect = MakeRect(port->originV, port->originH, port->originV + port->surface->Height() / port->ratio,
                        port->originH + port->surface->Width() / port->ratio);
    return outRect;
}
