/*
 * Translates between colon paths and POSIX paths through a table of named volumes. The table sits
 * in one process-wide TableState, filled on first use from the kernel's mount list or injected by
 * SetVolumeTable. ToPOSIX looks a volume up by name and ToColon by longest root; both then check
 * and convert the path component by component. Replacing the table invalidates references and
 * pointers into it, and nothing here locks it.
 */
#include "FilePaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace FilePaths {
namespace {

// mountInfoText is the raw text the system table was built from, kept so that a refresh can tell
// whether anything changed. While injected is set, a refresh leaves the table alone.
struct TableState {
    bool loaded = false;
    bool injected = false;
    std::string mountInfoText;
    std::vector<Volume> table;
};

TableState& State()
{
    static TableState state;
    return state;
}

// Splits on a separator; empty pieces are kept.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    // The result has at least one piece, even for empty text, and "/a" gives "" and "a". The
    // pieces are views, so the text must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// "/a//b/" -> "/a/b"; "/" stays "/". The text must be absolute.
std::string NormalizeRoot(std::string_view path)
{
    std::string out;
    for (std::string_view part : Split(path, '/')) {
        if (part.empty() || part == ".") continue;
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

bool IsBelow(std::string_view path, std::string_view root)
{
    // The byte after the prefix must be a separator, so "/home" covers "/home/x" but not
    // "/homework". Root "/" needs its own case because its separator is already part of the
    // prefix.
    if (root == "/") return !path.empty() && path[0] == '/';
    return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// Mount points that desktop file managers never show as volumes.
bool IsHiddenMountPoint(std::string_view root)
{
    // Tested first because /run/media also lies below the hidden /run.
    if (IsBelow(root, "/run/media")) return false;
    for (std::string_view hidden : {"/proc", "/sys", "/dev", "/run"})
        if (IsBelow(root, hidden)) return true;
    return false;
}

std::string LastComponent(std::string_view root)
{
    std::size_t at = root.rfind('/');
    return std::string(root.substr(at + 1));
}

// Cuts a name to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string CutUTF8(std::string name, std::size_t bytes)
{
    if (name.size() <= bytes) return name;
    // Steps back over continuation bytes to the start of the sequence that would be cut: "aé" (61
    // C3 A9) limited to 2 bytes becomes "a".
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

std::string DecodeMountInfoField(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The kernel writes a space as \040, which gives 0*64 + 4*8 + 0 = 32. A first digit of at
        // most 3 keeps the value within one byte; an incomplete escape is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string ReadFile(const char* path)
{
    // A file that cannot be opened gives an empty string, which later parses to no mounts.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The user's home folder, resolved, when it is a folder; otherwise "".
std::string UsableHome()
{
    // An unset or non-absolute HOME falls back to the password entry of the effective user.
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        struct passwd* entry = getpwuid(geteuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return {};
    char resolved[PATH_MAX];
    if (!realpath(home, resolved)) return {};
    struct stat st;
    if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode) || std::string_view(resolved) == "/")
        return {};  // a home of "/" is no home: the root volume already names it
    return resolved;
}

std::vector<Volume> LoadSystemTable(const std::string& mountInfoText)
{
    std::vector<Mount> mounts;
    for (Mount& mount : ParseMountInfo(mountInfoText)) {
        // Bind mounts of single files (containers mount /etc/hosts so) are no volumes.
        struct stat st;
        // A mount point that cannot be examined is dropped as well. Moving out of the element is
        // fine, since the parsed list is a temporary that ends with the loop.
        if (stat(mount.mountPoint.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) mounts.push_back(std::move(mount));
    }
    return BuildVolumeTable(UsableHome(), mounts);
}

void EnsureLoaded()
{
    // The table counts as loaded even when the mount list could not be read; it then still holds
    // Root, and Home if there is one.
    TableState& state = State();
    if (state.loaded) return;
    state.mountInfoText = ReadFile("/proc/self/mountinfo");
    state.table = LoadSystemTable(state.mountInfoText);
    state.loaded = true;
}

const Volume* FindVolume(std::string_view name)
{
    // The pointer leads into the table and is valid only until the table is replaced.
    for (const Volume& volume : VolumeTable())
        if (volume.name == name) return &volume;
    return nullptr;
}

bool Fail(PathError* error, PathError what)
{
    if (error) *error = what;
    return false;
}

// Checks one colon or POSIX component; an empty one is the caller's business.
bool CheckComponent(std::string_view component, PathError* error)
{
    if (component == "." || component == "..") return Fail(error, PathError::DotComponent);
    if (component.size() > kMaxNameBytes) return Fail(error, PathError::NameTooLong);
    return true;
}

}  // namespace

int ErrnoFor(PathError error)
{
    switch (error) {
    case PathError::None:
        return 0;
    case PathError::UnknownVolume:
        return ENOENT;
    case PathError::NameTooLong:
        return ENAMETOOLONG;
    default:
        return EINVAL;
    }
}

bool IsPseudoFileSystem(std::string_view fsType)
{
    static constexpr std::string_view kPseudo[] = {
        "proc",    "sysfs",           "cgroup",      "cgroup2",    "devpts", "devtmpfs",   "mqueue",
        "debugfs", "tracefs",         "securityfs",  "pstore",     "bpf",    "autofs",     "configfs",
        "fusectl", "hugetlbfs",       "binfmt_misc", "efivarfs",   "nsfs",   "rpc_pipefs", "selinuxfs",
        "nfsd",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
    };
    for (std::string_view pseudo : kPseudo)
        if (fsType == pseudo) return true;
    return false;
}

std::vector<Mount> ParseMountInfo(std::string_view text)
{
    // Each line: id parent major:minor root mount-point options [optional fields] - type source options
    std::vector<Mount> mounts;
    for (std::string_view line : Split(text, '\n')) {
        std::vector<std::string_view> fields;
        for (std::string_view field : Split(line, ' '))
            if (!field.empty()) fields.push_back(field);
        // Six fixed fields come first, then a varying number of optional ones up to a lone "-", so
        // the search starts at index 6. In "36 35 98:0 / /mnt/usb rw - ext4 /dev/sdb rw" the mount
        // point is field 4, the dash field 6 and the type field 7.
        if (fields.size() < 7) continue;
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        if (dash + 1 >= fields.size()) continue;
        mounts.push_back({DecodeMountInfoField(fields[4]), DecodeMountInfoField(fields[dash + 1])});
    }
    return mounts;
}

std::vector<Volume> BuildVolumeTable(const std::string& home, const std::vector<Mount>& mounts)
{
    std::vector<Volume> table;
    if (!home.empty() && home[0] == '/') table.push_back({"Home", NormalizeRoot(home)});
    table.push_back({"Root", "/"});

    auto nameTaken = [&table](const std::string& name) {
        for (const Volume& volume : table)
            if (volume.name == name) return true;
        return false;
    };
    auto rootTaken = [&table](const std::string& root) {
        for (const Volume& volume : table)
            if (volume.root == root) return true;
        return false;
    };

    for (const Mount& mount : mounts) {
        if (mount.mountPoint.empty() || mount.mountPoint[0] != '/' || IsPseudoFileSystem(mount.fsType)) continue;
        std::string root = NormalizeRoot(mount.mountPoint);
        // Only the first mount on a given root is listed, and one mounted exactly on the home
        // folder stays "Home". A root that is not valid UTF-8 is skipped because ToColon refuses
        // such paths anyway.
        if (root == "/" || IsHiddenMountPoint(root) || rootTaken(root) || !IsValidUTF8(root)) continue;
        std::string base = ComponentToColon(LastComponent(root));
        std::string name = base;
        // A second "usb" becomes "usb 2", and a mount point ending in "Home" becomes "Home 2". The
        // base is shortened to make room: a 255-byte name is cut to at most 253 bytes before " 2"
        // is added.
        for (int n = 2; nameTaken(name); ++n) {
            std::string suffix = " " + std::to_string(n);
            name = CutUTF8(base, kMaxNameBytes - suffix.size()) + suffix;
        }
        table.push_back({std::move(name), std::move(root)});
    }
    return table;
}

const std::vector<Volume>& VolumeTable()
{
    EnsureLoaded();
    return State().table;
}

void RefreshVolumeTable()
{
    TableState& state = State();
    if (state.injected) return;
    // A table that was never read is simply loaded now, which makes a second read pointless.
    if (!state.loaded) {
        EnsureLoaded();
        return;
    }
    std::string text = ReadFile("/proc/self/mountinfo");
    // Unchanged text keeps the table and references into it intact. A changed home folder alone is
    // therefore not noticed.
    if (text == state.mountInfoText) return;
    state.mountInfoText = std::move(text);
    state.table = LoadSystemTable(state.mountInfoText);
}

void SetVolumeTable(const std::string& home, const std::vector<Mount>& mounts)
{
    TableState& state = State();
    state.table = BuildVolumeTable(home, mounts);
    state.injected = true;
    // Marking the table as loaded stops EnsureLoaded from overwriting it with the system's.
    state.loaded = true;
}

void UseSystemVolumeTable()
{
    TableState& state = State();
    state.injected = false;
    // Nothing is read here; the next call to VolumeTable loads the system table.
    state.loaded = false;
    state.table.clear();
    state.mountInfoText.clear();
}

std::optional<std::string> ToPOSIX(std::string_view path, PathError* error)
{
    if (error) *error = PathError::None;
    // POSIX paths leave before every check, so neither UTF-8 nor name lengths are verified for
    // them.
    if (!path.empty() && path[0] == '/') return std::string(path);
    if (path.empty() || path[0] == ':') {
        Fail(error, PathError::Relative);
        return std::nullopt;
    }
    if (!IsValidUTF8(path)) {
        Fail(error, PathError::InvalidUTF8);
        return std::nullopt;
    }
    std::size_t colon = path.find(':');
    if (colon == std::string_view::npos) {
        Fail(error, PathError::Relative);
        return std::nullopt;
    }
    const Volume* volume = FindVolume(path.substr(0, colon));
    if (!volume) {
        Fail(error, PathError::UnknownVolume);
        return std::nullopt;
    }

    // Root contributes nothing, because each component adds its own "/" and would otherwise give
    // "//". With Home at /home/u, "Home:" maps to "/home/u/" and "Root:" to "/".
    std::string out = volume->root == "/" ? std::string() : volume->root;
    std::string_view rest = path.substr(colon + 1);
    if (rest.empty()) return out + "/";
    std::vector<std::string_view> components = Split(rest, ':');
    // A trailing ":" yields one empty last piece, which marks a folder and is removed. Any empty
    // piece left after that comes from "::" and is refused. "Home:a:b:" thus splits into a, b and
    // "", and maps to "/home/u/a/b/".
    bool folder = components.back().empty();
    if (folder) components.pop_back();
    for (std::string_view component : components) {
        if (component.empty()) {
            Fail(error, PathError::EmptyComponent);
            return std::nullopt;
        }
        if (!CheckComponent(component, error)) return std::nullopt;
        out += '/';
        out += ComponentToPOSIX(component);
    }
    if (folder) out += '/';
    return out;
}

std::optional<std::string> ToColon(std::string_view posixPath, PathError* error)
{
    if (error) *error = PathError::None;
    if (posixPath.empty() || posixPath[0] != '/') {
        Fail(error, PathError::Relative);
        return std::nullopt;
    }
    if (!IsValidUTF8(posixPath)) {
        Fail(error, PathError::InvalidUTF8);
        return std::nullopt;
    }
    std::vector<std::string_view> components;
    for (std::string_view part : Split(posixPath, '/')) {
        if (part.empty() || part == ".") continue;
        if (!CheckComponent(part, error)) return std::nullopt;
        components.push_back(part);
    }
    // Taken from the original text, since the component list no longer shows a trailing "/" or
    // "/.".
    bool folder = posixPath.back() == '/' || posixPath.ends_with("/.");

    std::string normalized;
    for (std::string_view component : components) {
        normalized += '/';
        normalized += component;
    }
    if (normalized.empty()) normalized = "/";
    int index = VolumeIndexOf(normalized);
    if (index < 0) {
        Fail(error, PathError::UnknownVolume);
        return std::nullopt;
    }
    const Volume& volume = VolumeTable()[static_cast<std::size_t>(index)];
    // Counts the root's own components, which the volume name replaces: "/home/u" splits into 3
    // pieces including the empty first one, so 2 are skipped.
    std::size_t skip = volume.root == "/" ? 0 : Split(volume.root, '/').size() - 1;

    std::string out = volume.name + ":";
    for (std::size_t i = skip; i < components.size(); ++i) {
        if (i > skip) out += ':';
        out += ComponentToColon(components[i]);
    }
    // A volume's own path already ends in ":", so another is added only after a component.
    // "/home/u/tests/" becomes "Home:tests:", while "/home/u/" becomes "Home:".
    if (folder && components.size() > skip) out += ':';
    return out;
}

int VolumeIndexOf(std::string_view posixPath)
{
    if (posixPath.empty() || posixPath[0] != '/') return -1;
    std::string normalized = NormalizeRoot(posixPath);
    const std::vector<Volume>& table = VolumeTable();
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string& root = table[i].root;
        // "/" covers every absolute path, so the longer root has to win: for "/home/u/x",
        // "/home/u" (7 bytes) beats "/" (1). On equal length the earlier entry stays. Symbolic
        // links and ".." are not resolved here.
        if (IsBelow(normalized, root) && (best < 0 || root.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    return best;
}

std::string ComponentToPOSIX(std::string_view component)
{
    std::string out(component);
    // Both characters are ASCII, which never occurs inside a multi-byte UTF-8 sequence, so a
    // bytewise swap keeps the text valid.
    for (char& c : out)
        if (c == '/') c = ':';
    return out;
}

std::string ComponentToColon(std::string_view posixName)
{
    std::string out(posixName);
    for (char& c : out)
        if (c == ':') c = '/';
    return out;
}

bool IsValidUTF8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t code;
        // C0 and C1 could only start overlong forms of ASCII, and F5 upwards would exceed
        // 0x10FFFF, so these lead bytes fall through to the refusal.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes: E2 82 at the end of the text has 2 left with extra =
        // 2 and is refused before p[2] is read.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range; E0 80 80, for
        // example, decodes to 0. Two-byte forms need no test, because C2 already starts at 0x80.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

bool Resolve(const std::string& path, std::string& out)
{
    char resolved[PATH_MAX];
    // On failure `out` keeps its former value.
    if (!realpath(path.c_str(), resolved)) {
        return false;
    }
    out = resolved;
    return true;
}

}  // namespace FilePaths
