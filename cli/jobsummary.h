#pragma once
// What a dry run says of a job, and the bytes its script takes at least: both come from
// the first and last lines of its walk, rendered once.

#include <cstdint>
#include <string>
#include <string_view>

#include "frame.h"
#include "rangemath.h"

namespace zd7240::cli {

// A job's walk with its first and last lines as written (CR LF included); the lines are
// empty when the walk writes none.
struct WalkEnds {
    WalkSummary walk;
    std::string first, last;
};

// Expects the job's renderer to be built.
WalkEnds RenderWalkEnds(const Job& job);
// The same with `renderer` built for the job's format, into `ends` (keeping the room of
// its lines).
void RenderWalkEnds(const Job& job, const LineRenderer& renderer, WalkEnds& ends);

// The bytes the job writes at least: its lines, each as long as the shorter of its
// first and last (every walk's numbers grow from the first line to the last).
std::uint64_t LeastBytes(const WalkEnds& ends);

// Appends the dry run's lines of the job after `heading` (a job's label line): its End
// value, its line count, its first and last lines.
void AppendSummary(std::string& text, const Job& job, const WalkEnds& ends,
                   std::string_view heading);

} // namespace zd7240::cli
