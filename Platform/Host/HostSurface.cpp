/*
 * Rasterises rectangles, text and pictures into Qt images, and turns font numbers into DejaVu
 * faces. One surface class serves both images it owns and images lent by a caller. A font object
 * keeps its QFont beside the metrics made from it, so measuring and drawing use the same face.
 * Painters live for a single call, so no clip, scale or mode carries over to the next one.
 */
#include "HostSurface.h"

#include "HostApp.h"
#include "HostImageSurface.h"
#include "QDFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace Host {

// Condense wins when both width bits are set. Face 0x21, for example, gives bold and
// semi-condensed.
QFont QDFont(const FontRequest& request)
{
    QString family = QStringLiteral("DejaVu Sans");
    switch (request.number) {
    case 4:  // the classic monospaced faces
    case 22:
        family = QStringLiteral("DejaVu Sans Mono");
        break;
    case 2:  // the classic serif faces
    case 20:
        family = QStringLiteral("DejaVu Serif");
        break;
    default:  // system, application, 2001 and everything else
        break;
    }
    const unsigned face = request.face;
    QFont font(family);
    font.setPixelSize(QDPixelSize(request.size));
    font.setBold((face & kFaceBold) != 0);
    font.setItalic((face & kFaceItalic) != 0);
    font.setUnderline((face & kFaceUnderline) != 0);
    if (face & kFaceCondense) {
        // The DejaVu families ship a real condensed face at this stretch; a narrower one
        // would be a synthetic squeeze of the regular face.
        font.setStretch(QFont::SemiCondensed);
    } else if (face & kFaceExtend) {
        font.setStretch(QFont::Expanded);
    }
    // Without kerning, no adjustment between a pair of letters changes the width of a text.
    font.setKerning(false);
    return font;
}

// Qt accepts only pixel sizes above zero, so negative sizes become 12 just as 0 does.
int QDPixelSize(std::int16_t size)
{
    return size > 0 ? size : 12;
}

