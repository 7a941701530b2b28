// Common string and memory utilities of the storage client's source tree.
//
// Byte strings are NUL-terminated; wide strings are NUL-terminated wchar_t units (32 bits
// here); length-prefixed strings are a length byte (0 to 255) and that many bytes.
// Hexadecimal texts are upper-case digits, two per byte, high digit first.
#pragma once

#include "MacTypes.h"

#include <cwchar>

char* SzFromWsz(char* out, const wchar_t* in, int size);
wchar_t* WszFromSz(wchar_t* out, const char* in);
unsigned char* SzCopySt(const char* in, unsigned char* out);
char* StCopySz(const unsigned char* in, char* out);
int CchSzCopyCch(const char* in, char* out, int count);
int CchWSzCopyCch(const wchar_t* in, wchar_t* out, int count);
int CchSz(const char* sz);
int IchSzInSz(const char* find, const char* search);
int IchLastSzInSz(const char* find, const char* search);
bool SzEqExact(const char* a, const char* b);
bool SzEqNoCase(const char* a, const char* b);
bool WSzEqExact(const wchar_t* a, const wchar_t* b);
int stricmp(const char* a, const char* b);

void FillPv(void* pv, int count, unsigned char value);
bool FRgbEq(const void* a, const void* b, int count);
void* RgbCopy(const void* source, void* destination, int count);
void* RgbCopyDown(const void* source, void* destination, int count);

unsigned char BFromSzHex(const char* digits);
void SzHexFromB(unsigned char value, char* digits);
// out := A XOR B as hexadecimal text; returns the address of out's NUL. Texts of different
// or odd lengths are no whole pairs of equal size: out is left as it was and the result is
// null. out holds the length plus one byte.
char* XORStrings(const char* a, const char* b, char* out);

void* PvAlloc(Handle* handle, int size);
void* PvRealloc(Handle handle, int unused, int newSize);
void PvFree(Handle handle);

// The library's logging entry points: they do nothing.
void QX_PRINTF(...);
void QX_T_PRINTF(...);
