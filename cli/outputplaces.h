#pragma once
// Where the outputs of a job file end up on the file system.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "folders.h"

namespace zd7240::cli {

// Where written files end up, to find two jobs that write one file or a job that writes
// the job file. The writer follows symbolic links and replaces the file at their end, so
// a place is the absolute path with ".", ".." and links resolved. The outputs of a file
// share a few folders: each folder is resolved once, and a name on its own only when it
// is a link itself.
class OutputPlaces {
public:
    OutputPlaces() {
        std::error_code ec;
        current_ = std::filesystem::current_path(ec);
    }

    // Works on the text of the path rather than on a path object, which takes apart
    // every component each time: the outputs of a job file are thousands of names in a
    // few folders.
    std::string Of(const std::string& path) {
        const std::size_t slash = LastSeparator(path);
        const std::string_view name = slash == std::string::npos
                                          ? std::string_view(path)
                                          : std::string_view(path).substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return Resolved(Absolute(path)).string();
        const std::string folder =
            slash == std::string::npos ? std::string() : FolderBefore(path, slash);
        auto it = folders_.find(folder);
        if (it == folders_.end())
            it = folders_.emplace(folder, Listed(Absolute(folder.empty() ? "." : folder))).first;
        std::string place = it->second.resolved;
        if (place.empty() || !IsPathSeparator(place.back()))
            place += PreferredSeparator();
        place += name;
        // A name the folder lists as anything but a plain file may be a link.
        if (it->second.others.contains(std::string(name))) {
            if (IsSymbolicLink(place))
                return Resolved(place).string();
        }
        return place;
    }

private:
    struct Folder {
        std::string resolved;
        std::unordered_set<std::string> others; // entries that are not plain files
    };

    std::filesystem::path Absolute(const std::string& path) const {
        return IsAbsolutePath(path) ? std::filesystem::path(path) : current_ / path;
    }

    // One listing per folder rather than a look at each of thousands of outputs.
    static Folder Listed(const std::filesystem::path& folder) {
        Folder listed{Resolved(folder).string(), {}};
        ListFolder(listed.resolved, [&listed](const char* name, bool plainFile) {
            if (!plainFile)
                listed.others.insert(name);
        });
        return listed;
    }

    static std::filesystem::path Resolved(const std::filesystem::path& path) {
        std::error_code ec;
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        return ec ? path.lexically_normal() : resolved;
    }

    std::filesystem::path current_;
    std::unordered_map<std::string, Folder> folders_; // as written ("": the current
                                                      // folder) -> resolved and listed
};

} // namespace zd7240::cli
