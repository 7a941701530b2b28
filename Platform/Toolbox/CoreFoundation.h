// The CoreFoundation subset the program uses: reference-counted objects, strings and
// file URLs.
//
// Strings hold UTF-8. The system encoding and MacRoman are UTF-8 on Linux: text passes
// through unchanged in both directions. A URL holds a POSIX path; the HFS path style
// converts through FilePaths (the one colon <-> POSIX mapping), the POSIX style must be
// absolute. A "Create" or "Copy" call returns an object with one reference; CFRelease
// drops one and frees the object with the last.
#pragma once

#include "MacTypes.h"

#include <string>

struct FSRef;

typedef long CFIndex;
typedef const void* CFTypeRef;
typedef UInt32 CFStringEncoding;
typedef UInt32 CFStringBuiltInEncodings;

struct OpaqueCFAllocator;
struct OpaqueCFString;
struct OpaqueCFURL;
typedef const OpaqueCFAllocator* CFAllocatorRef;
typedef const OpaqueCFString* CFStringRef;
typedef OpaqueCFString* CFMutableStringRef;
typedef const OpaqueCFURL* CFURLRef;

// Allocators exist for the calls' signatures; all of them use the C++ heap.
extern const CFAllocatorRef kCFAllocatorDefault;
extern const CFAllocatorRef kCFAllocatorSystemDefault;

enum : CFStringEncoding {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF8 = 0x08000100,
};
inline constexpr CFStringEncoding kCFStringEncodingInvalidId = 0xffffffffu;

typedef CFIndex CFURLPathStyle;
enum : CFURLPathStyle {
    kCFURLPOSIXPathStyle = 0,
    kCFURLHFSPathStyle = 1,
};

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);

CFStringEncoding CFStringGetSystemEncoding();
// A string of the NUL-terminated bytes; null for a null pointer.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding);
// A string of UTF-16 units (an unpaired surrogate becomes U+FFFD).
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars);
// Length in UTF-16 units.
CFIndex CFStringGetLength(CFStringRef string);
// Copies the text and a NUL into the buffer; false (buffer untouched) when it does not fit.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Copies the text as a counted string; false (buffer untouched) when length byte and text
// do not fit in bufferSize bytes or the text is over 255 bytes.
Boolean CFStringGetPascalString(CFStringRef string, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Fast access to the bytes (always available: the text is stored NUL-terminated).
const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);

// A URL of a file-system path; null when the path cannot be mapped (see FilePaths) or a
// POSIX-style path is relative.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory);
// The URL's path in the given style: the POSIX path as mapped, or its colon form.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle);
// A URL one name deeper; null when the component is empty, ".", ".." or holds "/".
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory);
// True, with the reference filled, when the path exists (lstat: a link counts itself).
Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef);

namespace CoreFoundation {

// The layer's own access to the objects' contents.
const std::string& StringText(CFStringRef string);
const std::string& URLPath(CFURLRef url);
bool URLIsDirectory(CFURLRef url);
CFURLRef CreateURLWithPOSIXPath(const std::string& posixPath, bool isDirectory);

// The common part of every object: a reference count and a virtual destructor.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    CFIndex references = 1;
    bool immortal = false;  // objects the calls hand out with "Get" (the main bundle)
};

}  // namespace CoreFoundation
