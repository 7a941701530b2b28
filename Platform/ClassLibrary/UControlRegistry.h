// Registration of the class library's Appearance control classes.
#pragma once

class UControlRegistry {
public:
    static void RegisterClasses();
};
