#include "foldertargets.h"

#include <cerrno>
#include <cstring>

#include "folders.h"
#include "win/winapi.h"

namespace zd7240 {

std::optional<RefusedTarget> CheckFolderTargets(const std::string& dir,
                                                const std::vector<std::string>& names) {
    const std::string folder = dir.empty() || IsPathSeparator(dir.back()) ? dir : dir + "\\";
    bool folderChecked = false;
    for (const std::string& name : names) {
        const std::string path = folder + name;
        if (win::IsDeviceName(path))
            return RefusedTarget{path, "is a special file, not a file"};
        const DWORD attributes = GetFileAttributesW(win::Wide(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return RefusedTarget{path, "is a symbolic link, not a file"};
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                return RefusedTarget{path, "is a folder, not a file"};
            if (attributes & FILE_ATTRIBUTE_READONLY)
                return RefusedTarget{path,
                                     std::string("cannot be written: ") + std::strerror(EACCES)};
            // Opened without truncating, as the safe writer itself first probes it.
            const HANDLE probe = win::OpenPath(path, GENERIC_WRITE, OPEN_EXISTING);
            if (probe == INVALID_HANDLE_VALUE)
                return RefusedTarget{path, std::string("cannot be written: ") +
                                               std::strerror(win::LastErrno())};
            CloseHandle(probe);
            continue;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return RefusedTarget{path, std::string("cannot be looked at: ") +
                                           std::strerror(win::ErrnoOf(error))};
        // A missing file is made in the folder, which must be there.
        if (!folderChecked) {
            const DWORD folderAttributes =
                GetFileAttributesW(win::Wide(dir.empty() ? "." : dir).c_str());
            if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
                (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return RefusedTarget{path,
                                     std::string("cannot be created: ") +
                                         std::strerror(folderAttributes == INVALID_FILE_ATTRIBUTES
                                                           ? win::LastErrno()
                                                           : ENOTDIR)};
        }
        folderChecked = true;
    }
    return std::nullopt;
}

} // namespace zd7240
