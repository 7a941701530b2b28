// The one mapping between the program's colon-style volume paths and POSIX paths.
//
// A colon path is "Volume:folder:file"; a folder's path ends in ":" ("Home:tests:").
// Volumes, in this order: "Home" (the user's home folder), "Root" (/), then the other
// mounted file systems of /proc/self/mountinfo, each named by the last component of its
// mount point and made unique with " 2", " 3", ... Pseudo file systems (see
// IsPseudoFileSystem) and mount points below /proc, /sys, /dev and /run (except
// /run/media) are left out, as desktop file managers leave them out.
//
// Rules, both ways:
//  - A path that begins with "/" is a POSIX path and passes through unchanged.
//  - A "/" inside a colon component is a ":" in the POSIX name, and back.
//  - A POSIX path maps back by its longest volume prefix, so ~/tests/ is "Home:tests:".
//  - Refused (the ordinary failure): an unknown volume, an empty component ("::"), a
//    relative path (no volume, or a leading ":"), the components "." and ".." (they have
//    no meaning in a colon path and would step out of the named folder on Linux),
//    invalid UTF-8, and any name over 255 bytes.
// Volume names are matched exactly (case-sensitively).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FilePaths {

inline constexpr std::size_t kMaxNameBytes = 255;

// Why a path could not be mapped.
enum class PathError {
    None,
    UnknownVolume,
    EmptyComponent,  // "::" or an empty volume name
    Relative,        // no volume named, or a Mac-relative ":name"
    DotComponent,    // "." or ".."
    InvalidUTF8,
    NameTooLong,  // a component over 255 bytes
};

// The errno that the POSIX calls report for a mapping failure.
int ErrnoFor(PathError error);

// The absolute path with every symbolic link, "." and ".." resolved (realpath); false
// when the path does not exist.
bool Resolve(const std::string& path, std::string& out);

struct Volume {
    std::string name;  // colon form, never empty, never containing ":"
    std::string root;  // absolute POSIX path, no trailing "/" except for "/" itself
};

struct Mount {
    std::string mountPoint;
    std::string fsType;
};

// True for the kernel's and the desktop's pseudo file systems, which are never volumes:
// proc, sysfs, cgroup, cgroup2, devpts, devtmpfs, mqueue, debugfs, tracefs, securityfs,
// pstore, bpf, autofs, configfs, fusectl, hugetlbfs, binfmt_misc, efivarfs, nsfs,
// rpc_pipefs, selinuxfs, nfsd, fuse.gvfsd-fuse, fuse.portal, fuse.lxcfs. Memory file
// systems that hold files (tmpfs, ramfs) are real volumes unless hidden by their place.
bool IsPseudoFileSystem(std::string_view fsType);
// The mounts listed by a /proc/self/mountinfo text, in its order (octal escapes decoded).
std::vector<Mount> ParseMountInfo(std::string_view text);
// The volume table for a home folder ("" for none) and a list of mounts: Home, Root, then
// every mount that is not pseudo, not hidden and not already listed, with unique names.
std::vector<Volume> BuildVolumeTable(const std::string& home, const std::vector<Mount>& mounts);

// The table in force. The system table is read on first use and again by RefreshVolumeTable.
const std::vector<Volume>& VolumeTable();
// Re-reads the system's mounts when the system table is in force (an injected table stays).
void RefreshVolumeTable();
// Installs the table built from a home folder and mounts (tests; nothing is checked on disk).
void SetVolumeTable(const std::string& home, const std::vector<Mount>& mounts);
// Returns to the system's table.
void UseSystemVolumeTable();

// Colon path (or "/" path) to POSIX path. A folder path keeps its trailing "/".
std::optional<std::string> ToPOSIX(std::string_view path, PathError* error = nullptr);
// Absolute POSIX path to colon path ("//" and "/./" are read as "/"; ".." is refused).
std::optional<std::string> ToColon(std::string_view posixPath, PathError* error = nullptr);

// The 0-based index in VolumeTable() of the volume whose root is the longest prefix of an
// absolute POSIX path; -1 for none (a relative path, or an empty table).
int VolumeIndexOf(std::string_view posixPath);

// One colon component to its POSIX name and back ("/" <-> ":").
std::string ComponentToPOSIX(std::string_view component);
std::string ComponentToColon(std::string_view posixName);

bool IsValidUTF8(std::string_view text);

// Installs a table for the lifetime of the object, then returns to the system's.
class ScopedVolumeTable {
public:
    ScopedVolumeTable(const std::string& home, const std::vector<Mount>& mounts) { SetVolumeTable(home, mounts); }
    ~ScopedVolumeTable() { UseSystemVolumeTable(); }
    ScopedVolumeTable(const ScopedVolumeTable&) = delete;
    ScopedVolumeTable& operator=(const ScopedVolumeTable&) = delete;
};

}  // namespace FilePaths
