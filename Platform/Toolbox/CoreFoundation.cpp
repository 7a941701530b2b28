/*
 * Implements strings and file URLs as heap objects that derive from CoreFoundation::Object, which
 * carries the reference count. The create and copy calls check their input, return null when it is
 * unusable, and otherwise hand out a new object with one reference. CFRetain and CFRelease reach
 * that count through an untyped pointer, whatever the concrete type. Text is kept as UTF-8, and
 * the encoding and allocator arguments are ignored.
 */
#include "CoreFoundation.h"

#include "FilePaths.h"
#include "FileRefs.h"
#include "TextUtils.h"

#include <sys/stat.h>
#include <cstring>

// Not a CoreFoundation::Object: it has no reference count, so an allocator must not be passed to
// CFRetain or CFRelease.
struct OpaqueCFAllocator {
    int unused;
};

struct OpaqueCFString : CoreFoundation::Object {
    explicit OpaqueCFString(std::string t) : text(std::move(t)) {}
    std::string text;
};

struct OpaqueCFURL : CoreFoundation::Object {
    OpaqueCFURL(std::string p, bool directory) : path(std::move(p)), isDirectory(directory) {}
    std::string path;  // POSIX
    bool isDirectory;
};

namespace {
const OpaqueCFAllocator gSystemAllocator{0};

CoreFoundation::Object* AsObject(CFTypeRef object)
{
    // The cast from void* adjusts no address, so Object must remain the first base of each type
    // handed out as a CFTypeRef.
    return static_cast<CoreFoundation::Object*>(const_cast<void*>(object));
}
}  // namespace

const CFAllocatorRef kCFAllocatorDefault = nullptr;
const CFAllocatorRef kCFAllocatorSystemDefault = &gSystemAllocator;

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object) ++AsObject(object)->references;
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (!object) return;
    CoreFoundation::Object* o = AsObject(object);
    // Tested before the count is touched, so releases leave an immortal object's count alone,
    // while CFRetain still raises it.
    if (o->immortal) return;
    // The virtual destructor lets this free the concrete type. The count is a plain integer, not
    // an atomic one.
    if (--o->references == 0) delete o;
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    return object ? AsObject(object)->references : 0;
}

CFStringEncoding CFStringGetSystemEncoding()
{
    return kCFStringEncodingUTF8;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding)
{
    if (!cStr) return nullptr;
    return new OpaqueCFString(cStr);
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars)
{
    // A null pointer is accepted with a count of zero and gives an empty string.
    if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
    return new OpaqueCFString(TextUtils::UTF16ToUTF8(chars, static_cast<std::size_t>(numChars)));
}

CFIndex CFStringGetLength(CFStringRef string)
{
    // Converts the whole text on each call. A character of four UTF-8 bytes counts as two units,
    // so this is no measure for a byte buffer.
    return string ? static_cast<CFIndex>(TextUtils::UTF8ToUTF16(string->text).size()) : 0;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding)
{
    if (!string || !buffer || bufferSize <= 0) return false;
    const std::string& text = string->text;
    // The 1 is for the NUL: "abc" needs a buffer of 4 bytes.
    if (static_cast<CFIndex>(text.size()) + 1 > bufferSize) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

Boolean CFStringGetPascalString(CFStringRef string, StringPtr buffer, CFIndex bufferSize, CFStringEncoding)
{
    if (!string || !buffer) return false;
    const std::string& text = string->text;
    // The length byte can count to 255 at most. No NUL is written, so "abc" takes 4 bytes: the
    // length 3 and the text.
    if (text.size() > 255 || static_cast<CFIndex>(text.size()) + 1 > bufferSize) return false;
    buffer[0] = static_cast<unsigned char>(text.size());
    std::memcpy(buffer + 1, text.data(), text.size());
    return true;
}

const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding)
{
    // The pointer belongs to the string and is valid only while the string lives.
    return string ? string->text.c_str() : nullptr;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory)
{
    if (!filePath) return nullptr;
    const std::string& text = filePath->text;
    std::string posix;
    if (pathStyle == kCFURLHFSPathStyle) {
        std::optional<std::string> mapped = FilePaths::ToPOSIX(text);
        if (!mapped) return nullptr;
        posix = std::move(*mapped);
    } else if (pathStyle == kCFURLPOSIXPathStyle) {
        if (text.empty() || text[0] != '/') return nullptr;
        posix = text;
    } else {
        return nullptr;
    }
    // A directory path gets a closing slash if it lacks one: "/a" becomes "/a/". Without
    // isDirectory the path stays as given, even with a slash at its end.
    if (isDirectory && posix.back() != '/') posix += '/';
    return new OpaqueCFURL(std::move(posix), isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle)
{
    if (!url) return nullptr;
    if (pathStyle == kCFURLPOSIXPathStyle) return new OpaqueCFString(url->path);
    if (pathStyle == kCFURLHFSPathStyle) {
        std::optional<std::string> colon = FilePaths::ToColon(url->path);
        return colon ? new OpaqueCFString(std::move(*colon)) : nullptr;
    }
    return nullptr;
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory)
{
    if (!url || !pathComponent) return nullptr;
    const std::string& name = pathComponent->text;
    // Only a single plain name may pass, so the result lies exactly one level below the URL. The
    // length limit counts UTF-8 bytes, not characters.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.size() > FilePaths::kMaxNameBytes)
        return nullptr;
    std::string path = url->path;
    // The base may lack its slash, as when it was not made as a directory. "/a" with the directory
    // "b" gives "/a/b/".
    if (path.back() != '/') path += '/';
    path += name;
    if (isDirectory) path += '/';
    return new OpaqueCFURL(std::move(path), isDirectory);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef)
{
    if (!url || !fsRef) return false;
    struct stat st;
    // Without a closing slash in the path, a link is examined itself, so one whose target is gone
    // still counts as existing.
    if (lstat(url->path.c_str(), &st) != 0) return false;
    return Files::SetFSRef(fsRef, url->path.c_str());
}

namespace CoreFoundation {

const std::string& StringText(CFStringRef string)
{
    // Has no null check, unlike the CFString calls. The returned reference ends with the string
    // object.
    return string->text;
}

const std::string& URLPath(CFURLRef url)
{
    return url->path;
}

bool URLIsDirectory(CFURLRef url)
{
    return url->isDirectory;
}

CFURLRef CreateURLWithPOSIXPath(const std::string& posixPath, bool isDirectory)
{
    if (posixPath.empty() || posixPath[0] != '/') return nullptr;
    // Keeps the path exactly as given: unlike CFURLCreateWithFileSystemPath, it adds no closing
    // slash for a directory.
    return new OpaqueCFURL(posixPath, isDirectory);
}

}  // namespace CoreFoundation