namespace {

QString TextOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// QRect takes a width and height, not the far corner: left 2, top 3, right 10, bottom 7 becomes 8
// wide and 4 high.
QRect ToQRect(const PixelRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

class QtFont final : public Font {
public:
    explicit QtFont(const FontRequest& request) : mFont(QDFont(request)), mMetrics(mFont) {}

    int Width(std::string_view utf8) const override
    {
        if (utf8.empty()) {
            return 0;
        }
        // Only the total is rounded, so errors do not add up per character: three advances of 6.4
        // measure 19, not 18.
        return int(std::lround(mMetrics.horizontalAdvance(TextOf(utf8))));
    }

    FontMetrics Metrics() const override
    {
        // Ascent, descent and widest advance round up so that a fraction of a pixel is not cut
        // off, while leading goes to the nearest: an ascent of 11.1 becomes 12, a leading of 0.4
        // becomes 0.
        return FontMetrics{int(std::ceil(mMetrics.ascent())), int(std::ceil(mMetrics.descent())),
                           int(std::ceil(mMetrics.maxWidth())), int(std::lround(mMetrics.leading()))};
    }

    const QFont& Get() const { return mFont; }

private:
    // Must stay declared before the metrics, which are built from it: members are initialised in
    // declaration order.
    QFont mFont;
    QFontMetricsF mMetrics;
};

// The formats whose pixels can be written directly as QRgb values; other formats go through a
// painter.
bool Is32Bit(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The methods work through mImage; mOwned only ties the image's lifetime to the surface. With a
// missing or null image the size is 0 x 0 and drawing leaves everything untouched.
class ImageSurface final : public Surface {
public:
    // Draws into image; owns it when owned is set.
    ImageSurface(QImage* image, std::unique_ptr<QImage> owned) : mImage(image), mOwned(std::move(owned)) {}

    QImage* Image() const { return mImage; }

    int Width() const override { return HasPixels() ? mImage->width() : 0; }
    int Height() const override { return HasPixels() ? mImage->height() : 0; }

    void Fill(const PixelRect& r, PixelColor rgb) override
    {
        if (!HasPixels() || r.IsEmpty()) {
            return;
        }
        if (Is32Bit(*mImage)) {
            // The alpha byte is forced to opaque, where premultiplied and plain colours are equal,
            // so one value suits all three formats: 0x336699 is stored as 0xFF336699.
            const QRgb value = 0xFF000000u | rgb;
            // These direct writes are not clipped, so the rectangle must lie inside the image.
            for (int y = r.top; y < r.bottom; ++y) {
                auto* line = reinterpret_cast<QRgb*>(mImage->scanLine(y));
                std::fill(line + r.left, line + r.right, value);
            }
        } else {
            QPainter painter(mImage);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(ToQRect(r), QColor(QRgb(rgb)));
        }
    }

    void Invert(const PixelRect& r) override
    {
        if (!HasPixels() || r.IsEmpty()) {
            return;
        }
        if (Is32Bit(*mImage)) {
            for (int y = r.top; y < r.bottom; ++y) {
                auto* line = reinterpret_cast<QRgb*>(mImage->scanLine(y));
                for (int x = r.left; x < r.right; ++x) {
                    // Flips the colour bits and sets alpha to opaque: 0xFF336699 becomes
                    // 0xFFCC9966, and a second inversion brings it back. As in Fill, the rectangle
                    // must lie inside the image.
                    line[x] = 0xFF000000u | (~line[x] & 0x00FFFFFFu);
                }
            }
        } else {
            QPainter painter(mImage);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(ToQRect(r), Qt::white);
        }
    }

    void DrawText(const PixelRect& clip, int scale, int x, int y, const Font& font, PixelColor color,
                  std::string_view utf8) override
    {
        if (!HasPixels() || clip.IsEmpty()) {
            return;
        }
        QPainter painter(mImage);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Set before the scale, so the clip stays in image pixels while the text position and font
        // size are multiplied. At scale 2, a baseline starting at (10, 20) lands on pixel (20, 40)
        // and a 12 pixel font draws at 24.
        painter.setClipRect(ToQRect(clip));
        painter.scale(scale, scale);
        // The cast is unchecked: the font must be one that NewFont made.
        painter.setFont(static_cast<const QtFont&>(font).Get());
        painter.setPen(QColor(QRgb(color)));
        painter.drawText(QPointF(x, y), TextOf(utf8));
    }

    void Copy(const Surface& source, const PixelRect& from, const PixelRect& to, const PixelRect& clip,
              bool replace) override
    {
        const auto* src = dynamic_cast<const ImageSurface*>(&source);
        if (src == nullptr || !src->HasPixels() || !HasPixels() || clip.IsEmpty()) {
            return;
        }
        const QRect fromRect = ToQRect(from);
        // When both surfaces draw into the same image, the piece is copied out before painting, so
        // that overlapping rectangles do not read pixels already overwritten. Otherwise this stays
        // null and the source is drawn directly.
        const QImage copied = src->mImage == mImage ? mImage->copy(fromRect) : QImage();
        QPainter painter(mImage);
        painter.setClipRect(ToQRect(clip));
        painter.setCompositionMode(replace ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
        if (copied.isNull()) {
            painter.drawImage(ToQRect(to), *src->mImage, fromRect);
        } else {
            painter.drawImage(ToQRect(to), copied);
        }
    }

    bool DrawPicture(std::string_view png, const PixelRect& target, const PixelRect& clip, bool dimmed) override
    {
        EnsureApplication();
        QImage picture;
        // Decoded before the surface and clip are looked at, so the result speaks of the bytes
        // alone: a readable picture with an empty clip draws nothing and still returns true.
        if (!picture.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG")) {
            return false;
        }
        if (!HasPixels() || clip.IsEmpty()) {
            return true;
        }
        QPainter painter(mImage);
        painter.setClipRect(ToQRect(clip));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (dimmed) {
            painter.setOpacity(0.4);
        }
        painter.drawImage(ToQRect(target), picture);
        return true;
    }

    std::unique_ptr<Surface> NewLike(int width, int height) const override
    {
        const QImage::Format format = HasPixels() ? mImage->format() : QImage::Format_RGB32;
        return MakeOwned(width, height, format);
    }

    static std::unique_ptr<Surface> MakeOwned(int width, int height, QImage::Format format)
    {
        auto image = std::make_unique<QImage>(width, height, format);
        // The image is null for a zero or negative size, or when its memory cannot be allocated.
        if (image->isNull()) {
            return nullptr;
        }
        // A new QImage's pixels are uninitialised until filled.
        image->fill(Qt::white);
        // Fetched before the move, which leaves image empty.
        QImage* pixels = image.get();
        return std::make_unique<ImageSurface>(pixels, std::move(image));
    }

private:
    bool HasPixels() const { return mImage != nullptr && !mImage->isNull(); }

    QImage* mImage;
    std::unique_ptr<QImage> mOwned;
};

}  // namespace

std::shared_ptr<const Font> NewFont(const FontRequest& request)
{
    EnsureApplication();
    return std::make_shared<QtFont>(request);
}

std::unique_ptr<Surface> NewSurface(int width, int height)
{
    return ImageSurface::MakeOwned(width, height, QImage::Format_RGB32);
}

// Decodes the whole picture with the same call as DrawPicture, so both agree on which bytes count
// as one.
bool IsPicture(std::string_view png)
{
    EnsureApplication();
    QImage picture;
    return picture.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
}

std::unique_ptr<Surface> NewImageSurface(QImage* image)
{
    return std::make_unique<ImageSurface>(image, nullptr);
}

QImage* SurfaceImage(Surface* surface)
{
    // Yields null for a null surface as well as for one of another class.
    auto* image = dynamic_cast<ImageSurface*>(surface);
    return image ? image->Image() : nullptr;
}

}  // namespace Host
