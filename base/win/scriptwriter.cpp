#include "scriptwriter.h"

#include <cerrno>
#include <io.h>
#include <mutex>
#include <random>
#include <set>
#include <winternl.h>

#include "folders.h"
#include "platform.h"
#include "processguard.h"
#include "win/winapi.h"

// The writer's Windows half. A regular file (or a new one) is written to a temporary
// ".NAME.zd7240-XXXXXX.tmp" beside it, flushed to the disk and renamed over the target
// (MoveFileExW, replacing). The temporary is open with every share mode but writing,
// so the interrupt handler (and the rename) may remove or move it while it is open,
// and it carries a lock on one byte far past its end while it is written: another
// run's clean-up removes only the temporaries of ours that nobody holds so. Devices
// (NUL, CON, COM1, "\\.\..." names) are written into. Windows has no unnamed files,
// no owners or modes to carry over and no folder that takes changes of a file but no
// new name, so the targets are Replace, Direct or Descriptor only.

namespace zd7240 {

namespace platform {

int WriteAll(int fd, const char* data, std::size_t size) {
    const HANDLE handle = win::HandleOf(fd);
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr))
            return win::LastErrno();
        if (written == 0)
            return EIO;
        data += written;
        size -= written;
    }
    return 0;
}

int WritePieces(int fd, const Piece* pieces, std::size_t count) {
    // Windows gathers only into unbuffered files of whole pages: one call per piece.
    for (std::size_t i = 0; i < count; ++i) {
        if (const int error = WriteAll(fd, pieces[i].data, pieces[i].size))
            return error;
    }
    return 0;
}

std::ptrdiff_t ReadAt(int fd, char* data, std::size_t size, std::uint64_t at) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(win::HandleOf(fd), data, want, &got, &where)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        errno = win::LastErrno();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

int CopyStart(int from, int to, std::uint64_t length) {
    char buffer[65536];
    std::uint64_t at = 0;
    while (length > 0) {
        const std::size_t want =
            length < sizeof buffer ? static_cast<std::size_t>(length) : sizeof buffer;
        const std::ptrdiff_t n = ReadAt(from, buffer, want, at);
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (const int error = WriteAll(to, buffer, static_cast<std::size_t>(n)))
            return error;
        at += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return 0;
}

int CloseFile(int fd) {
    return _close(fd) != 0 ? errno : 0;
}

int SyncFile(int fd) {
    const HANDLE handle = win::HandleOf(fd);
    // Consoles, pipes and devices have nothing to flush to a disk.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return 0;
    return FlushFileBuffers(handle) ? 0 : win::LastErrno();
}

int RemoveFile(const std::string& path) {
    if (DeleteFileW(win::Wide(path).c_str()))
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : win::ErrnoOf(error);
}

std::thread StartQuietThread(std::function<void()> body) {
    // Console control events come on a thread of their own: nothing to keep away.
    return std::thread(std::move(body));
}

void RandomBytes(unsigned char* bytes, std::size_t size) {
    static std::mutex mutex;
    static std::random_device source;
    std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(source());
}

} // namespace platform

