/*
 * Owns a chart's axes, legend and series and paints them off screen, then copies the finished
 * image to the window in one step. Each redraw lays down backgrounds and caption, sets the axis
 * ranges, and only then draws legend, axes, series and target lines. A global stage number picks
 * between an empty placeholder chart and the data chart. Added series and points pass into the
 * graph's ownership, and are deleted when it has no place for them.
 */
#include "Graph.h"

#include "Axis.h"
#include "GraphPoint.h"
#include "GraphRange.h"
#include "LException.h"
#include "Legend.h"
#include "QuickDraw.h"
#include "Series.h"
#include "StColorState.h"
#include "Stage.h"
#include "Truncation.h"

namespace {

const RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
// A Pascal string: the first byte is the length, 9 for the characters that follow.
const unsigned char kCaption[] = "\x09(Seconds)";

}  // namespace

Graph::Graph()
{
    createParts();
}

Graph::Graph(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo)
{
    createParts();
}

Graph::Graph(LStream* inStream) : LView(inStream)
{
    createParts();
}

Graph::~Graph()
{
    removeAllSeries();
    delete xaxis;
    xaxis = nullptr;
    delete yaxis;
    yaxis = nullptr;
    delete legend;
    legend = nullptr;
}

void Graph::createParts()
{
    seriesCount = 0;
    xaxis = new Axis;
    yaxis = new Axis;
    legend = new Legend;
}

Series* Graph::get_Series(int index)
{
    return index >= 0 && index < kMaxSeries ? seriesArray[index] : nullptr;
}

void Graph::set_seriesCount(SInt32 count)
{
    // Changes the count only; no slot is filled or freed, so counted slots may be empty.
    seriesCount = count < 0 ? 0 : (count > kMaxSeries ? kMaxSeries : count);
}

void Graph::addSeries(Series* s)
{
    if (s == nullptr) return;
    if (seriesCount >= kMaxSeries) {
        s->clearSeries();
        delete s;
        return;
    }
    seriesArray[seriesCount] = s;
    seriesCount += 1;
}

void Graph::addSeriesPoints(GraphPoint* p, int index)
{
    Series* s = index >= 0 && index < seriesCount ? seriesArray[index] : nullptr;
    if (s == nullptr) {
        delete p;
        return;
    }
    s->addPoints(p);
}

void Graph::removeAllSeries()
{
    // Every occupied slot, also those a smaller seriesCount no longer counts.
    for (Series*& s : seriesArray) {
        if (s != nullptr) {
            s->clearSeries();
            delete s;
            s = nullptr;
        }
    }
    seriesCount = 0;
}

long Graph::calcNearestYDivisor(long step, float value)
{
    return GraphRange::calcNearestYDivisor(step, value);
}

long Graph::calcNearestDivisor(long step, long value)
{
    return GraphRange::calcNearestDivisor(step, value);
}

void Graph::setYRange(float maxY)
{
    GraphRange::setYRange(*yaxis, maxY);
}

void Graph::calcXYRange()
{
    GraphRange::calcXYRange(*xaxis, *yaxis, seriesArray, seriesCount, beginPoint, endPoint);
}

void Graph::calcXYRangeInfiniteX()
{
    GraphRange::calcXYRangeInfiniteX(*xaxis, *yaxis, seriesArray, seriesCount);
}

void Graph::DrawSelf()
{
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);

    Rect frame;
    CalcLocalFrameRect(frame);
    Point topLeft = {frame.top, frame.left};
    Point bottomRight = {frame.bottom, frame.right};
    // The off-screen world's bounds must be global, because a depth of 0 picks the pixel depth
    // from the screens they touch.
    LocalToGlobal(&topLeft);
    LocalToGlobal(&bottomRight);
    const Rect global = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};

    GWorldPtr world = nullptr;
    const QDErr err = NewGWorld(&world, 0, &global, nullptr, nullptr, 0x45);
    if (err != noErr) throw LException(err);
    if (world == nullptr) throw LException(FOUR_CHAR_CODE("nilP"));

    SetGWorld(world, nullptr);
    // Gives the world the pane's local coordinates, so the drawing code and both CopyBits
    // rectangles can use the same frame.
    SetOrigin(frame.left, frame.top);
    PixMapHandle pixels = GetGWorldPixMap(world);
    // The pixels sit in a movable block and must stay put from the first drawing call until the
    // copy is done.
    LockPixels(pixels);
    EraseRect(&frame);
    drawGraph();

    SetGWorld(savedPort, savedDevice);
    {
        StColorState colours;
        // CopyBits tints its copy with the port's foreground and background colours, so these are
        // normalised first.
        StColorState::Normalize();
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(savedPort), &frame, &frame, srcCopy,
                 nullptr);
        UnlockPixels(pixels);
        DisposeGWorld(world);
    }
}

