// A recording drawing backend: a recorder installed on a port (or on every port) is told
// of each text drawn there and, if it wants them, of each shape, with the state the call
// used. Drawing still happens. Tests check text by what was drawn where, not by glyph
// pixels. With no recorder installed, each drawing call pays one pointer test.
#pragma once

#include "QuickDraw.h"

#include <string>
#include <vector>

namespace QuickDraw {

struct DrawTextRecord {
    GrafPtr port;
    std::string text;  // the bytes drawn (UTF-8)
    Point where;       // the baseline's start, in the port's local coordinates
    Point global;      // the same point in the port's global coordinates
    SInt16 font;
    SInt16 size;  // as the port holds it (0 = the default size)
    Style face;
    RGBColor color;
    SInt16 width;  // how far the pen advanced
};

enum class ShapeKind {
    Line,
    FrameRect,
    PaintRect,
    EraseRect,
    InvertRect,
    FrameRoundRect,
    PaintRoundRect,
    FrameOval,
    PaintOval,
    EraseOval,
    FramePoly,
    PaintPoly,
    CopyBits
};

struct DrawShapeRecord {
    GrafPtr port;
    ShapeKind kind;
    Rect rect;   // the shape's rectangle (a line's or polygon's bounding box), local
    Point from;  // lines: the start and end points, local
    Point to;
    Point penSize;   // h = width, v = height
    RGBColor color;  // the colour used (the back colour for erasing)
};

class DrawRecorder {
public:
    virtual ~DrawRecorder() = default;
    virtual void RecordText(const DrawTextRecord& record) = 0;
    // Shapes are reported only when this answers true.
    virtual bool WantsShapes() const { return false; }
    virtual void RecordShape(const DrawShapeRecord&) {}
};

// A ready-made recorder that keeps everything.
class DrawLog : public DrawRecorder {
public:
    explicit DrawLog(bool withShapes = false) : mWithShapes(withShapes) {}
    void RecordText(const DrawTextRecord& record) override { texts.push_back(record); }
    bool WantsShapes() const override { return mWithShapes; }
    void RecordShape(const DrawShapeRecord& record) override { shapes.push_back(record); }
    void Clear()
    {
        texts.clear();
        shapes.clear();
    }

    std::vector<DrawTextRecord> texts;
    std::vector<DrawShapeRecord> shapes;

private:
    bool mWithShapes;
};

// Installs a recorder on one port (nullptr removes it); a port's own recorder is used
// before the global one.
void SetPortRecorder(GrafPtr port, DrawRecorder* recorder);
// Installs a recorder for every port (nullptr removes it).
void SetGlobalRecorder(DrawRecorder* recorder);

// Installs a recorder for every port for the scope's lifetime.
class ScopedDrawRecorder {
public:
    explicit ScopedDrawRecorder(DrawRecorder* recorder) { SetGlobalRecorder(recorder); }
    ~ScopedDrawRecorder() { SetGlobalRecorder(nullptr); }
    ScopedDrawRecorder(const ScopedDrawRecorder&) = delete;
    ScopedDrawRecorder& operator=(const ScopedDrawRecorder&) = delete;
};

}  // namespace QuickDraw
