// The custom panes in a window of their own, built from a test layout, with the window's
// backing image to probe.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "CPicture.h"
#include "DigiString.h"
#include "Graph.h"
#include "HostApp.h"
#include "ImagePort.h"
#include "LWindow.h"
#include "Stage.h"
#include "TestPort.h"
#include "URegistrar.h"

class CustomPanesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::EnsureApplication();
        RegisterClass_(LWindow, FOUR_CHAR_CODE("wind"));
        RegisterClass_(DigiString, DigiString::class_ID);
        RegisterClass_(CPicture, CPicture::class_ID);
        RegisterClass_(Graph, Graph::class_ID);
        window = LWindow::CreateWindowFromFile(IOT_TEST_LAYOUTS "/CustomPanes.layout", nullptr);
        ASSERT_NE(window, nullptr);
        Stage::iStage = 1;
    }
    void TearDown() override
    {
        delete window;
        Stage::iStage = 1;
    }

    template <class T> T* Find(PaneIDT id)
    {
        T* pane = dynamic_cast<T*>(window->FindPaneByID(id));
        EXPECT_NE(pane, nullptr) << id;
        return pane;
    }
    const QImage& Image() { return *PortImage(window->GetWindowPort()); }
    // The colour of pixel (h, v) of the window, in QuickDraw pixels.
    QRgb At(int h, int v)
    {
        const int r = window->GetPixelRatio();
        return Image().pixel(h * r, v * r) | 0xFF000000u;
    }

    LWindow* window = nullptr;
};
