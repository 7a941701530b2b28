/*
 * Implements File Manager calls on top of POSIX ones, naming an entry by volume number, folder ID
 * and name. Incoming names become POSIX paths through FilePaths or AppendRelative;
 * MakeSpecForPOSIXPath turns a path into an FSSpec, and POSIXPathOfSpec goes back. Folder IDs come
 * from a process-wide registry filled as folders are met, so an ID has meaning only within the
 * running process. The registry has no lock.
 */
#include "Files.h"

#include "FilePaths.h"
#include "TextUtils.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Files {
namespace {

constexpr SInt32 kFirstRegisteredID = 100;

// The two members mirror each other, and entries are never removed, because an ID is a position in
// `paths`. An ID goes on naming the same path even after the folder is renamed or deleted.
struct FolderRegistry {
    std::vector<std::string> paths;  // ID kFirstRegisteredID + index
    std::unordered_map<std::string, SInt32> ids;
};

FolderRegistry& Registry()
{
    static FolderRegistry registry;
    return registry;
}

// `out` needs capacity + 1 bytes, and capacity must not exceed 255 because the length is a single
// byte. Longer text is cut.
void StringToPascal(const std::string& text, StringPtr out, std::size_t capacity)
{
    std::size_t length = std::min(text.size(), capacity);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

// Lexical clean-up of an absolute path: "//" and "/./" go, a trailing "/" goes.
// False for "..", which only the file system could resolve.
bool Normalize(const std::string& path, std::string& out)
{
    out.clear();
    std::size_t start = 0;
    // Running up to and including size() lets the empty piece after a trailing "/" end the loop
    // normally. When ".." is met, `out` is left holding only the part before it.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) out = "/";
    return true;
}

std::string Parent(const std::string& normalized)
{
    std::size_t at = normalized.rfind('/');
    // "/a" has its only slash at 0, so its parent is "/"; the parent of "/" is "/" again.
    return at == 0 ? std::string("/") : normalized.substr(0, at);
}

std::string LastName(const std::string& normalized)
{
    return normalized.substr(normalized.rfind('/') + 1);
}

const FilePaths::Volume* VolumeAt(int index)
{
    const auto& table = FilePaths::VolumeTable();
    // Accepts the -1 of a failed lookup and gives null for it. The pointer is valid until the
    // volume table changes.
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? &table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// The folder ID of an absolute, normalized folder path (2 for a volume root).
SInt32 FolderID(const std::string& folder)
{
    const FilePaths::Volume* volume = VolumeAt(FilePaths::VolumeIndexOf(folder));
    // Each volume root shares the one fixed ID, so that ID needs a volume number beside it. Other
    // folders are numbered from 100 in order of first use, and such an ID identifies the folder
    // alone.
    if (volume && volume->root == folder) return Volumes::kRootDirID;
    FolderRegistry& registry = Registry();
    auto found = registry.ids.find(folder);
    if (found != registry.ids.end()) return found->second;
    SInt32 id = kFirstRegisteredID + static_cast<SInt32>(registry.paths.size());
    registry.paths.push_back(folder);
    registry.ids.emplace(folder, id);
    return id;
}

bool IsVolumeRoot(const std::string& normalized, int* index)
{
    int at = FilePaths::VolumeIndexOf(normalized);
    const FilePaths::Volume* volume = VolumeAt(at);
    // Lying on a volume is not enough: "/home/u/x" belongs to the volume at "/home/u" but is not
    // its root. `index` is written only on success.
    if (volume && volume->root == normalized) {
        *index = at;
        return true;
    }
    return false;
}

void FillVolumeSpec(int index, FSSpec* spec)
{
    std::memset(spec, 0, sizeof *spec);
    spec->vRefNum = Volumes::RefNumForIndex(index);
    // This parent ID marks the volume itself; POSIXPathOfSpec then goes by the volume number and
    // ignores the name.
    spec->parID = Volumes::kRootParentID;
    StringToPascal(VolumeAt(index)->name, spec->name, 63);
}

// Appends a relative colon path (":a:b", "a:b" or "name") to a POSIX folder.
bool AppendRelative(std::string folder, std::string_view relative, std::string& out)
{
    // One leading and one trailing ":" are dropped, so ":a:b:" and "a:b" both give folder/a/b. An
    // empty name gives the folder itself.
    if (!relative.empty() && relative[0] == ':') relative.remove_prefix(1);
    bool trailing = !relative.empty() && relative.back() == ':';
    if (trailing) relative.remove_suffix(1);
    if (folder != "/" && folder.back() == '/') folder.pop_back();
    out = folder == "/" ? std::string() : folder;
    if (relative.empty()) {
        if (out.empty()) out = "/";
        return true;
    }
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find(':', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        // An empty part here comes from a doubled colon such as "a::b". `out` may already hold
        // earlier parts when this fails.
        if (part.empty() || part == "." || part == ".." || part.size() > FilePaths::kMaxNameBytes) return false;
        out += '/';
        out += FilePaths::ComponentToPOSIX(part);
        start = end + 1;
    }
    return true;
}

}  // namespace

OSErr MakeSpecForPOSIXPath(const std::string& posixPath, FSSpec* spec)
{
    if (!spec) return paramErr;
    std::memset(spec, 0, sizeof *spec);
    std::string path;
    if (posixPath.empty() || posixPath[0] != '/' || !Normalize(posixPath, path)) return bdNamErr;

    int volumeIndex;
    std::string resolved;
    // The path is tried as written, then with links resolved, so a symbolic link to a volume's
    // root yields the volume and not the link.
    if (IsVolumeRoot(path, &volumeIndex) ||
        (FilePaths::Resolve(path, resolved) && IsVolumeRoot(resolved, &volumeIndex))) {
        FillVolumeSpec(volumeIndex, spec);
        return noErr;
    }

    std::string name = FilePaths::ComponentToColon(LastName(path));
    // A longer name is refused instead of cut, since a cut one could name a different entry.
    if (name.size() > 63) return bdNamErr;
    StringToPascal(name, spec->name, 63);

    std::string parent = Parent(path);
    std::string realParent;
    // Only the parent is resolved, so for a symbolic link the spec names the link itself. If the
    // parent is missing, the spec still carries the name and volume, but its parID stays 0.
    if (!FilePaths::Resolve(parent, realParent)) {
        spec->vRefNum = Volumes::RefNumOfPOSIXPath(parent.c_str());
        return dirNFErr;
    }
    struct stat st;
    if (stat(realParent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        spec->vRefNum = Volumes::RefNumOfPOSIXPath(parent.c_str());
        return dirNFErr;
    }
    spec->vRefNum = Volumes::RefNumOfPOSIXPath(realParent.c_str());
    spec->parID = FolderID(realParent);
    std::string entry = (realParent == "/" ? std::string() : realParent) + "/" + LastName(path);
    // By now the spec is complete, so fnfErr comes with one that POSIXPathOfSpec can turn into the
    // path of an entry yet to be created.
    if (lstat(entry.c_str(), &st) != 0) return ResultForErrno(errno);
    return noErr;
}

std::string FolderPath(SInt16 vRefNum, SInt32 dirID)
{
    // Folder ID 0 counts as the volume's root, and volume 0 as the default volume. For any other
    // ID the volume number is ignored.
    if (dirID == 0 || dirID == Volumes::kRootDirID) {
        int index = vRefNum == 0 ? Volumes::DefaultVolumeIndex() : Volumes::IndexForRefNum(vRefNum);
        const FilePaths::Volume* volume = VolumeAt(index);
        return volume ? volume->root : std::string();
    }
    const FolderRegistry& registry = Registry();
    // ID 100 is entry 0. Smaller IDs go negative and, like IDs not handed out yet, give an empty
    // string.
    SInt32 index = dirID - kFirstRegisteredID;
    if (index < 0 || static_cast<std::size_t>(index) >= registry.paths.size()) return {};
    return registry.paths[static_cast<std::size_t>(index)];
}

std::string POSIXPathOfSpec(const FSSpec& spec)
{
    if (spec.parID == Volumes::kRootParentID) {
        const FilePaths::Volume* volume = VolumeAt(Volumes::IndexForRefNum(spec.vRefNum));
        return volume ? volume->root : std::string();
    }
    std::string folder = FolderPath(spec.vRefNum, spec.parID);
    if (folder.empty()) return {};
    std::string out;
    // Nothing is checked on disk; an empty result means that the volume, folder or name could not
    // be mapped.
    if (!AppendRelative(folder, PascalToString(spec.name), out)) return {};
    return out;
}

}  // namespace Files

using namespace Files;

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec)
{
    if (!spec) return paramErr;
    std::string name = PascalToString(fileName);
    // "Home:a" and "/a" are full paths that ignore vRefNum and dirID; "a" and ":a" are relative to
    // them.
    bool fullPath = !name.empty() && (name[0] == '/' || (name[0] != ':' && name.find(':') != std::string::npos));
    std::string posix;
    if (fullPath) {
        FilePaths::PathError error;
        std::optional<std::string> mapped = FilePaths::ToPOSIX(name, &error);
        if (!mapped) {
            std::memset(spec, 0, sizeof *spec);
            return error == FilePaths::PathError::UnknownVolume ? nsvErr : bdNamErr;
        }
        posix = std::move(*mapped);
    } else {
        // Caught here because FolderPath would take two zeros as the root of the default volume.
        if (vRefNum == 0 && dirID == 0) {
            // No folder given: a relative name has nothing to be relative to.
            std::memset(spec, 0, sizeof *spec);
            return bdNamErr;
        }
        // Checked before FolderPath, whose empty result could not tell an unknown volume from an
        // unknown folder.
        if (vRefNum != 0 && Volumes::IndexForRefNum(vRefNum) < 0) {
            std::memset(spec, 0, sizeof *spec);
            return nsvErr;
        }
        std::string folder = FolderPath(vRefNum, dirID);
        if (folder.empty()) {
            std::memset(spec, 0, sizeof *spec);
            return dirNFErr;
        }
        if (!AppendRelative(folder, name, posix)) {
            std::memset(spec, 0, sizeof *spec);
            return bdNamErr;
        }
    }
    return MakeSpecForPOSIXPath(posix, spec);
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap, FSCatalogInfo* catalogInfo, HFSUniStr255* outName,
                       FSSpec* fsSpec, FSRef* parentRef)
{
    if (!ref) return paramErr;
    const char* path = FSRefPath(*ref);
    struct stat st;
    if (lstat(path, &st) != 0) return ResultForErrno(errno);
    FSSpec spec;
    // Built even when fsSpec is null, because the catalog information takes its volume and parent
    // from it. Its failures end the call, so a name over 63 bytes gives bdNamErr whatever was
    // asked for.
    OSErr result = MakeSpecForPOSIXPath(path, &spec);
    if (result != noErr) return result;
    if (fsSpec) *fsSpec = spec;
    if (outName) {
        std::string colonName;
        std::string normalized;
        int volumeIndex;
        // Normalize runs first and fills `normalized` for both branches; a path with ".." has
        // already been refused by MakeSpecForPOSIXPath.
        if (Normalize(path, normalized) && IsVolumeRoot(normalized, &volumeIndex))
            colonName = VolumeAt(volumeIndex)->name;
        else
            colonName = FilePaths::ComponentToColon(LastName(normalized));
        std::u16string units = TextUtils::UTF8ToUTF16(colonName);
        // The length counts UTF-16 units, not bytes or characters, and no terminator is written.
        outName->length = static_cast<UInt16>(std::min<std::size_t>(units.size(), 255));
        std::memcpy(outName->unicode, units.data(), outName->length * sizeof(UniChar));
    }
    if (parentRef) {
        std::string normalized;
        if (!Normalize(path, normalized) || !SetFSRef(parentRef, Parent(normalized).c_str())) return bdNamErr;
    }
    if (catalogInfo) {
        catalogInfo->nodeFlags = S_ISDIR(st.st_mode) ? kFSNodeIsDirectoryMask : 0;
        catalogInfo->volume = spec.vRefNum;
        catalogInfo->parentDirID = static_cast<UInt32>(spec.parID);
        catalogInfo->dataLogicalSize = static_cast<UInt64>(st.st_size);
    }
    return noErr;
}

OSErr FSDeleteObject(const FSRef* ref)
{
    if (!ref) return paramErr;
    const char* path = FSRefPath(*ref);
    struct stat st;
    if (lstat(path, &st) != 0) return ResultForErrno(errno);
    // Because of lstat, a link to a folder is unlinked and its target stays. rmdir takes only
    // empty folders; a full one reports ENOTEMPTY, which becomes fBsyErr.
    int rc = S_ISDIR(st.st_mode) ? rmdir(path) : unlink(path);
    return rc == 0 ? OSErr(noErr) : ResultForErrno(errno);
}

OSErr PBGetCatInfoSync(CInfoPBRec* paramBlock)
{
    if (!paramBlock) return paramErr;
    HFileInfo& file = paramBlock->hFileInfo;
    // Each exit after the null check goes through this, so ioResult and the return value agree.
    auto finish = [&file](OSErr result) {
        file.ioResult = result;
        return result;
    };

    if (file.ioFDirIndex == 0) {
        std::string name = PascalToString(file.ioNamePtr);
        if (name.empty()) return finish(bdNamErr);
        std::string path;
        if (name[0] == '/' || (name[0] != ':' && name.find(':') != std::string::npos)) {
            FilePaths::PathError error;
            std::optional<std::string> mapped = FilePaths::ToPOSIX(name, &error);
            if (!mapped) return finish(error == FilePaths::PathError::UnknownVolume ? nsvErr : bdNamErr);
            path = std::move(*mapped);
        } else {
            // Unlike FSMakeFSSpec, this accepts volume 0 with folder 0 and looks in the default
            // volume's root.
            std::string folder = FolderPath(file.ioVRefNum, file.ioDirID);
            if (folder.empty()) return finish(dirNFErr);
            if (!AppendRelative(folder, name, path)) return finish(bdNamErr);
        }
        std::string normalized;
        if (!Normalize(path, normalized)) return finish(bdNamErr);
        struct stat st;
        if (lstat(normalized.c_str(), &st) != 0) return finish(ResultForErrno(errno));
        bool folder = S_ISDIR(st.st_mode);
        file.ioFlAttrib = folder ? 0x10 : 0;
        file.ioFlLgLen = folder ? 0 : st.st_size;
        std::string real;
        // A link whose target is gone cannot be resolved, so the path as written stands in for it.
        if (!FilePaths::Resolve(normalized, real)) real = normalized;
        file.ioVRefNum = Volumes::RefNumOfPOSIXPath(real.c_str());
        if (folder) {
            // Overwrites the folder ID that was an input, so a caller reusing the block for
            // another name in the same folder must set it again.
            file.ioDirID = FolderID(real);
            // A volume root gets the fixed parent ID, since its POSIX parent can lie on another
            // volume: /media/usb has /media, which may belong to Root.
            file.ioFlParID = file.ioDirID == Volumes::kRootDirID ? Volumes::kRootParentID : FolderID(Parent(real));
        } else {
            file.ioFlParID = FolderID(Parent(real));
        }
        return finish(noErr);
    }

    // A negative index describes the folder given by ioDrDirID. The name is output only here, and
    // its buffer must hold 256 bytes.
    if (file.ioFDirIndex < 0) {
        DirInfo& dir = paramBlock->dirInfo;
        std::string folder = FolderPath(dir.ioVRefNum, dir.ioDrDirID);
        struct stat st;
        if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return finish(dirNFErr);
        int volumeIndex;
        std::string name;
        if (IsVolumeRoot(folder, &volumeIndex)) {
            name = VolumeAt(volumeIndex)->name;
            dir.ioDrParID = Volumes::kRootParentID;
            // Turns an incoming 0 into the real root ID.
            dir.ioDrDirID = Volumes::kRootDirID;
        } else {
            volumeIndex = FilePaths::VolumeIndexOf(folder);
            name = FilePaths::ComponentToColon(LastName(folder));
            dir.ioDrParID = FolderID(Parent(folder));
        }
        dir.ioVRefNum = Volumes::RefNumForIndex(volumeIndex);
        dir.ioFlAttrib = 0x10;
        if (dir.ioNamePtr) StringToPascal(name, dir.ioNamePtr, 255);
        return finish(noErr);
    }
    // Positive indexes, which would step through a folder's entries, are refused.
    return finish(paramErr);
}
