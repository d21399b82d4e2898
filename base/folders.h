#pragma once
// What the programs ask the file system about folders and names before they write: one
// look per folder rather than one per file, for runs of thousands of outputs. The same
// questions on every system (posix/folders.cpp, win/folders.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zd7240 {

struct FolderFacts {
    int error = 0;              // errno of looking at it, 0 when it is there
    bool isFolder = false;      // it is a folder (links followed)
    bool takesNewFiles = false; // a file can be made in it
    std::uint64_t device = 0;   // the file system it is on
    std::size_t nameMax = 255;  // the longest name a file in it may have
};
FolderFacts LookAtFolder(const std::string& folder);

// Makes the folder `path` itself, never its parents (a mistyped path must not grow a
// tree of folders somewhere). 0 when it was made or is there already (a folder or not:
// LookAtFolder tells), else the errno value of the failure.
int MakeFolder(const std::string& path);

// Calls `entry` with the name of every entry of `folder`, "." and ".." included where
// the system lists them, and whether it is a plain file (not a folder, link or special
// file; an entry the listing does not tell counts as not plain). False when the folder
// cannot be read.
bool ListFolder(const std::string& folder,
                const std::function<void(const char* name, bool plainFile)>& entry);

// True when `path` itself is a symbolic link (or, on Windows, another reparse point).
bool IsSymbolicLink(const std::string& path);

// The bytes free to this user on the file system of `folder`, when the system tells.
std::optional<std::uint64_t> FreeBytes(const std::string& folder);

// The absolute name of an existing file, links and "." and ".." resolved; empty when it
// cannot be resolved.
std::string RealPath(const std::string& path);

// The size of `path` when it is a regular file (links followed), else nothing.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);

// A path separator: '/', and '\\' on Windows.
bool IsPathSeparator(char c);
// The separator the system writes between a folder and a name: '/', '\\' on Windows.
char PreferredSeparator();
// The last path separator of `path`, or npos.
std::size_t LastSeparator(std::string_view path);
// The folder part of `path` before its separator at `at` (from LastSeparator): the root
// itself when that separator ends the root ("/" for "/x"; on Windows "C:\" for "C:\x").
std::string FolderBefore(const std::string& path, std::size_t at);
// True when `path` names a file from the root rather than from the current folder
// ("/x"; on Windows also "C:\x", "\\server\share\x" and "\x").
bool IsAbsolutePath(std::string_view path);

} // namespace zd7240
