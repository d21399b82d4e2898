#include "processguard.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform.h"

namespace zd7240 {

namespace {

void WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Runs in signal context: only async-signal-safe calls.
extern "C" void OnInterrupt(int signal) {
    platform::ForEachTemporary([](const char* path) { unlink(path); });
    const char* program = platform::InterruptProgram();
    const std::string_view note = platform::InterruptNote();
    WriteAll(STDERR_FILENO, "\r", 1);
    WriteAll(STDERR_FILENO, program, std::strlen(program));
    WriteAll(STDERR_FILENO, ": interrupted", 13);
    WriteAll(STDERR_FILENO, note.data(), note.size());
    WriteAll(STDERR_FILENO, "\n", 1);
    _exit(InterruptStatus(signal));
}

} // namespace

namespace platform {

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = 0; // no SA_RESTART: a blocked open() or write() returns
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// The reason an earlier write to standard output failed, when its errno is gone: a
// write of no bytes reports the state of a device (/dev/full, a closed descriptor); a
// file system without free blocks is full; anything else is an input/output error.
int StandardOutputFailure() {
    errno = 0;
    if (::write(STDOUT_FILENO, "", 0) < 0 && errno != 0)
        return errno;
    // A write of no bytes succeeds on a pipe whose reader is gone; poll tells.
    struct stat st {};
    if (fstat(STDOUT_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        pollfd out{STDOUT_FILENO, POLLOUT, 0};
        if (::poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0)
            return EPIPE;
    }
    struct statvfs fs {};
    if (fstatvfs(STDOUT_FILENO, &fs) == 0 && fs.f_blocks > 0 && fs.f_bavail == 0)
        return ENOSPC;
    return EIO;
}

} // namespace platform

void KeepRunningPastFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::size_t OpenFileLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

} // namespace zd7240
