// The admin object of the shared-storage plug-in: bandwidth reservations.
//
// The plug-in owns the object; callers never delete it. A reservation is an opaque 32-bit
// value, 0 meaning refused.
#pragma once

#include "MacTypes.h"

typedef UInt32 ZORLANReservation;

class ZORLANAdmin {
public:
    virtual ZORLANReservation ReserveFileBandwidth(const char* path, SInt32 kind) = 0;
    virtual void ReleaseBandwidth(ZORLANReservation reservation) = 0;
    // Bandwidth reserved at the path's server.
    virtual ZORLANReservation ReservePortServerBandwidth(const char* path, SInt32 kind) = 0;
    // True: out holds the path to use under the reservation.
    virtual bool ConvertFromVarnexPathExtended(ZORLANReservation reservation, const char* path, char* out,
                                               SInt32 size) = 0;

protected:
    ~ZORLANAdmin() = default;
};
