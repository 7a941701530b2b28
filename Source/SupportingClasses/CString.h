// The program's text type: at most 255 bytes over the class library's counted string,
// with a NUL-terminated view kept in the object itself.
#pragma once

#include "LString.h"

class CString : public LStr255 {
public:
    CString();
    CString(const char* text);
    CString(const CString& other);
    virtual ~CString();

    CString& operator=(const CString& other);
    CString& operator=(const char* text);

    SInt32 GetLength() const;
    // The length-prefixed text inside the object (byte 0 is the length).
    unsigned char* GetUChars();
    // The text followed by a NUL, in this object's own view buffer; valid while the
    // object lives and its text is not changed.
    char* GetChars();

    void Empty();
    // Item index of string list 200; a missing item gives the empty text.
    void LoadString(int index);
    // Remove leading / trailing spaces (byte 0x20 only).
    void TrimLeft();
    void TrimRight();
    // True for the empty text and a text of spaces only; the object is unchanged.
    bool IsEmpty() const;
    // Cuts the text back to its last ":" (a text without one becomes empty); returns a copy.
    CString StripFileName();

private:
    char view[256];
};
