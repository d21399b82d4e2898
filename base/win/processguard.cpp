#include "processguard.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

#include "platform.h"
#include "win/winapi.h"

namespace zd7240 {

namespace {

void WriteAll(HANDLE handle, const char* text, std::size_t size) {
    DWORD written = 0;
    while (size > 0 && WriteFile(handle, text, static_cast<DWORD>(size), &written, nullptr) &&
           written > 0) {
        text += written;
        size -= written;
    }
}

// Runs on a thread of its own that the system starts for the event. Ctrl+C and
// Ctrl+Break end the run as SIGINT does (130), a closed console as SIGHUP (129), a
// log-off or shutdown as SIGTERM (143).
BOOL WINAPI OnControl(DWORD event) {
    int signal = SIGINT;
    if (event == CTRL_CLOSE_EVENT)
        signal = 1; // the number of SIGHUP
    else if (event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        signal = SIGTERM;
    // Marked for removal; each goes when the last handle on it (the writer's) closes
    // with the process.
    platform::ForEachTemporary([](const char* path) { DeleteFileW(win::Wide(path).c_str()); });
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const char* program = platform::InterruptProgram();
    const std::string_view note = platform::InterruptNote();
    WriteAll(err, "\r", 1);
    WriteAll(err, program, std::strlen(program));
    WriteAll(err, ": interrupted", 13);
    WriteAll(err, note.data(), note.size());
    WriteAll(err, "\r\n", 2);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(InterruptStatus(signal)));
    return TRUE;
}

} // namespace

namespace platform {

void InstallInterruptHandlers() {
    SetConsoleCtrlHandler(OnControl, TRUE);
}

int StandardOutputFailure() {
    const HANDLE out = win::HandleOf(1);
    if (GetFileType(out) == FILE_TYPE_PIPE) {
        DWORD available = 0;
        if (!PeekNamedPipe(out, nullptr, 0, nullptr, &available, nullptr) &&
            GetLastError() == ERROR_BROKEN_PIPE)
            return EPIPE;
    }
    return EIO;
}

} // namespace platform

void KeepRunningPastFileSizeLimit() {
    // Windows has no limit on the size of a process's files.
}

std::size_t OpenFileLimit() {
    // The C runtime's table of descriptors (msvcrt.dll's holds 2048).
    return 2048;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(win::Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        const HANDLE handle = win::HandleOf(fd);
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr)
            continue;
        const int null = _open("NUL", _O_RDONLY | _O_BINARY);
        if (null >= 0 && null != fd) {
            _dup2(null, fd);
            _close(null);
        }
    }
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    DWORD mode = 0;
    if (GetConsoleMode(win::HandleOf(1), &mode) || GetConsoleMode(win::HandleOf(2), &mode))
        SetConsoleOutputCP(CP_UTF8);
}

} // namespace zd7240