void Graph::drawGraph()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    const Point tl = ptRelativeTopLeft;
    const Point br = ptRelativeBottomRight;
    const Point legendTopLeft = legend->get_ptRelativeTopLeft();
    const bool placeholder = Stage::iStage == 1;
    using Truncation::ClampToSInt16;

    // The frame's background; on the data chart the legend fills the strip right of its
    // left edge. Local coordinates are the port's, so that edge lies at F.left + Ltl.h.
    RGBForeColor(&backColor);
    if (placeholder) {
        PaintRect(&frame);
    } else {
        Rect left = {frame.top, frame.left, frame.bottom, ClampToSInt16(frame.left + legendTopLeft.h)};
        PaintRect(&left);
    }

    RGBForeColor(&graphAreaBackColor);
    Rect plot = {ClampToSInt16(frame.top + tl.v), ClampToSInt16(frame.left + tl.h), ClampToSInt16(frame.top + br.v),
                 ClampToSInt16(frame.left + br.h)};
    PaintRect(&plot);

    RGBForeColor(&kWhite);
    TextFont(2001);
    TextSize(10);
    MoveTo(ClampToSInt16(frame.left + 3), ClampToSInt16(frame.bottom - 5));
    DrawString(kCaption);

    if (flagInfiniteX != 0)
        calcXYRangeInfiniteX();
    else
        calcXYRange();

    // Overwrites the ranges just computed, so it has to follow them and come before the axes are
    // drawn.
    if (placeholder) {
        xaxis->set_minValue(0);
        xaxis->set_maxValue(1);
        xaxis->set_noOfDivisions(10);
        yaxis->set_minValue(0);
        yaxis->set_maxValue(1);
        yaxis->set_noOfDivisions(11);
    }

    legend->drawLegend(frame, seriesArray, seriesCount, backColor, Stage::iStage);
    xaxis->drawAxis(frame, tl, br, 1);
    yaxis->drawAxis(frame, tl, br, 2);

    if (Stage::iStage == 2) {
        for (SInt32 i = 0; i < seriesCount; ++i) {
            // A raised seriesCount can cover empty slots.
            if (seriesArray[i] == nullptr) continue;
            RGBColor colour = seriesArray[i]->get_seriesColor();
            RGBForeColor(&colour);
            seriesArray[i]->drawSeries(frame, tl, br, xaxis, yaxis);
        }
    }

    drawDottedLines(Point{frame.top, frame.left});
}

void Graph::drawTargetLine(float value, SInt32 thickness, RGBColor color, int period, Point origin)
{
    const float low = yaxis->get_minValue();
    const float high = yaxis->get_maxValue();
    const Point tl = ptRelativeTopLeft;
    const Point br = ptRelativeBottomRight;
    const float height = static_cast<float>(br.v - tl.v);
    // A flat axis would divide by zero, so the line then lies on the plot's bottom edge; otherwise
    // 25 on an axis 0 to 100 over 200 pixels lies 50 above it.
    const float offset = high != low ? (value - low) * height / (high - low) : 0.0f;
    const SInt16 v = Truncation::ToCoord(static_cast<float>(origin.v + br.v) - offset);

    const SInt16 pen = Truncation::ClampToSInt16(thickness);
    PenSize(pen, pen);
    RGBForeColor(&color);
    // The period must be positive, or x would never pass the right edge.
    for (SInt32 x = tl.h; x <= br.h; x += period) {
        // The last dash stops at the plot's edge: from 40 to 60 with period 9, dashes start at 40,
        // 49 and 58, and the last ends at 60.
        const SInt32 end = br.h - x < 3 ? origin.h + br.h : origin.h + x + 3;
        MoveTo(Truncation::ClampToSInt16(origin.h + x), v);
        LineTo(Truncation::ClampToSInt16(end), v);
    }
}

void Graph::drawDottedLines(Point frameTopLeft)
{
    const float high = yaxis->get_maxValue();
    // Zero means no line; a value above the axis is held at its top edge, so this line stays
    // visible.
    if (constLine1Value != 0) {
        const float value = constLine1Value > high ? high : constLine1Value;
        drawTargetLine(value, constLine1Thickness, constLine1Color, 9, frameTopLeft);
    }
    // Unlike the first line, this one is left out when it lies above the axis.
    if (constLine2Value != 0 && !(constLine2Value > high))
        drawTargetLine(constLine2Value, constLine2Thickness, constLine2Color, 7, frameTopLeft);
}
