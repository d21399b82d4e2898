#pragma once
// How the outputs of a run will be written, judged before anything is.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "folders.h"
#include "messages.h"
#include "processguard.h"
#include "scriptwriter.h"

namespace zd7240::cli {

// How each output will be written, or why it cannot be, judged before anything is
// written by asking what the writer will ask (scriptwriter.h, PlanTarget). A folder is
// judged and listed once, so that the thousands of new files of a large job file need
// no look of their own; a name the folder already holds, or any name that is not a
// plain one, gets the writer's own full check.
class TargetCheck {
public:
    struct Judged {
        TargetPlan plan;
        std::string problem;          // empty: the output can be written
        int status = kExitCantCreate; // for a problem: 74 when the writer would fail writing
    };

    Judged Judge(const std::string& path) {
        Judged judged;
        if (path == "-") {
            judged.plan = StandardOutputPlan(judged.problem);
            judged.status = kExitIoError;
            return judged;
        }
        std::string folder, name;
        if (SplitPath(path, folder, name)) {
            if (folder.empty())
                folder = ".";
            auto it = folders_.find(folder);
            if (it == folders_.end())
                it = folders_.emplace(folder, JudgeFolder(folder)).first;
            const Folder& f = it->second;
            if (!f.problem.empty()) {
                judged.problem = f.problem;
                return judged;
            }
            if (f.writable && !f.names.contains(name) && name.size() <= f.nameMax) {
                judged.plan.kind = TargetPlan::Kind::Replace;
                judged.plan.target = path;
                judged.plan.device = f.device;
                return judged;
            }
        }
        try {
            judged.plan = PlanTarget(path);
        } catch (const FileError& e) {
            judged.problem = Reason(e);
            if (e.kind() == FileError::Kind::Write)
                judged.status = kExitIoError;
        }
        return judged;
    }

private:
    // Standard output as the writer takes it: closed (reopened read-only by the process
    // guard) or open for reading only, it cannot take a script.
    static TargetPlan StandardOutputPlan(std::string& problem) {
        TargetPlan plan;
        plan.kind = TargetPlan::Kind::Descriptor;
        plan.descriptor = kStandardOutput;
        plan.target = "-";
        if (!TakesWrites(kStandardOutput))
            problem = "standard output is closed";
        return plan;
    }

    // "Cannot create file "x". No such file or directory" without the name, which the
    // caller's message gives as the job file wrote it.
    static std::string Reason(const FileError& e) { return std::strerror(e.error()); }

    // The folder and the name of a plain "folder/name" or "name"; false for anything
    // else ("d/", "a/../b", "x/.", doubled slashes), which the writer judges whole.
    static bool SplitPath(const std::string& path, std::string& folder, std::string& name) {
        const std::size_t slash = LastSeparator(path);
        const std::string_view last = slash == std::string::npos
                                          ? std::string_view(path)
                                          : std::string_view(path).substr(slash + 1);
        if (last.empty() || last == "." || last == "..")
            return false;
        if (slash == std::string::npos) {
            folder.clear();
        } else if (slash > 0 && IsPathSeparator(path[slash - 1])) {
            return false;
        } else {
            folder = FolderBefore(path, slash);
        }
        name = last;
        return true;
    }

    struct Folder {
        std::string problem;
        bool writable = false;
        std::uint64_t device = 0;
        std::size_t nameMax = 255;
        std::unordered_set<std::string> names; // every entry, whatever it is
    };

    // One listing per folder, rather than a look at each of thousands of outputs.
    static Folder JudgeFolder(const std::string& folder) {
        Folder judged;
        const FolderFacts facts = LookAtFolder(folder);
        if (facts.error != 0)
            judged.problem = "its folder " + Quoted(folder) + ": " + std::strerror(facts.error);
        else if (!facts.isFolder)
            judged.problem = Quoted(folder) + " is not a folder";
        if (!judged.problem.empty())
            return judged;
        // A folder that takes no new file may still hold files that can be rewritten
        // in place: each of its names gets the writer's own check.
        judged.writable = facts.takesNewFiles;
        judged.device = facts.device;
        judged.nameMax = facts.nameMax;
        ListFolder(folder, [&judged](const char* name, bool) { judged.names.insert(name); });
        return judged;
    }

    std::unordered_map<std::string, Folder> folders_;
};

} // namespace zd7240::cli
