// The host's drawing seam, in plain C++: pixel surfaces that QuickDraw rasterises into,
// and the text faces it measures and draws with. QuickDraw keeps every port's state
// itself and hands the host only image pixels, colours and faces; the host decides how
// pixels are stored and how fonts become glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace Host {

// [left, right) x [top, bottom) in image pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// 0xRRGGBB.
using PixelColor = std::uint32_t;

// The face bits a font request may carry (the values of QuickDraw's Style bits).
enum FaceBits : unsigned {
    kFaceBold = 0x01,
    kFaceItalic = 0x02,
    kFaceUnderline = 0x04,
    kFaceCondense = 0x20,
    kFaceExtend = 0x40,
};

// A font as the program numbers it: its font number, its size in pixels (0 = the default
// size of 12) and its face bits.
struct FontRequest {
    std::int16_t number = 0;
    std::int16_t size = 0;
    unsigned face = 0;
};

// A face's metrics in whole pixels, rounded as the program's layouts expect.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int widMax = 0;
    int leading = 0;
};

// A font made ready for measuring and drawing.
class Font {
public:
    virtual ~Font() = default;
    // How far the pen advances over the UTF-8 text, rounded to whole pixels.
    virtual int Width(std::string_view utf8) const = 0;
    virtual FontMetrics Metrics() const = 0;
};

// The face of a request (the font numbers map to faces inside the host).
std::shared_ptr<const Font> NewFont(const FontRequest& request);

// Pixels to draw into. Every rectangle is in the surface's own image pixels.
class Surface {
public:
    virtual ~Surface() = default;

    // The size in image pixels (0 x 0 when there are no pixels).
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Fill(const PixelRect& rect, PixelColor color) = 0;
    // Inverts the colour of every pixel of the rectangle.
    virtual void Invert(const PixelRect& rect) = 0;
    // Draws the text with its baseline's start at (x, y) in units of scale x scale image
    // pixels, anti-aliased, clipped to clip.
    virtual void DrawText(const PixelRect& clip, int scale, int x, int y, const Font& font, PixelColor color,
                          std::string_view utf8) = 0;
    // Copies the source's rectangle from onto this surface's rectangle to (scaled when
    // they differ), clipped to clip. With replace the source's pixels replace these;
    // otherwise they are composed over them. The source may be this surface.
    virtual void Copy(const Surface& source, const PixelRect& from, const PixelRect& to, const PixelRect& clip,
                      bool replace) = 0;
    // Draws a PNG picture scaled to target, clipped to clip (which may be empty); a dimmed
    // picture at 40 % strength. False when the bytes are not a picture the host reads.
    virtual bool DrawPicture(std::string_view png, const PixelRect& target, const PixelRect& clip, bool dimmed) = 0;
    // A new white surface of the given size in this surface's pixel format; null when it
    // cannot be made.
    virtual std::unique_ptr<Surface> NewLike(int width, int height) const = 0;
};

// A new white surface in the screen's full-colour format; null when it cannot be made.
std::unique_ptr<Surface> NewSurface(int width, int height);
// Whether the bytes are a picture the host can draw.
bool IsPicture(std::string_view png);

}  // namespace Host
