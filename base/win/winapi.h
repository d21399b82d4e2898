#pragma once
// What the Windows half of base/ shares: text between the programs' UTF-8 and the
// system's UTF-16, the C runtime's descriptors over HANDLEs, and the system's error
// codes as errno values, so that messages read as they do on Linux.

#include <windows.h>

#include <string>
#include <string_view>

namespace zd7240::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The errno value that stands for a Windows error code (EIO for one without a match).
int ErrnoOf(DWORD error);
// ErrnoOf(GetLastError()).
int LastErrno();

// The HANDLE behind a C runtime descriptor (INVALID_HANDLE_VALUE when it has none).
HANDLE HandleOf(int fd);
// A C runtime descriptor that owns `handle` (-1, the handle closed, when none is left).
int DescriptorOf(HANDLE handle, bool readOnly);

// Opens `path` with CreateFileW; every share mode is granted unless `share` says less,
// so that the writer never stands in the way of a rename over the file.
HANDLE OpenPath(const std::string& path, DWORD access, DWORD disposition,
                DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                DWORD flags = FILE_ATTRIBUTE_NORMAL);

// A DOS device name ("NUL", "con.txt", "COM1", "CONOUT$", in any folder and case) or a
// name in the device namespace ("\\.\pipe\x"): written into, never replaced.
bool IsDeviceName(std::string_view path);

// The file a handle is open on, as the system identifies it, for telling two names of
// one file apart from two files.
struct FileId {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const FileId&) const = default;
};
bool IdOf(HANDLE handle, FileId& id);

} // namespace zd7240::win
