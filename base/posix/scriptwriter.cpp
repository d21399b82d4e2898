#include "scriptwriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform.h"
#include "processguard.h"

namespace zd7240 {

namespace platform {

int WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t off = 0;
    while (off < size) {
        const ssize_t n = ::write(fd, data + off, size - off);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        off += static_cast<std::size_t>(n);
    }
    return 0;
}

int WritePieces(int fd, const Piece* pieces, std::size_t count) {
    // Only the writer's thread gathers: one list, kept between calls.
    thread_local std::vector<iovec> iovecs;
    iovecs.clear();
    for (std::size_t i = 0; i < count; ++i)
        iovecs.push_back({const_cast<char*>(pieces[i].data), pieces[i].size});
    std::size_t first = 0;
    while (first < iovecs.size()) {
        const int n = static_cast<int>(std::min<std::size_t>(iovecs.size() - first, IOV_MAX));
        const ssize_t written = ::writev(fd, iovecs.data() + first, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Past what was written: whole pieces, then into the first one left.
        std::size_t done = static_cast<std::size_t>(written);
        while (first < iovecs.size() && done >= iovecs[first].iov_len)
            done -= iovecs[first++].iov_len;
        if (done > 0) {
            iovecs[first].iov_base = static_cast<char*>(iovecs[first].iov_base) + done;
            iovecs[first].iov_len -= done;
        }
    }
    return 0;
}

std::ptrdiff_t ReadAt(int fd, char* data, std::size_t size, std::uint64_t at) {
    for (;;) {
        const ssize_t n = pread(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

int CopyStart(int from, int to, std::uint64_t length) {
    loff_t at = 0;
    while (length > 0) {
        const ssize_t n = copy_file_range(from, &at, to, nullptr, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            break; // copied by hand below
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO; // the old file became shorter meanwhile
        length -= static_cast<std::uint64_t>(n);
    }
    char buffer[65536];
    while (length > 0) {
        const std::size_t want =
            length < sizeof buffer ? static_cast<std::size_t>(length) : sizeof buffer;
        const ssize_t n = pread(from, buffer, want, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (const int error = platform::WriteAll(to, buffer, static_cast<std::size_t>(n)))
            return error;
        at += n;
        length -= static_cast<std::uint64_t>(n);
    }
    return 0;
}

int CloseFile(int fd) {
    // After EINTR the descriptor is closed all the same (Linux): nothing was lost.
    return close(fd) != 0 && errno != EINTR ? errno : 0;
}

int SyncFile(int fd) {
    return fsync(fd) != 0 ? errno : 0;
}

int RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

std::thread StartQuietThread(std::function<void()> body) {
    sigset_t interrupts, previous;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&interrupts, signal);
    pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

void RandomBytes(unsigned char* bytes, std::size_t size) {
    if (getrandom(bytes, size, 0) == static_cast<ssize_t>(size))
        return;
    static std::atomic<unsigned> counter{0};
    const unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u + counter++;
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
}

} // namespace platform

namespace {

std::string DirName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The target of one symbolic link as a path, or an empty string when `path` is no link.
std::string ReadLink(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {};
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n <= 0)
        return {};
    link.resize(static_cast<std::size_t>(n));
    return link[0] == '/' ? link : DirName(path) + "/" + link;
}

// Follows a chain of symbolic links to the file they name, which may not exist yet.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::string next = ReadLink(path);
        if (next.empty())
            return path;
        path = std::move(next);
    }
    return path; // a loop: opening it reports the system's error
}

// When `path` names one of this process's own open descriptors, directly or through
// links (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N), its
// number; otherwise -1. Such a name must be written through the descriptor: opened
// anew it would truncate a file the shell opened for appending, or replace the file
// behind it while the shell and the rest of the command line go on writing the old one.
int OwnDescriptor(std::string path) {
    const std::string self = "/proc/" + std::to_string(getpid());
    for (int hops = 0; hops < 40; ++hops) {
        const std::string base = BaseName(path);
        if (IsDecimal(base)) {
            char resolved[PATH_MAX];
            if (realpath(DirName(path).c_str(), resolved)) {
                const std::string_view dir = resolved;
                if (dir == self + "/fd" ||
                    (dir.starts_with(self + "/task/") && dir.ends_with("/fd")))
                    return std::stoi(base);
            }
        }
        std::string next = ReadLink(path);
        if (next.empty())
            return -1;
        path = std::move(next);
    }
    return -1;
}

// Standard output or standard error when the file `st` describes is the one either
// leads to (the target was named by another of its names), else -1.
int StandardStreamOf(const struct stat& st) {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (fstat(fd, &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino)
            return fd;
    }
    return -1;
}

// Removes temporaries left in `dir` by a run that was killed: our own names only, and
// only those nobody holds locked (a live writer holds the lock on its temporary for as
// long as it exists). Each folder is read once per process, so writing many files
// into one folder does not read it again for each.
void RemoveStaleTemporaries(const std::string& dir) {
    static std::mutex mutex;
    // Keyed by the name too: a folder removed and another made may reuse its inode.
    static std::set<std::tuple<dev_t, ino_t, std::string>> done;
    struct stat folderStat {};
    if (stat(dir.c_str(), &folderStat) != 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done.insert({folderStat.st_dev, folderStat.st_ino, dir}).second)
            return;
    }
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!platform::IsOurTemporary(name))
            continue;
        const std::string path = dir + "/" + std::string(name);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {
        }, named{};
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlink(path.c_str());
        close(fd);
    }
    closedir(folder);
}

// Gives the unnamed file open as `fd` the name `path`, which must not exist.
bool LinkUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0)
        return false;
    // Without /proc, by the descriptor itself (allowed to privileged processes only).
    return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// True when `path` names a file that can be written but not replaced by a rename:
