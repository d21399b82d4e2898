#include "inputfile.h"

#include <cerrno>
#include <cstring>
#include <io.h>

#include "win/winapi.h"

namespace zd7240 {

InputFile::InputFile(const std::string& name) {
    stream_ = name == "-";
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (stream_) {
        // A handle of its own on standard input, as dup() gives on POSIX.
        if (!DuplicateHandle(GetCurrentProcess(), win::HandleOf(0), GetCurrentProcess(), &handle, 0,
                             FALSE, DUPLICATE_SAME_ACCESS))
            handle = INVALID_HANDLE_VALUE;
    } else {
        const DWORD attributes = GetFileAttributesW(win::Wide(name).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            folder_ = true;
            problem_ = "is a folder";
            return;
        }
        handle = win::OpenPath(name, GENERIC_READ, OPEN_EXISTING);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        problem_ = std::strerror(win::LastErrno());
        return;
    }
    LARGE_INTEGER size{};
    regular_ = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size);
    size_ = regular_ ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    fd_ = win::DescriptorOf(handle, true);
    if (fd_ < 0)
        problem_ = std::strerror(EMFILE);
}

InputFile::~InputFile() {
    if (fd_ >= 0)
        _close(fd_);
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t capacity) {
    if (!problem_.empty())
        return -1;
    DWORD got = 0;
    const DWORD want = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
    if (ReadFile(win::HandleOf(fd_), buffer, want, &got, nullptr))
        return static_cast<std::ptrdiff_t>(got);
    // A pipe whose writer is gone has simply ended.
    if (GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    problem_ = std::strerror(win::LastErrno());
    return -1;
}

} // namespace zd7240
