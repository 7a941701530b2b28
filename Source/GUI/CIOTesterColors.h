// The main window's colours (16-bit channels), shared by its displays and its chart.
#pragma once

#include "MacTypes.h"

namespace {
const RGBColor yellow = {0xFFFF, 0xFFFF, 0x5500};      // chart target line 1
const RGBColor lightGreen = {0x0000, 0xFFFF, 0x0000};  // lit segments; chart target line 2
const RGBColor lightGray = {0x5000, 0x5000, 0x5000};   // displays and the chart's plot area
const RGBColor darkRed = {0x5500, 0x4200, 0x4200};     // unlit segments of the alarm display
const RGBColor lightRed = {0xFFFF, 0x0000, 0x0000};    // lit segments of the alarm display
const RGBColor darkGreen = {0x0000, 0x4000, 0x0000};   // unlit segments
const RGBColor darkGray = {0x4500, 0x4500, 0x4500};    // chart background
const RGBColor cream = {0xFFFF, 0xFFFF, 0x8000};       // chart legend background
const RGBColor black = {0x0000, 0x0000, 0x0000};       // chart legend foreground
}  // namespace
