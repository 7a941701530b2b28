// A port over an image, current while the object lives, for pixel tests of the panes.
#pragma once

#include <QImage>

#include "HostApp.h"
#include "ImagePort.h"
#include "MacTypes.h"
#include "QuickDraw.h"

class TestPort {
public:
    TestPort(int width, int height, QRgb fill = 0xFF808080u) : image(width, height, QImage::Format_RGB32)
    {
        Host::EnsureApplication();
        image.fill(fill);
        port = NewImagePort(&image, 1);
        GetPort(&previous);
        SetPort(port);
    }
    ~TestPort()
    {
        SetPort(previous);
        DisposeSurfacePort(port);
    }
    TestPort(const TestPort&) = delete;
    TestPort& operator=(const TestPort&) = delete;

    QRgb At(int h, int v) const { return image.pixel(h, v) | 0xFF000000u; }

    QImage image;
    GrafPtr port = nullptr;
    GrafPtr previous = nullptr;
};

// The colour a 16-bit-a-channel colour is drawn in.
inline QRgb Drawn(RGBColor c)
{
    return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
}
