// Panes shown by a host control (a widget) placed at their frame in the window's content.
//
// The pane keeps the state and the semantics; the widget only shows them. The widget
// follows the pane's frame, visibility and enabled state, and takes no keyboard focus
// (keys go to the window's keyboard target). A mouse press on the widget is handed to the
// window as a click at that point, so the pane tree's hit-testing and the control's own
// tracking decide what it does, exactly as for panes that draw themselves.
#pragma once

#include "HostPaneWidget.h"
#include "LPane.h"
#include "LWindow.h"

template <class Base> class TWidgetPane : public Base {
public:
    using Base::Base;

    // The host control that shows the pane (null before it is made).
    Host::Control* GetControl() const { return mWidget.Get(); }
    void SyncWidget() { mWidget.Sync(); }

    void FinishCreateSelf() override
    {
        Base::FinishCreateSelf();
        SyncWidget();
    }
    void DrawSelf() override { SyncWidget(); }
    void PutInside(LView* inView, Boolean inOrient = true) override
    {
        Base::PutInside(inView, inOrient);
        SyncWidget();
    }

protected:
    void SetControl(std::unique_ptr<Host::Control> inControl)
    {
        mWidget.Set(std::move(inControl));
        SyncWidget();
    }
    void ShowSelf() override { SyncWidget(); }
    void HideSelf() override { SyncWidget(); }
    void EnableSelf() override { SyncWidget(); }
    void DisableSelf() override { SyncWidget(); }
    void ActivateSelf() override { SyncWidget(); }
    void DeactivateSelf() override { SyncWidget(); }
    void SuperShow() override
    {
        Base::SuperShow();
        SyncWidget();
    }
    void SuperHide() override
    {
        Base::SuperHide();
        SyncWidget();
    }
    void SuperEnable() override
    {
        Base::SuperEnable();
        SyncWidget();
    }
    void SuperDisable() override
    {
        Base::SuperDisable();
        SyncWidget();
    }
    void FrameChanged() override
    {
        Base::FrameChanged();
        SyncWidget();
    }

private:
    Host::WidgetPlacement Placement() const
    {
        Host::WidgetPlacement placement;
        LWindow* window = this->GetContainerWindow();
        if (window == nullptr) return placement;
        placement.window = &window->GetHostWindow();
        Rect frame;
        if (this->CalcPortFrameRect(frame)) {
            placement.hasFrame = true;
            placement.frame = Host::PixelRect{frame.left, frame.top, frame.right, frame.bottom};
        }
        placement.enabled = this->IsEnabled() && this->IsActive();
        placement.visible = this->IsVisible();
        return placement;
    }

    Host::PaneWidget mWidget{[this] { return Placement(); }};
};
