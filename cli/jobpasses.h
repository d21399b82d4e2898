#pragma once
// The meaning of a job file, judged over its read document (jobdocument.h) in passes:
// the file's own keys, the chassis, the shared fields (defaults and --set), and for each
// job in turn its shape, its fields (defaults, its own, --set), its name and its output.
// Every fault is noted, up to a hundred, and reported at once.

#include <optional>
#include <span>
#include <string>

#include "jobdocument.h"
#include "jobfile.h"
#include "pagefields.h"

namespace zd7240::cli {

struct JudgeOptions {
    std::string folder; // relative outputs are taken from here
    std::span<const FieldSetting> sets;
    bool checkSets = true; // refuse a --set that no job's page has (false: the caller
                           // judges the --sets over several files)
};

// The jobs of a read document. Each job's written values are let go once it is judged.
// Throws JobFileError, whose text holds one line per fault found.
JobFile JudgeJobDocument(JobDocument&& document, const std::string& fileName,
                         const JudgeOptions& options);

// The output (or, with `key` "name", the name) of a job with every {FIELD} replaced by
// that field's text; "{{" and "}}" stand for the braces themselves. Nothing, and
// `fault` set, when a name is not a field of the page, or a field's text would reach
// outside the folder.
std::optional<std::string> FillInFields(const PageTable& page, const PageFields& fields,
                                        std::string_view output, const std::string& key,
                                        std::string& fault);

// The chassis of a read document into `file` (its slots, shape and whether it has one);
// false when the chassis has a fault, which JudgeJobDocument would report.
bool JudgeChassis(const JobDocument& document, JobFile& file);

} // namespace zd7240::cli
