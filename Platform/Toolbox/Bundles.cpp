/*
 * Finds plug-in folders, checks the shared object inside one and loads it, behind the CFBundle
 * calls of Core Foundation. A bundle starts as a bare folder path; CFBundleLoadExecutable resolves
 * the paths, checks owners, permissions and the ELF headers, and only then hands the object to the
 * dynamic loader. Function lookup works after such a load and gives null before it. The main
 * bundle is a single static object whose folder is worked out anew at each request.
 */
#include "Bundles.h"

#include "FilePaths.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

struct OpaqueCFBundle : CoreFoundation::Object {
    explicit OpaqueCFBundle(std::string f) : folder(std::move(f)) {}
    ~OpaqueCFBundle() override
    {
        // Function pointers obtained from the bundle must not be called after this, as their code
        // may be unmapped.
        if (handle) dlclose(handle);
    }
    std::string folder;  // absolute, no trailing "/"
    // Null until a load succeeds; this is the one mark of the loaded state.
    void* handle = nullptr;
};

namespace {

std::string gMainFolderOverride;

std::string ApplicationFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "/";
    std::string exe(path, static_cast<std::size_t>(length));
    std::size_t slash = exe.rfind('/');
    // "/opt/app/prog" gives "/opt/app", and "/prog" gives "/" rather than an empty string.
    return slash == 0 || slash == std::string::npos ? std::string("/") : exe.substr(0, slash);
}

// "/a/b//" becomes "/a/b", while "/" stays as it is.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The owner must be root or the effective user, and neither group nor others may write: mode 0755
// passes, 0775 does not.
bool Trusted(const struct stat& st)
{
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The ELF header of the running program's own code: the class, byte order and machine
// that a loadable object must share (provided by the linker).
extern "C" const ElfW(Ehdr) __ehdr_start;

// A read may return fewer bytes than asked, so it goes on until count is reached. An interrupted
// read is repeated; end of file before that point is a failure.
bool ReadFully(int fd, void* buffer, std::size_t count, off_t offset)
{
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0) {
        ssize_t got = pread(fd, bytes, count, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// The object's header names the running program's class, byte order and machine, its
// program headers lie in the file, and so does every load segment's file extent: the
// dynamic loader maps those bytes, and a page past the end of the file would fault on
// first touch inside dlopen.
bool HasLoadableImage(int fd)
{
    struct stat st;
    ElfW(Ehdr) header;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadFully(fd, &header, sizeof header, 0)) return false;
    const ElfW(Ehdr)& own = __ehdr_start;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine)
        return false;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
    // A count of PN_XNUM means the real number is stored elsewhere in the file, and such objects
    // are refused. The offset is compared with the file size first, so the subtraction cannot
    // wrap, and no sum of two file values is formed that could overflow.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM ||
        header.e_phoff > fileSize || std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)) > fileSize - header.e_phoff)
        return false;
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadFully(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), static_cast<off_t>(header.e_phoff)))
        return false;
    for (const ElfW(Phdr) & segment : segments) {
        // In a file of 4096 bytes, a segment at offset 4000 with 200 bytes is refused, as only 96
        // are left.
        if (segment.p_type == PT_LOAD &&
            (segment.p_offset > fileSize || segment.p_filesz > fileSize - segment.p_offset))
            return false;
    }
    return true;
}

}  // namespace

