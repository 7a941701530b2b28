// Registration of the class library's Appearance control classes.
#pragma once

class UControlRegistry {
public:
    // Registers, as one group, the control classes a layout may name besides those the
    // application registers itself: LControlPane-based scroll bars and sliders and the
    // text-edit view.
    static void RegisterClasses();
};
