#pragma once
// A job file as it was written: its jobs' values, defaults, chassis and the like, each
// kept as the text gave it and not yet judged. Both readers of the text, the quick one
// for plain JSON (plainjson.h) and the full parser, hand their events to one builder
// that follows the schema (jobschema.h), so they fill the very same document; the
// passes of jobpasses.h then judge it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobfile.h"

namespace zd7240::cli {

// A value as written: a string, a number as JSON shows it, or another value.
struct WrittenValue {
    enum Kind { Text, Integer, Negative, Fraction, Other };
    std::string text; // the string, or the value as JSON shows it
    Kind kind = Other;
    bool operator==(const WrittenValue&) const = default;
};

struct WrittenField {
    std::string name;
    WrittenValue value;
    bool operator==(const WrittenField&) const = default;
};

// The fields of one job as written, one after another in one string (a kind byte, then
// the name's and the text's lengths and bytes): a job file holds up to a million jobs,
// and a vector of names and values took about 600 bytes a job.
class PackedFields {
public:
    void Add(const std::string& name, const WrittenValue& value);
    // Gives back the room reserved beyond the fields, once the job has them all.
    void Fit();

    // Calls visit(field) for each field in the order given.
    template <class Visit> void ForEach(Visit&& visit) const {
        std::size_t at = 0;
        WrittenField field;
        while (at < bytes_.size()) {
            field.value.kind = static_cast<WrittenValue::Kind>(bytes_[at++]);
            Take(at, field.name);
            Take(at, field.value.text);
            visit(field);
        }
    }

    bool operator==(const PackedFields&) const = default;

private:
    void Append(std::string_view text);
    void Take(std::size_t& at, std::string& text) const;

    std::string bytes_;
};

// One job's values as written.
struct WrittenJob {
    std::optional<std::string> page, output, name;
    bool pageNotText = false, outputNotText = false, nameNotText = false;
    bool notObject = false, fieldsNotObject = false;
    std::vector<std::string> unknownKeys;
    PackedFields fields;
    bool operator==(const WrittenJob&) const = default;
};

struct JobDocument {
    bool rootIsObject = false, jobsIsList = false, versionRight = false;
    bool defaultsNotObject = false, chassisNotObject = false;
    bool strict = false, strictNotBool = false;
    std::string version;                  // as a message shows it; empty: not given
    std::vector<std::string> unknownKeys; // of the file's object
    std::deque<WrittenJob> jobs;          // never moved as it grows
    std::vector<WrittenField> defaults, chassis;

    bool operator==(const JobDocument&) const = default;

    // Whether the text is a job file but for its list of jobs, which is still empty: a
    // file made to be added to (saving a job judges it once the job is in).
    bool WaitsForFirstJob() const {
        return rootIsObject && versionRight && jobsIsList && jobs.empty();
    }

    // The "defaults" that can be a field's text (strings and whole numbers), in the order
    // written.
    std::vector<FieldSetting> Defaults() const;
};

// Which reader turns the text into events.
enum class JobTextReader {
    Quick, // plain JSON only (plainjson.h); gives up on anything else
    Full,  // the full JSON parser
};

// The document of a job file's text read by one reader; nothing when the quick reader
// gives up. Throws JobFileError for a text the file cannot be (not JSON, a key given
// twice, a number beyond every double, nested too deeply), with the place in the text.
std::optional<JobDocument> ReadJobDocument(std::string_view text, const std::string& fileName,
                                           JobTextReader reader);

// The document as --job reads it: by the quick reader, and by the full parser when the
// quick one gives up.
JobDocument ReadJobDocument(std::string_view text, const std::string& fileName);

// "job 3 (adsl-0.txt)"; "job 3" without an output.
std::string JobName(std::size_t number, const std::string& output);
// The same appended to `to`.
void AppendJobName(std::string& to, std::size_t number, std::string_view output);

} // namespace zd7240::cli