namespace Bundles {

// Takes effect at the next CFBundleGetMainBundle; an empty folder brings back the executable's
// own.
void SetMainBundleFolder(const std::string& folder)
{
    gMainFolderOverride = WithoutTrailingSlash(folder);
}

std::string ExecutablePath(const std::string& bundleFolder)
{
    std::string folder = WithoutTrailingSlash(bundleFolder);
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole string is the name.
    std::string name = folder.substr(folder.rfind('/') + 1);
    constexpr std::string_view kSuffix = ".bundle";
    // "/x/Foo.bundle" leads to "/x/Foo.bundle/Foo.so". A folder called just ".bundle" keeps its
    // name, as nothing would be left of it.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
    return folder + "/" + name + ".so";
}

// Tests the path itself and every folder above it: for "/a/b.so" these are "/a/b.so", "/a" and
// "/". The path must be absolute and already resolved, because a symbolic link at any step is
// refused.
bool IsTrustedLocation(const std::string& resolvedPath)
{
    if (resolvedPath.empty() || resolvedPath[0] != '/') return false;
    std::string path = WithoutTrailingSlash(resolvedPath);
    for (;;) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || !Trusted(st)) return false;
        if (path == "/") return true;
        std::size_t slash = path.rfind('/');
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

bool IsLoadableObject(const std::string& path)
{
    // O_NOFOLLOW refuses a link as the last component, and O_NONBLOCK keeps the open from waiting
    // on a named pipe, which the regular-file check then turns away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool loadable = HasLoadableImage(fd);
    ::close(fd);
    return loadable;
}

}  // namespace Bundles

CFBundleRef CFBundleGetMainBundle()
{
    static OpaqueCFBundle main{std::string()};
    // The object is static, so a release by a caller must not delete it.
    main.immortal = true;
    main.folder = gMainFolderOverride.empty() ? ApplicationFolder() : gMainFolderOverride;
    return &main;
}

CFURLRef CFBundleCopyBuiltInPlugInsURL(CFBundleRef bundle)
{
    if (!bundle) return nullptr;
    // For the root folder the name is dropped, giving "/PlugIns/" and not "//PlugIns/".
    std::string folder = bundle->folder == "/" ? std::string() : bundle->folder;
    return CoreFoundation::CreateURLWithPOSIXPath(folder + "/PlugIns/", true);
}

// Asks only for an absolute path to an existing directory; whether there is anything to load shows
// in CFBundleLoadExecutable. The caller owns the result.
CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL)
{
    if (!bundleURL) return nullptr;
    std::string folder = WithoutTrailingSlash(CoreFoundation::URLPath(bundleURL));
    struct stat st;
    if (folder.empty() || folder[0] != '/' || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    return new OpaqueCFBundle(folder);
}

Boolean CFBundleLoadExecutable(CFBundleRef bundle)
{
    if (!bundle) return false;
    // A second load changes nothing and reports success. A failed one leaves the handle null, so
    // it can be tried again.
    if (bundle->handle) return true;
    std::string folder, executable;
    if (!FilePaths::Resolve(bundle->folder, folder) ||
        !FilePaths::Resolve(Bundles::ExecutablePath(bundle->folder), executable))
        return false;
    struct stat st;
    if (stat(executable.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // These checks come before dlopen because loading already runs the object's initialisers.
    if (!Bundles::IsTrustedLocation(folder) || !Bundles::IsTrustedLocation(executable)) return false;
    if (!Bundles::IsLoadableObject(executable)) return false;
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call, and RTLD_LOCAL
    // keeps the plug-in's names from being used to resolve those of objects loaded later.
    bundle->handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    return bundle->handle != nullptr;
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle)
{
    return bundle && bundle->handle;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
{
    if (!bundle || !bundle->handle || !functionName) return nullptr;
    void* entry = dlsym(bundle->handle, CoreFoundation::StringText(functionName).c_str());
    if (!entry) return nullptr;
    // Only code is an entry: a data symbol of that name, called, would jump into data.
    Dl_info info;
    void* symbolEntry = nullptr;
    // dladdr1 finds the symbol that covers an address, which may begin earlier, so the start must
    // equal the entry before the symbol's type says anything about it.
    if (!dladdr1(entry, &info, &symbolEntry, RTLD_DL_SYMENT) || !symbolEntry || info.dli_saddr != entry) return nullptr;
    const auto* symbol = static_cast<const ElfW(Sym)*>(symbolEntry);
    const unsigned type = ELF64_ST_TYPE(symbol->st_info);
    return type == STT_FUNC || type == STT_GNU_IFUNC ? entry : nullptr;
}
