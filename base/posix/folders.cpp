#include "folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zd7240 {

FolderFacts LookAtFolder(const std::string& folder) {
    FolderFacts facts;
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        facts.error = errno;
        return facts;
    }
    facts.isFolder = S_ISDIR(st.st_mode);
    if (!facts.isFolder)
        return facts;
    facts.takesNewFiles = access(folder.c_str(), W_OK | X_OK) == 0;
    facts.device = static_cast<std::uint64_t>(st.st_dev);
    if (const long max = pathconf(folder.c_str(), _PC_NAME_MAX); max > 0)
        facts.nameMax = static_cast<std::size_t>(max);
    return facts;
}

int MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

bool ListFolder(const std::string& folder,
                const std::function<void(const char* name, bool plainFile)>& entry) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* e = readdir(dir))
        entry(e->d_name, e->d_type == DT_REG);
    closedir(dir);
    return true;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::uint64_t> FreeBytes(const std::string& folder) {
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool IsPathSeparator(char c) {
    return c == '/';
}

char PreferredSeparator() {
    return '/';
}

std::size_t LastSeparator(std::string_view path) {
    return path.rfind('/');
}

std::string FolderBefore(const std::string& path, std::size_t at) {
    return at == 0 ? std::string("/") : path.substr(0, at);
}

bool IsAbsolutePath(std::string_view path) {
    return path.starts_with('/');
}

} // namespace zd7240