// its folder is not writable, or it is sticky and neither the file nor the folder
// belongs to us.
bool CannotReplace(const std::string& dir, const struct stat& file) {
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return errno == EACCES || errno == EROFS || errno == EPERM;
    struct stat folder {};
    if (stat(dir.c_str(), &folder) != 0)
        return false;
    const uid_t me = geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && folder.st_uid != me;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Where a target leads and how it will be written, found without creating or opening
// anything but a regular file's probe. Every reason the writer has to refuse a target
// before its first byte is asked here, so that a check made ahead of writing (a dry
// run, a run of many files) refuses what writing would.
struct Resolved {
    TargetPlan plan;
    struct stat st {}; // the existing file, when plan.exists
};

Resolved Resolve(const std::string& path) {
    const auto fail = [&path](FileError::Kind kind, int error) -> Resolved {
        throw FileError(kind, DescribeFileError(kind, path, error), error);
    };
    Resolved r;
    TargetPlan& plan = r.plan;
    if (path.empty())
        return fail(FileError::Kind::Create, ENOENT);
    const auto descriptor = [&](int fd) {
        // A descriptor open for reading only cannot take the script: that is also what
        // a closed standard stream has become (processguard.h), and its script would be
        // lost.
        if (!TakesWrites(fd))
            fail(FileError::Kind::Write, EBADF);
        plan.kind = TargetPlan::Kind::Descriptor;
        plan.descriptor = fd;
        plan.target = path;
        return r;
    };
    if (const int fd = OwnDescriptor(path); fd >= 0)
        return descriptor(fd);

    // What the name leads to, links followed: a link loop, a folder that cannot be
    // searched, a plain file used as a folder or a name too long fail here with the
    // system's description.
    plan.exists = stat(path.c_str(), &r.st) == 0;
    if (!plan.exists && errno != ENOENT)
        return fail(FileError::Kind::Create, errno);
    if (plan.exists) {
        if (const int fd = StandardStreamOf(r.st); fd >= 0)
            return descriptor(fd);
        if (S_ISDIR(r.st.st_mode))
            return fail(FileError::Kind::Create, EISDIR);
        if (!S_ISREG(r.st.st_mode)) {
            // A device, pipe or terminal: nothing to replace; written straight into,
            // opened by the name as given. Opening a FIFO would wait for its reader,
            // so only the permission is asked here.
            if (access(path.c_str(), W_OK) != 0)
                return fail(FileError::Kind::Create, errno);
            plan.kind = TargetPlan::Kind::Direct;
            plan.target = path;
            return r;
        }
    }
    plan.target = FollowLinks(path);
    const std::string base = BaseName(plan.target);
    // "d/", "d//" and "d/." name a folder (existing or not), never a file in it.
    if (base.empty() || base == "." || base == "..")
        return fail(FileError::Kind::Create, EISDIR);
    const std::string dir = DirName(plan.target);
    if (plan.exists) {
        // The target itself must be writable, as truncating it in place would require.
        const int probe = open(plan.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (probe < 0)
            return fail(FileError::Kind::Create, errno);
        close(probe);
        if (CannotReplace(dir, r.st)) {
            plan.kind = TargetPlan::Kind::InPlace;
            plan.size = static_cast<std::uint64_t>(r.st.st_size);
            return r;
        }
    } else {
        // A new file: its folder must be there, be a folder and take a file of this
        // name (a dangling link's target may lie in a folder that is none of these).
        struct stat folder {};
        if (stat(dir.c_str(), &folder) != 0)
            return fail(FileError::Kind::Create, errno);
        if (!S_ISDIR(folder.st_mode))
            return fail(FileError::Kind::Create, ENOTDIR);
        if (access(dir.c_str(), W_OK | X_OK) != 0)
            return fail(FileError::Kind::Create, errno);
        const long nameMax = pathconf(dir.c_str(), _PC_NAME_MAX);
        if ((nameMax > 0 && base.size() > static_cast<std::size_t>(nameMax)) ||
            plan.target.size() >= PATH_MAX)
            return fail(FileError::Kind::Create, ENAMETOOLONG);
    }
    plan.kind = TargetPlan::Kind::Replace;
    struct stat folder {};
    if (stat(dir.c_str(), &folder) == 0)
        plan.device = static_cast<std::uint64_t>(folder.st_dev);
    plan.size = plan.exists ? static_cast<std::uint64_t>(r.st.st_size) : 0;
    return r;
}

} // namespace

bool TakesWrites(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

int NamedDescriptor(const std::string& path) {
    return OwnDescriptor(path);
}

TargetPlan PlanTarget(const std::string& path) {
    return Resolve(path).plan;
}

void ScriptWriter::Open(const std::string& path) {
    Resolved r;
    try {
        r = Resolve(path);
    } catch (const FileError&) {
        Discard();
        throw;
    }
    const TargetPlan& plan = r.plan;
    target_ = plan.target;
    switch (plan.kind) {
    case TargetPlan::Kind::Descriptor:
        fd_ = plan.descriptor;
        ownsFd_ = false;
        return;
    case TargetPlan::Kind::Direct:
        OpenDirect(path, O_TRUNC);
        return;
    case TargetPlan::Kind::InPlace:
        // As `echo > file` would: the file is rewritten in place, so a failure on the
        // way leaves it cut short rather than as it was.
        OpenDirect(target_, O_TRUNC);
        return;
    case TargetPlan::Kind::Replace:
        break;
    }
    const bool exists = plan.exists;
    const struct stat& st = r.st;
    const std::string dir = DirName(target_);
    existed_ = exists;
    if (exists) {
        // Compared with the new bytes as they are written: an unchanged file is kept.
        const int oldFd = open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (oldFd >= 0) {
            old_ = std::make_unique<OldContent>();
            old_->fd = oldFd;
            old_->size = static_cast<std::uint64_t>(st.st_size);
        }
    }
    RemoveStaleTemporaries(dir);
    // Preferably a file without a name, which a killed run cannot leave behind; it is
    // named only when complete. Where the file system has no such files, a named
    // temporary, locked while it is written so that no clean-up takes it.
    fd_ = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        unnamed_ = true;
        flock(fd_, LOCK_EX);
    } else {
        OpenNamedTemporary(dir);
    }
    // The new file takes the old one's owner and permissions (set-user-ID and
    // set-group-ID bits included, which a change of owner would clear, hence the
    // order), or those a plain create would give.
    if (exists && (fchown(fd_, st.st_uid, st.st_gid) != 0)) {
        // Only root may hand a file to another owner; keep ours otherwise.
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (fchmod(fd_, mode) != 0) {
        // Not fatal: the file is still ours and readable by its owner.
    }
}

void ScriptWriter::OpenNamedTemporary(const std::string& dir) {
    for (int attempt = 0;; ++attempt) {
        std::string temp = dir + "/" + platform::TempPrefix(BaseName(target_)) + "XXXXXX" +
                           std::string(platform::kTempSuffix);
        fd_ = mkostemps(temp.data(), static_cast<int>(platform::kTempSuffix.size()), O_CLOEXEC);
        if (fd_ < 0)
            Fail(FileError::Kind::Create, path_, errno);
        // Held until the file is renamed or removed: another run's clean-up leaves it
        // alone. Should a clean-up have taken the name between creation and locking,
        // start again with a new one.
        struct stat held {
        }, named{};
        if (flock(fd_, LOCK_EX) == 0 && fstat(fd_, &held) == 0 &&
            lstat(temp.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev) {
            tempPath_ = temp;
            break;
        }
        close(fd_);
        fd_ = -1;
        if (attempt == 3)
            Fail(FileError::Kind::Create, path_, EAGAIN);
    }
    tempSlot_ = RegisterTemporary(tempPath_);
}

// Names the complete unnamed file: as the target straight away when there was none,
// otherwise as a temporary then renamed over the target.
void ScriptWriter::NameUnnamed(bool asTemporary) {
    if (!asTemporary && !existed_ && LinkUnnamed(fd_, target_))
        return;
    const std::string dir = DirName(target_);
    for (int attempt = 0;; ++attempt) {
        std::string temp = dir + "/" + platform::TempPrefix(BaseName(target_)) +
                           platform::RandomTag() + std::string(platform::kTempSuffix);
        if (LinkUnnamed(fd_, temp)) {
            tempPath_ = std::move(temp);
            tempSlot_ = RegisterTemporary(tempPath_);
            return;
        }
        if (errno != EEXIST || attempt == 8)
            Fail(FileError::Kind::Write, path_, errno);
    }
}

void ScriptWriter::OpenDirect(const std::string& path, int flags) {
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags);
    if (fd_ < 0)
        Fail(FileError::Kind::Create, path_, errno);
}

void ScriptWriter::Release() {
    if (done_ || !finished_ || fd_ < 0)
        return;
    if (unnamed_) {
        NameUnnamed(true);
        unnamed_ = false;
    }
    close(fd_);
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
    if (unnamed_) {
        NameUnnamed(false);
        unnamed_ = false;
    }
    if (!tempPath_.empty()) {
        // The file being replaced is let go of when its last name and descriptor are
        // gone, and on tmpfs that frees each of its pages there and then. A descriptor
        // held on it and closed by the background thread, after the rename, moves that
        // work off this side, where the next file is already being formatted.
        const int old = background_ ? open(target_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
        const bool renamed = rename(tempPath_.c_str(), target_.c_str()) == 0;
        const int error = errno;
        if (old >= 0) {
            if (renamed)
                behind_->CloseLater(old);
            else
                close(old);
        }
        if (!renamed)
            Fail(FileError::Kind::Write, path_, error);
        ForgetTemporary(tempSlot_);
        tempSlot_ = -1;
        tempPath_.clear();
    }
    // Closed only now: the lock held through the descriptor keeps a named temporary
    // from other runs' clean-up until it is in place.
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    done_ = true;
    // Make the new name durable.
    const int dir = open(DirName(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

} // namespace zd7240
