#include "jobsummary.h"

#include <algorithm>

#include "linerenderer.h"
#include "messages.h"

namespace zd7240::cli {

WalkEnds RenderWalkEnds(const Job& job) {
    WalkEnds ends;
    ends.walk = Summarize(job);
    if (ends.walk.lines > 0)
        RenderWalkEnds(job, *job.renderer(), ends);
    return ends;
}

void RenderWalkEnds(const Job& job, const LineRenderer& renderer, WalkEnds& ends) {
    ends.walk = Summarize(job);
    ends.first.clear();
    ends.last.clear();
    if (ends.walk.lines > 0) {
        renderer.RenderInto(ends.first, ends.walk.first);
        renderer.RenderInto(ends.last, ends.walk.last);
    }
}

std::uint64_t LeastBytes(const WalkEnds& ends) {
    if (ends.walk.lines == 0)
        return 0;
    const std::uint64_t line = std::min(ends.first.size(), ends.last.size());
    const std::uint64_t lines = ends.walk.lines;
    return lines > UINT64_MAX / line ? UINT64_MAX : lines * line;
}

void AppendSummary(std::string& text, const Job& job, const WalkEnds& ends,
                   std::string_view heading) {
    text += heading;
    AppendEndLine(text, job.page(), job.endValue());
    text += "\nLines: ";
    text += FormatLineCount(ends.walk.lines);
    text += '\n';
    if (ends.walk.lines > 0) {
        const auto line = [&text](std::string_view head, const std::string& rendered) {
            text += head;
            text.append(rendered, 0, rendered.size() - 2); // without CR LF
            text += '\n';
        };
        line("First: ", ends.first);
        line("Last: ", ends.last);
    }
}

} // namespace zd7240::cli
