/*
 * Keeps the light's state in the pane itself: each DrawSelf flips it, so any redraw, whatever
 * asked for it, moves the light one step.
 */
#include "CPicture.h"

#include "QuickDraw.h"

namespace {

const RGBColor kBlack = {0, 0, 0};
const RGBColor kLightGreen = {0, 0xFFFF, 0};

}  // namespace

CPicture::CPicture(LStream* inStream) : LView(inStream) {}

CPicture::~CPicture() {}

void CPicture::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    RGBForeColor(&kBlack);
    PaintRect(&frame);
    if (lit) {
        lit = false;
        RGBForeColor(&kLightGreen);
        PaintOval(&frame);
    } else {
        lit = true;
    }
}
