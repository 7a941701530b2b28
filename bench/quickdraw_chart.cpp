// Measures one chart-sized composition: an off-screen world of 600 x 300, a grid, two
// series of 600 points with dots, 25 labels, and the copy back into a window image.
// Usage: quickdraw_chart [pixel-ratio] [rounds]
#include "HostApp.h"
#include "HostImageSurface.h"
#include "QDPorts.h"
#include "QuickDraw.h"

#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment. This must come before the
    // application is created, since Qt reads the variable then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int ratio = argc > 1 ? std::atoi(argv[1]) : 1;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    Host::EnsureApplication();
    QImage window(800 * ratio, 500 * ratio, QImage::Format_RGB32);
    window.fill(Qt::white);
    GrafPtr port = NewSurfacePort(Host::NewImageSurface(&window), ratio);
    SetPort(port);
    // A Rect is top, left, bottom, right: 300 high and 600 wide. The off-screen world takes the
    // same rectangle, so drawing uses window coordinates in both.
    const Rect frame{100, 100, 400, 700};

    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        CGrafPtr saved;
        GDHandle device;
        // The window's port is kept here and set again before CopyBits, which then draws into the
        // window.
        GetGWorld(&saved, &device);
        GWorldPtr world = nullptr;
        if (NewGWorld(&world, 0, &frame, nullptr, nullptr, 0x45) != noErr) return 1;
        SetGWorld(world, nullptr);
        const RGBColor back{0x2000, 0x2000, 0x4000}, black{0, 0, 0}, red{0xFFFF, 0, 0};
        RGBForeColor(&back);
        PaintRect(&frame);
        RGBForeColor(&black);
        for (int i = 0; i < 11; ++i) {
            MoveTo(140, SInt16(380 - i * 25));
            LineTo(690, SInt16(380 - i * 25));
        }
        TextFont(2001);
        TextSize(10);
        for (int i = 0; i < 25; ++i) {
            MoveTo(SInt16(110 + i * 20), 395);
            // The leading byte is the Pascal length: labels run from "10.5" to "34.5", four
            // characters each. A wider number would need another length.
            const std::string label = "\x04" + std::to_string(10 + i) + ".5";
            DrawString(reinterpret_cast<const unsigned char*>(label.c_str()));
        }
        for (int s = 0; s < 2; ++s) {
            RGBForeColor(&red);
            PenSize(2, 2);
            for (int i = 0; i < 600; ++i) {
                // h runs from 140 to 689 and v from 151 to 300, so both series stay inside the
                // frame; s only shifts the pattern.
                const SInt16 h = SInt16(140 + i * 550 / 600), v = SInt16(300 - ((i * 37 + s * 50) % 150));
                if (i == 0)
                    MoveTo(h, v);
                else
                    LineTo(h, v);
                const Rect dot{SInt16(v - 1), SInt16(h - 1), SInt16(v + 1), SInt16(h + 1)};
                PaintOval(&dot);
            }
            PenNormal();
        }
        SetGWorld(saved, device);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(saved), &frame, &frame, srcCopy, nullptr);
        DisposeGWorld(world);
    }
    // The time covers creating and disposing of the world in each round, not only the drawing.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("pixel ratio %d: %.3f ms per chart composition (%d rounds)\n", ratio, ms / rounds, rounds);
    DisposeSurfacePort(port);
    return 0;
}
