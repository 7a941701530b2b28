/*
 * String, memory, hexadecimal and handle helpers, written as plain byte loops without allocation
 * except in the handle calls. The string copies write the terminator or length byte themselves, so
 * the caller's buffer must have room for it. The hexadecimal calls build on one another:
 * XORStrings reads digit pairs with BFromSzHex and writes them with SzHexFromB. PvAlloc, PvRealloc
 * and PvFree share one handle, which stays locked between calls so that its pointer remains valid.
 */
#include "utilities.h"

#include "MemoryHandles.h"

#include <cctype>

// Here size counts the NUL: with size 5, "abcdef" becomes "abcd". It must be at least 1, as the
// NUL is written even when nothing is copied.
char* SzFromWsz(char* out, const wchar_t* in, int size)
{
    int copied = 0;
    while (copied < size - 1 && in[copied] != 0) {
        out[copied] = static_cast<char>(static_cast<unsigned char>(in[copied] & 0xFF));
        ++copied;
    }
    out[copied] = 0;
    return out;
}

wchar_t* WszFromSz(wchar_t* out, const char* in)
{
    int i = 0;
    // The sign extension turns byte 0xE9 into 0xFFFFFFE9; the mask in SzFromWsz brings back 0xE9.
    for (; in[i] != 0; ++i) out[i] = static_cast<wchar_t>(static_cast<signed char>(in[i]));
    out[i] = 0;
    return out;
}

// Text beyond 255 bytes is cut, the most a length byte can tell, so out needs at most 256 bytes.
unsigned char* SzCopySt(const char* in, unsigned char* out)
{
    int length = 0;
    while (length < 255 && in[length] != 0) {
        out[length + 1] = static_cast<unsigned char>(in[length]);
        ++length;
    }
    out[0] = static_cast<unsigned char>(length);
    return out;
}

char* StCopySz(const unsigned char* in, char* out)
{
    int length = in[0];
    out[length] = 0;
    for (int i = length - 1; i >= 0; --i) out[i] = static_cast<char>(in[i + 1]);
    return out;
}

// Unlike in SzFromWsz, count leaves out the NUL, so out needs count + 1 bytes.
int CchSzCopyCch(const char* in, char* out, int count)
{
    int copied = 0;
    while (copied < count && in[copied] != 0) {
        out[copied] = in[copied];
        ++copied;
    }
    out[copied] = 0;
    return copied;
}

int CchWSzCopyCch(const wchar_t* in, wchar_t* out, int count)
{
    int copied = 0;
    while (copied < count && in[copied] != 0) {
        out[copied] = in[copied];
        ++copied;
    }
    out[copied] = 0;
    return copied;
}

int CchSz(const char* sz)
{
    int length = 0;
    while (sz[length] != 0) ++length;
    return length;
}

int IchSzInSz(const char* find, const char* search)
{
    // An empty find text counts as not found.
    if (find[0] == 0) return -1;
    for (int start = 0; search[start] != 0; ++start) {
        int i = 0;
        while (find[i] != 0 && search[start + i] == find[i]) ++i;
        if (find[i] == 0) return start;
    }
    return -1;
}

// Gives the index just past the first match: "lo" in "hello" starts at 3, so the result is 5.
int IchLastSzInSz(const char* find, const char* search)
{
    int start = IchSzInSz(find, search);
    return start < 0 ? -1 : start + CchSz(find);
}

bool SzEqExact(const char* a, const char* b)
{
    int i = 0;
    while (a[i] != 0 && a[i] == b[i]) ++i;
    return a[i] == b[i];
}

namespace {

char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexValue(signed char c)
{
    // Nothing is checked: digits must be 0 to 9 or upper-case A to F.
    return c < 'A' ? c - '0' : c - 'A' + 10;
}

char HexDigit(int value)
{
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

}  // namespace

bool SzEqNoCase(const char* a, const char* b)
{
    int i = 0;
    while (a[i] != 0 && LowerASCII(a[i]) == LowerASCII(b[i])) ++i;
    return LowerASCII(a[i]) == LowerASCII(b[i]);
}

bool WSzEqExact(const wchar_t* a, const wchar_t* b)
{
    int i = 0;
    while (a[i] != 0 && a[i] == b[i]) ++i;
    return a[i] == b[i];
}

int stricmp(const char* a, const char* b)
{
    for (int i = 0;; ++i) {
        // toupper is defined for unsigned char values (and EOF) only.
        int upperA = std::toupper(static_cast<unsigned char>(a[i]));
        int upperB = std::toupper(static_cast<unsigned char>(b[i]));
        // Folding only decides whether the characters differ; the result comes from the raw signed
        // bytes.
        if (upperA != upperB) return static_cast<signed char>(a[i]) - static_cast<signed char>(b[i]);
        if (a[i] == 0) return 0;
    }
}

void FillPv(void* pv, int count, unsigned char value)
{
    auto* bytes = static_cast<unsigned char*>(pv);
    for (int i = 0; i < count; ++i) bytes[i] = value;
}

bool FRgbEq(const void* a, const void* b, int count)
{
    auto* x = static_cast<const unsigned char*>(a);
    auto* y = static_cast<const unsigned char*>(b);
    for (int i = 0; i < count; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

void* RgbCopy(const void* source, void* destination, int count)
{
    auto* from = static_cast<const unsigned char*>(source);
    auto* to = static_cast<unsigned char*>(destination);
    for (int i = 0; i < count; ++i) to[i] = from[i];
    return destination;
}

// Copies from the last byte down, so a destination that overlaps the source from above does not
// overwrite bytes still to be read. RgbCopy suits the opposite overlap.
void* RgbCopyDown(const void* source, void* destination, int count)
{
    auto* from = static_cast<const unsigned char*>(source);
    auto* to = static_cast<unsigned char*>(destination);
    for (int i = count - 1; i >= 0; --i) to[i] = from[i];
    return destination;
}

unsigned char BFromSzHex(const char* digits)
{
    int value = 16 * HexValue(static_cast<signed char>(digits[0])) + HexValue(static_cast<signed char>(digits[1]));
    return static_cast<unsigned char>(value & 0xFF);
}

void SzHexFromB(unsigned char value, char* digits)
{
    digits[0] = HexDigit(value >> 4);
    digits[1] = HexDigit(value & 0x0F);
}

char* XORStrings(const char* a, const char* b, char* out)
{
    int length = CchSz(a);
    if (length != CchSz(b) || length % 2 != 0) return nullptr;
    for (int i = 0; i < length; i += 2)
        SzHexFromB(static_cast<unsigned char>(BFromSzHex(a + i) ^ BFromSzHex(b + i)), out + i);
    out[length] = 0;
    return out + length;
}

void* PvAlloc(Handle* handle, int size)
{
    Handle block = NewHandle(size);
    *handle = block;
    if (!block) return nullptr;
    HLock(block);
    return *block;
}

void* PvRealloc(Handle handle, int, int newSize)
{
    if (!handle) return nullptr;
    // Unlocked first, because a locked block cannot move to grow. Earlier pointers into it are
    // void afterwards.
    HUnlock(handle);
    SetHandleSize(handle, newSize);
    HLock(handle);
    // The size tells whether the resize worked. After a null result the handle still exists,
    // locked, and still needs PvFree.
    return GetHandleSize(handle) == newSize ? *handle : nullptr;
}

void PvFree(Handle handle)
{
    if (!handle) return;
    HUnlock(handle);
    DisposeHandle(handle);
}

void QX_PRINTF(...) {}
void QX_T_PRINTF(...) {}
