// The table of class IDs from which layouts are built.
//
// RegisterClass binds a four-character class ID to a creator; TRegistrar<T>::CreateFromStream
// is the creator of class T: it allocates a T, runs its stream constructor T(LStream*), frees
// the memory again when that constructor throws, and returns the object as a pane or an
// attachment (an attachment's record is attached to the object it lies in).
#pragma once

#include "LPane.h"
#include "MacTypes.h"

#include <type_traits>

class LStream;
class LAttachment;

struct SLayoutObject {
    LPane* pane = nullptr;
    LAttachment* attachment = nullptr;
};

typedef SLayoutObject (*ClassCreatorFunc)(LStream* inStream);

class URegistrar {
public:
    // A later registration of the same ID replaces the earlier one.
    static void RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreatorFunc);
    static void UnregisterClass(ClassIDT inClassID);
    static ClassCreatorFunc FindCreator(ClassIDT inClassID);
    static Boolean IsRegistered(ClassIDT inClassID) { return FindCreator(inClassID) != nullptr; }
    // Class IDs in the order of their first registration (tests, diagnostics).
    static const std::vector<ClassIDT>& GetRegistrationOrder();
    // Forgets every registration (tests).
    static void UnregisterAll();
    // Builds an object of the record's class; nil when the class ID is not registered.
    static SLayoutObject CreateObject(ClassIDT inClassID, LStream* inStream);
};

template <class T> class TRegistrar {
public:
    static SLayoutObject CreateFromStream(LStream* inStream)
    {
        T* object = new T(inStream);  // new frees the memory when the constructor throws
        SLayoutObject result;
        if constexpr (std::is_convertible_v<T*, LPane*>) {
            result.pane = object;
        } else {
            result.attachment = object;
        }
        return result;
    }
    static void Register(ClassIDT inClassID) { URegistrar::RegisterClass(inClassID, &CreateFromStream); }
};

// Registers class T under ID id (as the program's RegisterClasses writes it).
#define RegisterClass_(T, id) URegistrar::RegisterClass((id), &TRegistrar<T>::CreateFromStream)
