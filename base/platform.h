#pragma once
// The seam between base/'s portable code and its two system halves: posix/ (Linux and
// the other POSIX systems) and win/ (Windows). Each half implements the functions of the
// first part below, and the public headers' functions that are system matters (opening,
// placing and removing files, the interrupt handlers, the standard streams); the second
// part is portable code the halves share. The code in base/ itself makes no system call
// and is the same on both. Descriptors are the C
// runtime's int descriptors on both systems (on Windows each one wraps a HANDLE).
// Failures are errno values on both, so that a message reads the same everywhere.
//
// Not for use outside base/.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace zd7240::platform {

// Writes all of a buffer, going on after an interrupted call; the errno of a failure,
// else 0.
int WriteAll(int fd, const char* data, std::size_t size);

// A piece of a gathered write.
struct Piece {
    const char* data;
    std::size_t size;
};
// Writes the pieces in order, in as few system calls as the system takes; the errno of
// a failure, else 0.
int WritePieces(int fd, const Piece* pieces, std::size_t count);

// Reads up to `size` bytes at offset `at` without moving the file position; the count
// read (0 at the end), or -1 with errno set. Goes on after an interrupted call.
std::ptrdiff_t ReadAt(int fd, char* data, std::size_t size, std::uint64_t at);

// Appends the first `length` bytes of the file open as `from` to `to`, at its position;
// an errno, or 0 (EIO when `from` turned out shorter).
int CopyStart(int from, int to, std::uint64_t length);

// Closes a descriptor; the errno of a failure that lost data, else 0.
int CloseFile(int fd);
// Makes what was written to `fd` durable; an errno, or 0.
int SyncFile(int fd);
// Removes a file by name: 0 when it is gone (or was never there), else the errno of the
// failure, which a clean-up may ignore.
int RemoveFile(const std::string& path);

// A thread that takes no interrupt: on POSIX, SIGINT, SIGTERM and SIGHUP stay with the
// other threads (processguard.h).
std::thread StartQuietThread(std::function<void()> body);

// Fills `bytes` from the system's random source (from the process id and a counter when
// it fails).
void RandomBytes(unsigned char* bytes, std::size_t size);

// Installs the handlers of ExitOnInterrupt (processguard.h).
void InstallInterruptHandlers();

// What standard output's last failure was, when the stream no longer knows (an errno).
int StandardOutputFailure();

// ---- Portable, shared by both halves ----

// Temporaries are named ".NAME.zd7240-XXXXXX.tmp": a name a person does not pick by
// chance, so a clean-up of stale ones never takes a file of theirs. NAME is cut short
// where the whole would pass the file system's 255 bytes, so any target name can be
// written.
inline constexpr std::string_view kTempSuffix = ".tmp";
// ".NAME.zd7240-" for the target name `base`.
std::string TempPrefix(const std::string& base);
bool IsOurTemporary(std::string_view name);
// Six random letters and digits for a temporary's name.
std::string RandomTag();

// The interrupt handlers' side of processguard.h: the program's name, the note, and
// every registered temporary handed to `remove`. Safe in a signal handler.
const char* InterruptProgram();
std::string_view InterruptNote();
void ForEachTemporary(void (*remove)(const char* path));

} // namespace zd7240::platform