namespace {

std::string DirName(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    if (at == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "." : ".";
    return FolderBefore(path, at);
}

std::string BaseName(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    if (at == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
    return path.substr(at + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    return !dir.empty() && IsPathSeparator(dir.back()) ? dir + name : dir + "\\" + name;
}

// The one byte a writer holds locked on its temporary, far past anything written: the
// lock says "in use" without standing in the way of the file's own reads and writes.
constexpr DWORD kLockLow = 0xFFFFFFFE;
constexpr DWORD kLockHigh = 0x7FFFFFFF;

bool LockTemporary(HANDLE handle, bool wait) {
    OVERLAPPED where{};
    where.Offset = kLockLow;
    where.OffsetHigh = kLockHigh;
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    return LockFileEx(handle, flags, 0, 1, 0, &where) != 0;
}

// Removes temporaries of ours in `dir` that no live writer holds locked (left by a run
// that was ended). Each folder once per process.
void RemoveStaleTemporaries(const std::string& dir) {
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done.insert(dir).second)
            return;
    }
    std::vector<std::string> ours;
    ListFolder(dir, [&ours](const char* name, bool plainFile) {
        if (plainFile && platform::IsOurTemporary(name))
            ours.emplace_back(name);
    });
    for (const std::string& name : ours) {
        const std::string path = JoinPath(dir, name);
        const HANDLE handle = win::OpenPath(path, GENERIC_READ | DELETE, OPEN_EXISTING,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
        if (handle == INVALID_HANDLE_VALUE)
            continue;
        if (LockTemporary(handle, false)) {
            // Nobody writes it: removed once this handle closes.
            FILE_DISPOSITION_INFO dispose{TRUE};
            SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
        }
        CloseHandle(handle);
    }
}

// The handle standard output or standard error is open on when it is the file `id`.
int StandardStreamOf(const win::FileId& id) {
    for (const int fd : {1, 2}) {
        win::FileId open;
        if (win::IdOf(win::HandleOf(fd), open) && open == id)
            return fd;
    }
    return -1;
}

// The name of the file a link (a reparse point) leads to; `path` itself for others.
std::string FinalPath(const std::string& path, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    const HANDLE handle = win::OpenPath(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring name(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(handle);
    if (n == 0 || n >= name.size())
        return path;
    name.resize(n);
    std::string final = win::Utf8(name);
    if (final.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + final.substr(8);
    if (final.starts_with("\\\\?\\"))
        return final.substr(4);
    return final;
}

std::uint64_t VolumeOf(const std::string& folder) {
    const HANDLE handle = win::OpenPath(folder, 0, OPEN_EXISTING,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return known ? info.dwVolumeSerialNumber : 0;
}

// Resolve of the POSIX half, for Windows: where a target leads and how it is written.
TargetPlan Resolve(const std::string& path) {
    const auto fail = [&path](FileError::Kind kind, int error) -> TargetPlan {
        throw FileError(kind, DescribeFileError(kind, path, error), error);
    };
    TargetPlan plan;
    if (path.empty())
        return fail(FileError::Kind::Create, ENOENT);
    if (win::IsDeviceName(path)) {
        plan.kind = TargetPlan::Kind::Direct;
        plan.target = path;
        return plan;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    plan.exists = GetFileAttributesExW(win::Wide(path).c_str(), GetFileExInfoStandard, &data) != 0;
    if (!plan.exists) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return fail(FileError::Kind::Create, win::ErrnoOf(error));
    }
    if (plan.exists) {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return fail(FileError::Kind::Create, EISDIR);
        // Read-only refuses writing to everyone, administrators included (Wine run as
        // root would otherwise open it).
        if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            return fail(FileError::Kind::Create, EACCES);
        // The target itself must be writable (not read-only, not held by a program that
        // shares no writing); the probe also tells whether it is standard output.
        const HANDLE probe = win::OpenPath(path, GENERIC_WRITE, OPEN_EXISTING);
        if (probe == INVALID_HANDLE_VALUE)
            return fail(FileError::Kind::Create, win::LastErrno());
        win::FileId id;
        const bool known = win::IdOf(probe, id);
        const DWORD type = GetFileType(probe);
        CloseHandle(probe);
        if (const int fd = known ? StandardStreamOf(id) : -1; fd >= 0) {
            if (!TakesWrites(fd))
                return fail(FileError::Kind::Write, EBADF);
            plan.kind = TargetPlan::Kind::Descriptor;
            plan.descriptor = fd;
            plan.target = path;
            return plan;
        }
        if (type != FILE_TYPE_DISK) {
            plan.kind = TargetPlan::Kind::Direct;
            plan.target = path;
            return plan;
        }
    }
    plan.target = plan.exists ? FinalPath(path, data.dwFileAttributes) : path;
    const std::string base = BaseName(plan.target);
    if (base.empty() || base == "." || base == "..")
        return fail(FileError::Kind::Create, EISDIR);
    const std::string dir = DirName(plan.target);
    if (!plan.exists) {
        const DWORD folder = GetFileAttributesW(win::Wide(dir).c_str());
        if (folder == INVALID_FILE_ATTRIBUTES)
            return fail(FileError::Kind::Create, win::LastErrno());
        if ((folder & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return fail(FileError::Kind::Create, ENOTDIR);
        if (base.size() > 255)
            return fail(FileError::Kind::Create, ENAMETOOLONG);
    }
    plan.kind = TargetPlan::Kind::Replace;
    plan.device = VolumeOf(dir);
    plan.size = plan.exists
                    ? (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
                    : 0;
    return plan;
}

} // namespace

bool TakesWrites(int fd) {
    const HANDLE handle = win::HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return false;
    // The access the handle was opened with; a console handle is not an object the
    // question applies to, and takes writes when it is an output.
    PUBLIC_OBJECT_BASIC_INFORMATION info{};
    ULONG size = 0;
    if (NtQueryObject(handle, ObjectBasicInformation, &info, sizeof info, &size) < 0)
        return true;
    return (info.GrantedAccess & (FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_WRITE)) != 0;
}

int NamedDescriptor(const std::string&) {
    // Windows has no names for a process's own descriptors ("-" is standard output).
    return -1;
}

TargetPlan PlanTarget(const std::string& path) {
    return Resolve(path);
}

void ScriptWriter::Open(const std::string& path) {
    TargetPlan plan;
    try {
        plan = Resolve(path);
    } catch (const FileError&) {
        Discard();
        throw;
    }
    target_ = plan.target;
    switch (plan.kind) {
    case TargetPlan::Kind::Descriptor:
        fd_ = plan.descriptor;
        ownsFd_ = false;
        return;
    case TargetPlan::Kind::Direct:
    case TargetPlan::Kind::InPlace:
        OpenDirect(target_, 0);
        return;
    case TargetPlan::Kind::Replace:
        break;
    }
    existed_ = plan.exists;
    const std::string dir = DirName(target_);
    if (plan.exists) {
        // Compared with the new bytes as they are written: an unchanged file is kept.
        // Shared for deletion, so that this handle never stands in the way of the rename.
        const HANDLE old = win::OpenPath(target_, GENERIC_READ, OPEN_EXISTING);
        if (old != INVALID_HANDLE_VALUE) {
            const int oldFd = win::DescriptorOf(old, true);
            if (oldFd >= 0) {
                old_ = std::make_unique<OldContent>();
                old_->fd = oldFd;
                old_->size = plan.size;
            }
        }
    }
    RemoveStaleTemporaries(dir);
    for (int attempt = 0;; ++attempt) {
        std::string temp =
            JoinPath(dir, platform::TempPrefix(BaseName(target_)) + platform::RandomTag() +
                              std::string(platform::kTempSuffix));
        // Every share mode but writing: the interrupt handler may remove it and the
        // rename may move it while this handle is open.
        const HANDLE handle = win::OpenPath(temp, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 8)
                continue;
            Fail(FileError::Kind::Create, path_, win::ErrnoOf(error));
        }
        LockTemporary(handle, true);
        fd_ = win::DescriptorOf(handle, false);
        if (fd_ < 0) {
            platform::RemoveFile(temp);
            Fail(FileError::Kind::Create, path_, EMFILE);
        }
        tempPath_ = std::move(temp);
        break;
    }
    tempSlot_ = RegisterTemporary(tempPath_);
}

void ScriptWriter::OpenDirect(const std::string& path, int) {
    const HANDLE handle =
        win::OpenPath(path, GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (handle == INVALID_HANDLE_VALUE)
        Fail(FileError::Kind::Create, path_, win::LastErrno());
    fd_ = win::DescriptorOf(handle, false);
    if (fd_ < 0)
        Fail(FileError::Kind::Create, path_, EMFILE);
}

void ScriptWriter::Release() {
    if (done_ || !finished_ || fd_ < 0)
        return;
    platform::CloseFile(fd_);
    fd_ = -1;
}

void ScriptWriter::Place() {
    if (done_)
        return;
    Finish();
    if (done_)
        return;
    if (unchanged_) {
        done_ = true;
        return;
    }
    if (!tempPath_.empty()) {
        // The old file's attributes (hidden, archive, not indexed) go to the new one.
        if (existed_) {
            const DWORD attributes = GetFileAttributesW(win::Wide(target_).c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES)
                SetFileAttributesW(win::Wide(tempPath_).c_str(),
                                   attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                 FILE_ATTRIBUTE_ARCHIVE |
                                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
        }
        if (!MoveFileExW(win::Wide(tempPath_).c_str(), win::Wide(target_).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            Fail(FileError::Kind::Write, path_, win::LastErrno());
        ForgetTemporary(tempSlot_);
        tempSlot_ = -1;
        tempPath_.clear();
    }
    if (fd_ >= 0)
        platform::CloseFile(fd_);
    fd_ = -1;
    done_ = true;
}

} // namespace zd7240
