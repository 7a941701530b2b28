// An in-process stand-in for the shared-storage plug-ins: one client object and one admin
// object over a shared state.
//
// Files are kept by the path the client is given. With a folder, each file's data lives
// in a file of that folder (named by a serial number); without one ("size-only"), only
// sizes are kept and reads hand out no data, so that 2 GiB files and large fills cost
// nothing. The fake keeps a call log, a ledger of open bandwidth reservations, and lets a
// test make chosen calls of any operation fail.
//
// Path kinds, as this client decides them: a UNC path beginning with portServerPrefix is
// a port-server path; one beginning with varnexPrefix is a Varnex path, converted to
// varnexConverted + the rest with "\" as "/"; a volume is handled when its reference is in
// handledVolumes, its paths converted to macConverted + the path with ":" as "/".
#pragma once

#include "ZORLANAdmin.h"
#include "ZORLANClient.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Both interface objects hold a reference back to this one, so whatever a test does through either
// shows up in the same files, log and ledger. Nothing here takes a lock.
class FakeZorlan {
public:
    enum class Op {
        ConvertFromVarnexPath,
        CheckPortServerPath,
        IsHandledPath,
        InitializeFile,
        CloseFile,
        WriteFile,
        ReadFile,
        GetErrorText,
        ConvertFromMacPath,
        FileExists,
        DeleteFile,
        RenameFile,
        ReserveFileBandwidth,
        ReleaseBandwidth,
        ReservePortServerBandwidth,
        ConvertFromVarnexPathExtended,
        // Stays last, so that its value equals the number of operations before it; a new operation
        // goes above it.
        Count
    };

    // One record serves all operations, so some fields change meaning: count also holds the access
    // bits of an open, the kind of a reservation, or 1 when FileExists was given a record to fill.
    struct Call {
        Op op;
        std::string path;   // the path argument (the old path of a rename)
        std::string path2;  // the new path of a rename; the output of a conversion
        UInt64 offset = 0;
        SInt32 count = 0;
        // For IsHandledPath and ConvertFromMacPath this is the volume reference instead, and a
        // negative one wraps: -1 is stored as 4294967295.
        UInt32 handle = 0;  // file handle or reservation
        SInt64 result = 0;
    };

    // How a failing InitializeFile fails.
    enum class InitFailure { FalseNoHandle, FalseWithHandle, TrueNoHandle };

    // The folder must already exist: opening a backing file does not create directories, and a
    // file whose backing cannot be opened is kept as size-only.
    explicit FakeZorlan(std::string folder = std::string()) : folder_(std::move(folder)) {}
    ~FakeZorlan()
    {
        // Closes and deletes the backing files but leaves the folder itself in place.
        for (auto& [path, file] : files_) RemoveBacking(file);
    }
    // A copy's client and admin would still refer to the original, and both destructors would
    // close the same descriptors.
    FakeZorlan(const FakeZorlan&) = delete;
    FakeZorlan& operator=(const FakeZorlan&) = delete;

    // The returned object is a member of the fake: the caller must not delete it or use it after
    // the fake is gone.
    ZORLANClient* Client() { return &client_; }
    ZORLANAdmin* Admin() { return &admin_; }

    // --- configuration -------------------------------------------------------------
    std::string portServerPrefix = "\\\\ps\\";
    std::string varnexPrefix = "\\\\vx\\";
    std::string varnexConverted = "/varnex/";
    std::string macConverted = "/mac/";
    std::set<SInt16> handledVolumes;
    // Also returned for an unknown handle or a count of 0 or less. An error on the backing file
    // gives -1 whatever is set here.
    SInt32 failedTransferResult = -1;  // what a failing WriteFile or ReadFile returns
    InitFailure initFailure = InitFailure::FalseNoHandle;
    SInt16 throwingVolume = 0;  // IsHandledPath throws for this volume (0: never)

    // Calls first, first + 1, ... first + times - 1 of op (counted from 0) fail; times -1:
    // every call from first on.
    void Fail(Op op, int first = 0, int times = 1) { failures_[op].push_back({first, times}); }

