// The QuickDraw subset the program draws with, over the current port.
//
// A port is a drawing surface with its own pen, colours, text settings, origin and clip.
// A window's port draws into the window's backing image; an off-screen world's port into
// an image of its own. Drawing happens at once, from any cooperative thread. Geometry is
// drawn without anti-aliasing so one-pixel lines land on exact pixels.
#pragma once

#include "MacTypes.h"

struct GrafPort;
typedef GrafPort* GrafPtr;
typedef GrafPort* CGrafPtr;
typedef GrafPort* GWorldPtr;
struct GDevice;
typedef GDevice** GDHandle;
struct PixMap;
typedef PixMap** PixMapHandle;
struct BitMap;
struct ColorTable;
typedef ColorTable** CTabHandle;
struct MacRegion;
typedef MacRegion** RgnHandle;
typedef UInt32 GWorldFlags;
typedef SInt16 QDErr;

struct MacPolygon;
typedef MacPolygon** PolyHandle;

typedef UInt8 Style;
enum : Style { normal = 0, bold = 1, italic = 2, underline = 4, outline = 8, shadow = 16, condense = 32, extend = 64 };

struct FontInfo {
    SInt16 ascent;
    SInt16 descent;
    SInt16 widMax;
    SInt16 leading;
};

enum : SInt16 { srcCopy = 0, srcOr = 1, srcXor = 2, srcBic = 3, patCopy = 8 };
enum : SInt16 { systemFont = 0, applFont = 1 };

// Ports.
void SetPort(GrafPtr port);
void GetPort(GrafPtr* outPort);
void GetGWorld(CGrafPtr* outPort, GDHandle* outDevice);
void SetGWorld(CGrafPtr port, GDHandle device);
GDHandle GetGDevice();

// Coordinates of the current port. Local coordinates are the port's pixels plus its
// origin (SetOrigin(h, v) makes (h, v) the local name of the top-left pixel); the clip
// rectangle is kept in local coordinates. Global coordinates are the port's own pixels
// without the origin: for a window's port, the window's coordinates (where the window
// sits on the screen is not part of them); for an off-screen world, its pixels.
void SetOrigin(SInt16 h, SInt16 v);
void ClipRect(const Rect* r);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);

// Pen and colours.
void PenNormal();
void PenSize(SInt16 width, SInt16 height);
void GetPen(Point* outPt);
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* outColor);
void GetBackColor(RGBColor* outColor);
void ForeColor(SInt32 classicColor);
void BackColor(SInt32 classicColor);
enum : SInt32 { blackColor = 33, whiteColor = 30, redColor = 205, greenColor = 341, blueColor = 409 };

// Shapes.
void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);

// Polygons of any number of vertices: OpenPoly, then MoveTo/LineTo, then ClosePoly.
PolyHandle OpenPoly();
void ClosePoly();
void PaintPoly(PolyHandle poly);
void FramePoly(PolyHandle poly);
void KillPoly(PolyHandle poly);

// Text.
void TextFont(SInt16 fontNumber);
void TextSize(SInt16 size);
void TextFace(Style face);
void DrawString(ConstStr255Param s);
void DrawText(const void* text, SInt16 firstByte, SInt16 byteCount);
void DrawChar(char c);
SInt16 StringWidth(ConstStr255Param s);
SInt16 TextWidth(const void* text, SInt16 firstByte, SInt16 byteCount);
void GetFontInfo(FontInfo* outInfo);

// Off-screen worlds and copying. Depth 0 means the current port's device: the world gets
// the current port's pixel ratio and pixel format, so CopyBits between them is one to
// one. A world's local coordinates start as its bounds. CopyBits copies srcRect of the
// source (in its local coordinates) onto dstRect of the destination (in its own), clipped
// to the destination port's clip rectangle.
enum : GWorldFlags { pixPurge = 1, noNewDevice = 2, useTempMem = 4, keepLocal = 8, pixelsLocked = 0x80 };
QDErr NewGWorld(GWorldPtr* outWorld, SInt16 pixelDepth, const Rect* boundsRect, CTabHandle cTable, GDHandle device,
                GWorldFlags flags);
void DisposeGWorld(GWorldPtr world);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
Boolean LockPixels(PixMapHandle pm);
void UnlockPixels(PixMapHandle pm);
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn);
Rect* GetPortBounds(CGrafPtr port, Rect* outRect);
