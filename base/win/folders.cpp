#include "folders.h"

#include <cerrno>

#include "win/winapi.h"

namespace zd7240 {

FolderFacts LookAtFolder(const std::string& folder) {
    FolderFacts facts;
    const DWORD attributes = GetFileAttributesW(win::Wide(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        facts.error = win::LastErrno();
        return facts;
    }
    facts.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!facts.isFolder)
        return facts;
    // Whether the folder's access list lets this user add files shows only when one is
    // made; the writer's own check of each name stands in for it.
    facts.takesNewFiles = true;
    const HANDLE handle = win::OpenPath(folder, 0, OPEN_EXISTING,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        FILE_FLAG_BACKUP_SEMANTICS);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(handle, &info))
            facts.device = info.dwVolumeSerialNumber;
        CloseHandle(handle);
    }
    return facts;
}

int MakeFolder(const std::string& path) {
    if (CreateDirectoryW(win::Wide(path).c_str(), nullptr))
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : win::ErrnoOf(error);
}

bool ListFolder(const std::string& folder,
                const std::function<void(const char* name, bool plainFile)>& entry) {
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (!IsPathSeparator(pattern.back()))
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(win::Wide(pattern).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const bool plain =
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                       FILE_ATTRIBUTE_DEVICE)) == 0;
        entry(win::Utf8(found.cFileName).c_str(), plain);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool IsSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::optional<std::uint64_t> FreeBytes(const std::string& folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(win::Wide(folder).c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return available.QuadPart;
}

std::string RealPath(const std::string& path) {
    const HANDLE handle = win::OpenPath(path, 0, OPEN_EXISTING,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::wstring name(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(handle);
    if (n == 0 || n >= name.size())
        return {};
    name.resize(n);
    std::string real = win::Utf8(name);
    if (real.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + real.substr(8);
    if (real.starts_with("\\\\?\\"))
        return real.substr(4);
    return real;
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (win::IsDeviceName(path) ||
        !GetFileAttributesExW(win::Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

char PreferredSeparator() {
    return '\\';
}

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

std::string FolderBefore(const std::string& path, std::size_t at) {
    // "\x" and "C:\x": the root keeps its separator; "C:" alone would be the current
    // folder of drive C.
    if (at == 0 || (at == 2 && path[1] == ':'))
        return path.substr(0, at + 1);
    return path.substr(0, at);
}

bool IsAbsolutePath(std::string_view path) {
    if (!path.empty() && IsPathSeparator(path[0]))
        return true;
    return path.size() >= 3 && path[1] == ':' && IsPathSeparator(path[2]) &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

} // namespace zd7240