    // A file that is there before the test (size-only data: zeros in a folder).
    void AddFile(const std::string& path, UInt64 size)
    {
        // A path that is already known keeps its entry and is resized. If the backing file cannot
        // take the size, the file counts as empty.
        File& file = Entry(path);
        file.size = size;
        if (file.fd >= 0 && ftruncate(file.fd, static_cast<off_t>(size)) != 0) file.size = 0;
    }

    // --- observation ---------------------------------------------------------------
    std::vector<Call> log;
    std::map<ZORLANReservation, std::string> ledger;  // reservations not yet released
    int badReleases = 0;                              // releases of unknown reservations
    int badCloses = 0;                                // closes of unknown handles

    bool Exists(const std::string& path) const { return files_.count(path) != 0; }
    UInt64 SizeOf(const std::string& path) const
    {
        auto it = files_.find(path);
        // An unknown path and an empty file both give 0; Exists tells them apart.
        return it == files_.end() ? 0 : it->second.size;
    }
    std::vector<unsigned char> Contents(const std::string& path) const
    {
        std::vector<unsigned char> data;
        auto it = files_.find(path);
        // Size-only files have no bytes to show, so the result is empty for them, just as for an
        // unknown path or an incomplete read.
        if (it == files_.end() || it->second.fd < 0) return data;
        data.resize(it->second.size);
        if (pread(it->second.fd, data.data(), data.size(), 0) != static_cast<ssize_t>(data.size())) data.clear();
        return data;
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (auto& [path, file] : files_) paths.push_back(path);
        return paths;
    }
    std::size_t OpenHandles() const { return open_.size(); }
    std::vector<Call> Calls(Op op) const
    {
        std::vector<Call> calls;
        std::copy_if(log.begin(), log.end(), std::back_inserter(calls), [op](const Call& c) { return c.op == op; });
        return calls;
    }
    int CountOf(Op op) const { return static_cast<int>(Calls(op).size()); }
    // Only the log is emptied; the call counters behind Fail, the open handles and the ledger
    // carry on.
    void ClearLog() { log.clear(); }

private:
    // A plain record that does not close its descriptor by itself, so it can be copied during a
    // rename; RemoveBacking does the closing. fd stays -1 for size-only files.
    struct File {
        UInt64 size = 0;
        int fd = -1;
        std::string backing;
    };
    struct Failure {
        int first;
        int times;
    };

    // Each question counts as one call, so an operation may ask only once per call. With first 1
    // and times 2, index 0 passes, 1 and 2 fail, and 3 passes again.
    bool Failing(Op op)
    {
        int index = calls_[op]++;
        for (const Failure& f : failures_[op])
            if (index >= f.first && (f.times < 0 || index < f.first + f.times)) return true;
        return false;
    }

