#pragma once
// The dry run of a large job file in one pass over its text. Each job is read, filled
// in, converted, checked, placed and summed up as soon as its object closes, and only
// what the checks across jobs need is kept: its endpoints and where it writes. No
// document of the whole file and no list of judged jobs is built, which is what a run of
// a million jobs spent most of its time and memory on.
//
// It answers only for a file that the full reading would run without a word on
// standard error: plain job-file JSON (escapes included), and jobs that pass every
// check. Anything else, a fault, a warning or an
// unusual form, is given up, and the caller reads the file in full, which judges it and
// says why.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "jobfile.h"

namespace zd7240::cli {

struct QuickRunOptions {
    bool check = true; // the cross-job and chassis checks (false: --no-check)
    // The pages of the text may be given back to the system as its jobs are read
    // through, so that the run never holds the whole text beside what it keeps.
    bool giveBackText = false;
    // A list of jobs of at least this many bytes is found by two threads, the second
    // starting at the first job that begins a line from this far into the text (0: half
    // way through the list).
    std::size_t splitScanBytes = std::size_t{16} << 20;
    std::size_t splitScanFrom = 0;
};

// Prints the dry run of the text to `out` and returns its exit status; nothing when the
// text is given up (nothing printed then). With giveBackText the text is let go in
// either case: read.text is then empty, and a caller that goes on reads it again.
std::optional<int> QuickDryRun(JobFileText& read, const std::string& fileName,
                               const QuickRunOptions& options, std::ostream& out);

} // namespace zd7240::cli
