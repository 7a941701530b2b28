/*
 * Implements strings and file URLs as heap objects that share the reference count in
 * CoreFoundation::Object. The creating calls check their input, return null if it is unusable, and
 * otherwise hand back an object with one reference; CFRetain and CFRelease then work on any such
 * object without knowing its type. Text is kept as UTF-8 bytes, and the allocator and encoding
 * arguments are ignored. UTF-16 appears only when a string is made from characters or its length
 * is asked for.
 */
#include "CoreFoundation.h"

#include "FilePaths.h"
#include "Files.h"

#include <cstring>
#include <sys/stat.h>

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

// The cast from an untyped pointer works only while Object sits at the very start of each object,
// so keep it the first base of new types. Allocators have no Object part and must not be passed to
// CFRetain, CFRelease or CFGetRetainCount.
CoreFoundation::Object* AsObject(CFTypeRef object)
{
    return static_cast<CoreFoundation::Object*>(const_cast<void*>(object));
}
}  // namespace

const CFAllocatorRef kCFAllocatorDefault = nullptr;
const CFAllocatorRef kCFAllocatorSystemDefault = &gSystemAllocator;

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object)
        ++AsObject(object)->references;
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (!object)
        return;
    CoreFoundation::Object* o = AsObject(object);
    // Objects with static storage, such as the main bundle, leave here before the count is
    // touched.
    if (o->immortal)
        return;
    // The virtual destructor lets this free the derived object, including a bundle that has a
    // library to close.
    if (--o->references == 0)
        delete o;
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
    if (!cStr)
        return nullptr;
    return new OpaqueCFString(cStr);
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars)
{
    // A null pointer with a count of zero is accepted and gives an empty string.
    if (numChars < 0 || (!chars && numChars > 0))
        return nullptr;
    return new OpaqueCFString(CoreFoundation::UTF16ToUTF8(chars, static_cast<std::size_t>(numChars)));
}

CFIndex CFStringGetLength(CFStringRef string)
{
    // The whole text is converted on each call, so avoid this in tight loops. A character stored
    // in four UTF-8 bytes counts as two units.
    return string ? static_cast<CFIndex>(CoreFoundation::UTF8ToUTF16(string->text).size()) : 0;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding)
{
    if (!string || !buffer || bufferSize <= 0)
        return false;
    const std::string& text = string->text;
    // The extra byte is for the NUL: five bytes of text need a bufferSize of at least 6.
    if (static_cast<CFIndex>(text.size()) + 1 > bufferSize)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

Boolean CFStringGetPascalString(CFStringRef string, StringPtr buffer, CFIndex bufferSize, CFStringEncoding)
{
    if (!string || !buffer)
        return false;
    const std::string& text = string->text;
    // The length must fit in one byte, and that byte takes room too: four bytes of text need a
    // bufferSize of 5. No NUL is added.
    if (text.size() > 255 || static_cast<CFIndex>(text.size()) + 1 > bufferSize)
        return false;
    buffer[0] = static_cast<unsigned char>(text.size());
    std::memcpy(buffer + 1, text.data(), text.size());
    return true;
}

const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding)
{
    // The pointer leads into the string object and is valid only while that object lives.
    return string ? string->text.c_str() : nullptr;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory)
{
    if (!filePath)
        return nullptr;
    const std::string& text = filePath->text;
    std::string posix;
    if (pathStyle == kCFURLHFSPathStyle) {
        std::optional<std::string> mapped = FilePaths::ToPOSIX(text);
        if (!mapped)
            return nullptr;
        posix = std::move(*mapped);
    } else if (pathStyle == kCFURLPOSIXPathStyle) {
        if (text.empty() || text[0] != '/')
            return nullptr;
        posix = text;
    } else {
        return nullptr;
    }
    // Directory URLs end in "/", so "/tmp" becomes "/tmp/" while "/" stays as it is.
    if (isDirectory && posix.back() != '/')
        posix += '/';
    return new OpaqueCFURL(std::move(posix), isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle)
{
    if (!url)
        return nullptr;
    if (pathStyle == kCFURLPOSIXPathStyle)
        return new OpaqueCFString(url->path);
    if (pathStyle == kCFURLHFSPathStyle) {
        std::optional<std::string> colon = FilePaths::ToColon(url->path);
        // A path without a colon form gives null, not an empty string.
        return colon ? new OpaqueCFString(std::move(*colon)) : nullptr;
    }
    return nullptr;
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory)
{
    if (!url || !pathComponent)
        return nullptr;
    const std::string& name = pathComponent->text;
    // These checks make sure the result is exactly one level below the URL; a component such as
    // "a/b" or ".." would lead elsewhere.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.size() > FilePaths::kMaxNameBytes)
        return nullptr;
    std::string path = url->path;
    // The base may have been created as a file URL without a final slash, so the separator is
    // added only where needed.
    if (path.back() != '/')
        path += '/';
    path += name;
    if (isDirectory)
        path += '/';
    return new OpaqueCFURL(std::move(path), isDirectory);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef)
{
    if (!url || !fsRef)
        return false;
    struct stat st;
    // Without a trailing slash on the path, a link whose target is gone still counts as existing.
    if (lstat(url->path.c_str(), &st) != 0)
        return false;
    return Files::SetFSRef(fsRef, url->path.c_str());
}

namespace CoreFoundation {

const std::string& StringText(CFStringRef string)
{
    // There is no null check in these accessors, so callers test the object first, and the
    // returned reference must not outlive it.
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
    // Unlike CFURLCreateWithFileSystemPath, this adds no final slash; a caller passing isDirectory
    // supplies it in the path.
    if (posixPath.empty() || posixPath[0] != '/')
        return nullptr;
    return new OpaqueCFURL(posixPath, isDirectory);
}

// The lead byte decides how many continuation bytes follow and which of its low bits belong to the
// code. Any malformed sequence yields one U+FFFD and skips a single byte, so decoding picks up
// again at the next possible character: C3 41 becomes U+FFFD followed by "A".
std::u16string UTF8ToUTF16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        char32_t code;
        int extra;
        unsigned char c = *p;
        if (c < 0x80) {
            code = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            code = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            code = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            code = c & 0x07;
            extra = 3;
        } else {
            // Bytes 80 to BF are continuations without a lead, C0 and C1 could only begin overlong
            // forms, and F5 upwards would exceed U+10FFFF.
            out += u'\uFFFD';
            ++p;
            continue;
        }
        // The length is tested before any p[i] is read. Each continuation then adds six bits: E2
        // 82 AC goes from 0x2 to 0x82 to 0x20AC.
        bool good = end - p > extra;
        for (int i = 1; good && i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                good = false;
            else
                code = (code << 6) | (p[i] & 0x3F);
        }
        // Rejects codes written with more bytes than they need, surrogates encoded as characters,
        // and values beyond U+10FFFF.
        if (good && ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                     (extra == 3 && (code < 0x10000 || code > 0x10FFFF))))
            good = false;
        if (!good) {
            out += u'\uFFFD';
            ++p;
            continue;
        }
        p += extra + 1;
        if (code >= 0x10000) {
            // The remaining 20 bits are split in half: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string UTF16ToUTF8(const UniChar* units, std::size_t count)
{
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t code = units[i];
        // The i + 1 test comes before the next unit is read, so a high surrogate at the very end
        // is treated as unpaired.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra increment then skips
            // the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // U+00E9 becomes C3 A9: the upper bits go into the lead byte and the low six into the
            // continuation. The longer forms below follow the same pattern.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace CoreFoundation