    File& Entry(const std::string& path)
    {
        // An existing entry is returned unchanged, so opening a file again keeps its size and
        // data. References into the map stay valid while other entries come and go.
        auto [it, added] = files_.try_emplace(path);
        if (added && !folder_.empty()) {
            it->second.backing = folder_ + "/file" + std::to_string(serial_++);
            // Truncation clears what an earlier run may have left under the same serial number.
            it->second.fd = ::open(it->second.backing.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        }
        return it->second;
    }
    static void RemoveBacking(File& file)
    {
        if (file.fd >= 0) {
            ::close(file.fd);
            ::unlink(file.backing.c_str());
        }
    }

    static bool Put(const std::string& text, char* out, SInt32 size)
    {
        // All or nothing: "abc" needs a size of 4 for its terminator; with 3 the buffer is left
        // untouched and the result is false.
        if (size <= 0 || text.size() >= static_cast<std::size_t>(size)) return false;
        std::memcpy(out, text.c_str(), text.size() + 1);
        return true;
    }
    static bool StartsWith(const char* path, const std::string& prefix)
    {
        return std::strncmp(path, prefix.c_str(), prefix.size()) == 0;
    }
    std::string VarnexConversion(const char* path) const
    {
        // The caller has checked the prefix, so skipping its length stays within the text. With
        // the default prefixes, \\vx\a\b becomes /varnex/a/b.
        std::string rest(path + varnexPrefix.size());
        std::replace(rest.begin(), rest.end(), '\\', '/');
        return varnexConverted + rest;
    }

    Call& Log(Op op, std::string path = std::string())
    {
        // The reference points into the vector and holds only until the next entry is added, so
        // each operation logs once and fills in that entry afterwards.
        Call& call = log.emplace_back();
        call.op = op;
        call.path = std::move(path);
        return call;
    }

    // --- the client ------------------------------------------------------------------
    class ClientObject final : public ZORLANClient {
    public:
        explicit ClientObject(FakeZorlan& fake) : f(fake) {}

        bool ConvertFromVarnexPath(const char* path, char* out, SInt32 size) override
        {
            Call& call = f.Log(Op::ConvertFromVarnexPath, path);
            // The failure rule is asked first, so a path of another kind also counts as a call.
            bool ok = !f.Failing(Op::ConvertFromVarnexPath) && StartsWith(path, f.varnexPrefix);
            if (ok) {
                std::string converted = f.VarnexConversion(path);  // path and out may be one buffer
                // A buffer that is too small makes the call fail, but the log still receives the
                // whole converted path.
                ok = Put(converted, out, size);
                call.path2 = converted;
            }
            call.result = ok;
            return ok;
        }
        bool CheckPortServerPath(const char* path, char* out, SInt32 size) override
        {
            Call& call = f.Log(Op::CheckPortServerPath, path);
            bool ok = !f.Failing(Op::CheckPortServerPath) && StartsWith(path, f.portServerPrefix);
            if (ok) Put(path, out, size);
            call.result = ok;
            return ok;
        }
        bool IsHandledPath(SInt16 vRefNum) override
        {
            Call& call = f.Log(Op::IsHandledPath);
            call.handle = static_cast<UInt32>(vRefNum);
            // Throws after logging but before the failure rule is asked, so such a call is in the
            // log with result 0 and does not advance the counter.
            if (f.throwingVolume != 0 && vRefNum == f.throwingVolume)
                throw std::runtime_error("the client failed inside IsHandledPath");
            bool ok = !f.Failing(Op::IsHandledPath) && f.handledVolumes.count(vRefNum) != 0;
            call.result = ok;
            return ok;
        }
        bool InitializeFile(UInt32 access, const char* path, ZORLANFileHandle* handle) override
        {
            Call& call = f.Log(Op::InitializeFile, path);
            call.count = static_cast<SInt32>(access);
            *handle = 0;
            // Asked once and kept, because the answer is needed several times below and asking
            // again would count another call.
            bool failing = f.Failing(Op::InitializeFile);
            if (failing && f.initFailure == InitFailure::FalseNoHandle) {
                call.result = false;
                return false;
            }
            // Makes the entry if the path is new, whatever access was asked for.
            File& file = f.Entry(path);
            (void)file;
            // Numbers are not handed out twice, so a handle that was closed is recognised as
            // unknown later.
            ZORLANFileHandle opened = f.nextHandle_++;
            if (failing && f.initFailure == InitFailure::TrueNoHandle) {
                call.result = true;
                return true;
            }
            // The handle is tied to the path, not to the file record; each transfer looks the
            // record up again.
            f.open_[opened] = path;
            *handle = opened;
            call.handle = opened;
            call.result = !failing;
            return !failing;
        }
        void CloseFile(ZORLANFileHandle handle) override
        {
            f.Log(Op::CloseFile).handle = handle;
            // Closing the same handle twice, or closing handle 0, adds to badCloses.
            if (f.open_.erase(handle) == 0) ++f.badCloses;
        }
        SInt32 WriteFile(ZORLANFileHandle handle, UInt32 offsetHigh, UInt32 offsetLow, SInt32 count,
                         const void* data) override
        {
            // The high half is widened before the shift, since shifting a 32-bit value by 32 is
            // undefined. High 1 and low 0 give 4294967296.
            UInt64 offset = (UInt64(offsetHigh) << 32) | offsetLow;
            Call& call = f.Log(Op::WriteFile);
            call.handle = handle;
            call.offset = offset;
            call.count = count;
            auto it = f.open_.find(handle);
            SInt32 result = count;
            if (f.Failing(Op::WriteFile) || it == f.open_.end() || count <= 0) {
                result = f.failedTransferResult;
            } else {
                // Set only for transfers that go ahead; a refused one has an empty path in the
                // log.
                call.path = it->second;
                File& file = f.files_[it->second];
                // Size-only files skip the write and just grow. The size never shrinks here: 200
                // bytes at offset 900 turn 1000 into 1100, while 200 bytes at 0 leave it at 1000.
                if (file.fd >= 0 && pwrite(file.fd, data, count, static_cast<off_t>(offset)) != count)
                    result = -1;
                else
                    file.size = std::max(file.size, offset + UInt64(count));
            }
            call.result = result;
            return result;
        }
        SInt32 ReadFile(ZORLANFileHandle handle, UInt32 offsetHigh, UInt32 offsetLow, SInt32 count,
                        void* buffer) override
        {
            UInt64 offset = (UInt64(offsetHigh) << 32) | offsetLow;
            Call& call = f.Log(Op::ReadFile);
            call.handle = handle;
            call.offset = offset;
            call.count = count;
            auto it = f.open_.find(handle);
            SInt32 result;
            if (f.Failing(Op::ReadFile) || it == f.open_.end() || count <= 0) {
                result = f.failedTransferResult;
            } else {
                call.path = it->second;
                File& file = f.files_[it->second];
                // The comparison keeps the unsigned subtraction from wrapping when the offset lies
                // past the end. With size 1000, offset 900 and count 200 the result is 100; at or
                // past the end it is 0, which is not a failure.
                UInt64 left = offset < file.size ? file.size - offset : 0;
                result = static_cast<SInt32>(std::min<UInt64>(left, UInt64(count)));
                // For a size-only file the count is returned but the buffer is not touched.
                if (result > 0 && file.fd >= 0 && pread(file.fd, buffer, result, static_cast<off_t>(offset)) != result)
                    result = -1;
            }
            call.result = result;
            return result;
        }
        void GetErrorText(ZORLANFileHandle handle, char* out, SInt32 size) override
        {
            f.Log(Op::GetErrorText).handle = handle;
            std::string text = "storage refused handle " + std::to_string(handle);
            if (size > 0) {
                // One byte is kept for the terminator: with size 8 the caller gets "storage".
                std::size_t n = std::min(text.size(), std::size_t(size - 1));
                std::memcpy(out, text.data(), n);
                out[n] = 0;
            }
        }
        void ConvertFromMacPath(SInt16 vRefNum, SInt32 dirID, SInt32 flags, ConstStr255Param path, SInt32 size,
                                char* out) override
        {
            // The path is a counted string: its length is in the first byte and the text follows
            // without needing a terminator.
            std::string colon(reinterpret_cast<const char*>(path + 1), path[0]);
            Call& call = f.Log(Op::ConvertFromMacPath, colon);
            call.handle = static_cast<UInt32>(vRefNum);
            std::string converted = colon;
            std::replace(converted.begin(), converted.end(), ':', '/');
            converted = f.macConverted + converted;
            // A client that cuts what does not fit, as a plain C copy would.
            if (size > 0) {
                std::size_t n = std::min(converted.size(), std::size_t(size - 1));
                std::memcpy(out, converted.data(), n);
                out[n] = 0;
            }
            // Holds the full conversion even when the caller's buffer received a shortened one, so
            // a test can compare the two.
            call.path2 = converted;
        }
        bool FileExists(const char* path, void* information) override
        {
            Call& call = f.Log(Op::FileExists, path);
            call.count = information != nullptr ? 1 : 0;  // the record is there to be filled
            // The caller's record must have room for 64 bytes; it is filled whether or not the
            // file exists.
            if (information != nullptr) std::memset(information, 0x5E, 64);
            bool exists = !f.Failing(Op::FileExists) && f.Exists(path);
            call.result = exists;
            return exists;
        }
        void DeleteFile(const char* path) override
        {
            f.Log(Op::DeleteFile, path);
            auto it = f.files_.find(path);
            // Here the rule is asked only for a path that exists, so deleting an unknown one does
            // not count as a call for Fail. With no return value, a failed delete shows only in
            // the file still being there.
            if (it != f.files_.end() && !f.Failing(Op::DeleteFile)) {
                RemoveBacking(it->second);
                f.files_.erase(it);
            }
        }
        bool RenameFile(const char* oldPath, const char* newPath, SInt32 flags) override
        {
            Call& call = f.Log(Op::RenameFile, oldPath);
            call.path2 = newPath;
            auto it = f.files_.find(oldPath);
            // An existing target is never replaced, and renaming a file to its own name is refused
            // for the same reason.
            bool ok = !f.Failing(Op::RenameFile) && it != f.files_.end() && !f.Exists(newPath);
            if (ok) {
                // Copied before the erase, which destroys the entry that the iterator points to.
                // The descriptor and the backing name move along, so the data itself stays where
                // it is.
                File moved = it->second;
                f.files_.erase(it);
                f.files_[newPath] = moved;
            }
            call.result = ok;
            return ok;
        }

    private:
        FakeZorlan& f;
    };

    // --- the admin -------------------------------------------------------------------
    class AdminObject final : public ZORLANAdmin {
    public:
        explicit AdminObject(FakeZorlan& fake) : f(fake) {}

        ZORLANReservation ReserveFileBandwidth(const char* path, SInt32 kind) override
        {
            return Reserve(Op::ReserveFileBandwidth, path, kind);
        }
        void ReleaseBandwidth(ZORLANReservation reservation) override
        {
            f.Log(Op::ReleaseBandwidth).handle = reservation;
            // Releasing twice, or releasing 0 after a failed reservation, adds to badReleases.
            if (f.ledger.erase(reservation) == 0) ++f.badReleases;
        }
        ZORLANReservation ReservePortServerBandwidth(const char* path, SInt32 kind) override
        {
            return Reserve(Op::ReservePortServerBandwidth, path, kind);
        }
        bool ConvertFromVarnexPathExtended(ZORLANReservation reservation, const char* path, char* out,
                                           SInt32 size) override
        {
            Call& call = f.Log(Op::ConvertFromVarnexPathExtended, path);
            call.handle = reservation;
            // Needs a reservation that is still open, from either kind of reserving call; after
            // its release the same conversion fails.
            bool ok = !f.Failing(Op::ConvertFromVarnexPathExtended) && f.ledger.count(reservation) != 0 &&
                      StartsWith(path, f.varnexPrefix);
            if (ok) {
                std::string converted = f.VarnexConversion(path);
                ok = Put(converted, out, size);
                call.path2 = converted;
            }
            call.result = ok;
            return ok;
        }

    private:
        ZORLANReservation Reserve(Op op, const char* path, SInt32 kind)
        {
            Call& call = f.Log(op, path);
            call.count = kind;
            // 0 means that nothing was reserved: the ledger stays as it was and the log shows
            // handle 0.
            if (f.Failing(op)) return 0;
            ZORLANReservation reservation = f.nextReservation_++;
            f.ledger[reservation] = path;
            call.handle = reservation;
            call.result = reservation;
            return reservation;
        }
        FakeZorlan& f;
    };

    std::string folder_;
    std::map<std::string, File> files_;
    std::map<ZORLANFileHandle, std::string> open_;
    std::map<Op, std::vector<Failure>> failures_;
    std::map<Op, int> calls_;
    // Handles and reservations start far apart, so one passed in place of the other turns up as
    // unknown in a short test.
    ZORLANFileHandle nextHandle_ = 0x100;
    ZORLANReservation nextReservation_ = 0x5000;
    int serial_ = 0;
    // The fake is still being constructed here, which is fine because both constructors only store
    // the reference.
    ClientObject client_{*this};
    AdminObject admin_{*this};
};
