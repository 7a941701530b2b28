// The class library's exception: a 32-bit code, often four characters ('nilP').
//
// The event loop catches and drops it without a message; so does every call from the host
// into the program and the entry of every cooperative thread.
#pragma once

#include "MacTypes.h"

#include <exception>

typedef SInt32 ExceptionCode;

enum : ExceptionCode { err_NilPointer = 'nilP', err_AssertFailed = 'asrt', err_Layout = 'layo' };

class LException : public std::exception {
public:
    explicit LException(ExceptionCode inCode) : mCode(inCode) { FormatWhat(); }
    ExceptionCode GetErrorCode() const { return mCode; }
    const char* what() const noexcept override { return mWhat; }

private:
    void FormatWhat();
    ExceptionCode mCode;
    char mWhat[32];
};

// Throws 'nilP' when the pointer is null.
template <class T> inline void ThrowIfNil_(T* inPointer)
{
    if (inPointer == nullptr) {
        throw LException(err_NilPointer);
    }
}
inline void ThrowIfOSErr_(OSErr inErr)
{
    if (inErr != noErr) {
        throw LException(inErr);
    }
}
inline void ThrowOSErr_(OSErr inErr)
{
    throw LException(inErr);
}
