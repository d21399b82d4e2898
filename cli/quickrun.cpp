#include "quickrun.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "folders.h"
#include "heapadvice.h"
#include "hints.h"
#include "jobdocument.h"
#include "jobpasses.h"
#include "jobsummary.h"
#include "messages.h"
#include "outputplaces.h"
#include "pagefields.h"
#include "plainjson.h"
#include "processguard.h"
#include "rangecheck.h"
#include "targetcheck.h"

namespace zd7240::cli {

namespace {

using nlohmann::json;

// Thrown wherever the pass meets what it does not answer for; the caller then reads the
// file in full.
struct GiveUp {};

[[noreturn]] void Leave() {
    throw GiveUp{};
}

// The full reading takes sixteen levels of objects and lists; a job is the third.
constexpr int kMaxDepth = 16;
constexpr int kJobDepth = kMaxDepth - 2;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// Where the JSON value that starts at `at` ends, found without reading it: brackets are
// matched outside strings, a string ends at its closing quote, anything else at the
// next delimiter. The value itself is read, and refused if it is not one, later; npos
// when the text ends first.
std::size_t SkipValue(std::string_view text, std::size_t at) {
    const char first = text[at];
    if (first == '"' || first == '{' || first == '[') {
        // Outside strings only quotes and brackets count, found by a table; a string
        // ends at the first quote after it that an odd run of backslashes does not take.
        static constexpr std::array<bool, 256> kMarks = [] {
            std::array<bool, 256> marks{};
            for (const char c : std::string_view("\"{}[]"))
                marks[static_cast<unsigned char>(c)] = true;
            return marks;
        }();
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        int depth = 0;
        for (const char* p = begin + at; p < end; ++p) {
            while (p < end && !kMarks[static_cast<unsigned char>(*p)])
                ++p;
            if (p == end)
                break;
            if (*p == '"') {
                const char* const open = p;
                for (;;) {
                    p = static_cast<const char*>(
                        std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
                    if (!p)
                        return std::string_view::npos;
                    const char* q = p;
                    while (q > open + 1 && q[-1] == '\\')
                        --q;
                    if ((p - q) % 2 == 0)
                        break;
                }
                if (depth == 0)
                    return static_cast<std::size_t>(p + 1 - begin);
            } else if (*p == '{' || *p == '[') {
                ++depth;
            } else if (--depth == 0) {
                return static_cast<std::size_t>(p + 1 - begin);
            }
        }
        return std::string_view::npos;
    }
    while (at < text.size() && !IsSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
           text[at] != ']')
        ++at;
    return at;
}

// A handler that refuses every event it is not given a use for.
class StrictSax : public nlohmann::json_sax<json> {
public:
    bool null() override { Leave(); }
    bool boolean(bool) override { Leave(); }
    bool number_integer(number_integer_t) override { Leave(); }
    bool number_unsigned(number_unsigned_t) override { Leave(); }
    bool number_float(number_float_t, const string_t&) override { Leave(); }
    bool string(string_t&) override { Leave(); }
    bool binary(binary_t&) override { Leave(); }
    bool start_object(std::size_t) override { Leave(); }
    bool key(string_t&) override { Leave(); }
    bool end_object() override { Leave(); }
    bool start_array(std::size_t) override { Leave(); }
    bool end_array() override { Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        Leave();
    }
};

// Reads `text` as exactly one JSON value into `sax`, at most `depth` levels deep.
template <class Sax> void ReadValue(std::string_view text, Sax& sax, int depth) {
    if (!PlainJson<Sax>(text, sax, depth).Read())
        Leave();
}

// The value of "version", "strict" or "comment".
class ScalarSax final : public StrictSax {
public:
    std::optional<std::uint64_t> number;
    std::optional<bool> truth;
    bool number_unsigned(number_unsigned_t value) override {
        number = value;
        return true;
    }
    bool boolean(bool value) override {
        truth = value;
        return true;
    }
    bool string(string_t&) override { return true; }
};

// An object of NAME: "TEXT" or whole numbers ("defaults", "chassis"), each name once.
class FlatObjectSax final : public StrictSax {
public:
    explicit FlatObjectSax(std::vector<WrittenField>& fields) : fields_(fields) {}
    bool start_object(std::size_t) override {
        if (opened_)
            Leave();
        opened_ = true;
        return true;
    }
    bool end_object() override { return true; }
    bool key(string_t& key) override {
        if (!names_.insert(key).second)
            Leave();
        name_ = key;
        return true;
    }
    bool string(string_t& value) override { return Add(value, WrittenValue::Text); }
    bool number_unsigned(number_unsigned_t value) override {
        return Add(std::to_string(value), WrittenValue::Integer);
    }

private:
    bool Add(const std::string& text, WrittenValue::Kind kind) {
        if (!opened_)
            Leave();
        fields_.push_back({name_, {text, kind}});
        return true;
    }
    std::vector<WrittenField>& fields_;
    std::unordered_set<std::string> names_;
    std::string name_;
    bool opened_ = false;
};

// What a job file says of all its jobs, and where each job's object stands in its text.
struct Scanned {
    JobDocument head; // its chassis and defaults
    JobFile file;     // the chassis judged
    // Where each job's object stands in the text (a job file is at most 512 MiB).
    struct Span {
        std::uint32_t at, length;
    };
    std::vector<Span> jobs;
};

// What follows a member or an element at `at`: true after a comma, `at` then at the
// next one; false after `close`, `at` then just past it; anything else is given up.
bool MoreAfter(std::string_view text, std::size_t& at, char close) {
    at = SkipSpace(text, at);
    if (at < text.size() && text[at] == ',') {
        at = SkipSpace(text, at + 1);
        return true;
    }
    if (at >= text.size() || text[at] != close)
        Leave();
    ++at;
    return false;
}

// Finds the jobs of the list from `at` (a job's opening brace, the list opened) to the
// list's end, adding their places to `jobs`; returns where the text goes on after the
// closing bracket. With `meet`, stops as well where the next job starts at or past
// `meet`, returning where it starts, and notes that in *stopped.
std::size_t ScanJobs(std::string_view text, std::size_t at, std::vector<Scanned::Span>& jobs,
                     std::size_t meet = std::string_view::npos, bool* stopped = nullptr) {
    for (;;) {
        if (at >= meet) {
            *stopped = true;
            return at;
        }
        if (at >= text.size() || text[at] != '{')
            Leave();
        const std::size_t end = SkipValue(text, at);
        if (end == std::string_view::npos)
            Leave();
        jobs.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at)});
        at = end;
        if (!MoreAfter(text, at, ']'))
            return at;
    }
}

// The jobs of the list from `at`, as ScanJobs finds them. A list of options.splitScanBytes
// or more is found by two threads: a second one starts at a job it guesses in the second
// half (or from options.splitScanFrom), at the first line
// that starts with a job's brace (a line break is never inside a string, so such a
// line starts a job or a value within one). Its jobs are taken only when the first
// thread's jobs reach that very brace: from there both would find the same jobs.
// Otherwise the first thread goes on alone.
std::size_t ScanJobList(std::string_view text, std::size_t at, std::vector<Scanned::Span>& jobs,
                        const QuickRunOptions& options) {
    std::size_t guess = std::string_view::npos;
    if (text.size() - at >= options.splitScanBytes) {
        std::size_t from = at + (text.size() - at) / 2;
        if (options.splitScanFrom)
            from = std::clamp(options.splitScanFrom, at, text.size());
        for (int lines = 0; lines < 64 && guess == std::string_view::npos; ++lines) {
            const std::size_t line = text.find('\n', from);
            if (line == std::string_view::npos)
                break;
            std::size_t p = SkipSpace(text, line + 1);
            if (p < text.size() && text[p] == ',')
                p = SkipSpace(text, p + 1);
            if (p < text.size() && text[p] == '{')
                guess = p;
            from = line + 1;
        }
    }
    if (guess == std::string_view::npos)
        return ScanJobs(text, at, jobs);
    std::vector<Scanned::Span> later;
    std::size_t laterEnd = std::string_view::npos; // npos: the second thread gave up
    std::thread second([&] {
        try {
            laterEnd = ScanJobs(text, guess, later);
        } catch (...) {
            laterEnd = std::string_view::npos;
        }
    });
    struct Joiner {
        std::thread& thread;
        ~Joiner() {
            if (thread.joinable())
                thread.join();
        }
    } joiner{second};
    bool stopped = false;
    at = ScanJobs(text, at, jobs, guess, &stopped);
    if (!stopped)
        return at; // the list ended first
    if (at != guess)
        return ScanJobs(text, at, jobs); // passed it
    second.join();
    if (laterEnd == std::string_view::npos)
        return ScanJobs(text, guess, jobs); // gives up where the second thread did
    jobs.insert(jobs.end(), later.begin(), later.end());
    return laterEnd;
}

// Takes the file's object apart: every value but the jobs is read here, each job's object
// is only found, to be read by whichever worker takes it.
Scanned Scan(std::string_view text, const QuickRunOptions& options) {
    Scanned scanned;
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{')
        Leave();
    unsigned seen = 0;
    static constexpr std::string_view kKeys[] = {"version",  "jobs",   "chassis",
                                                 "defaults", "strict", "comment"};
    at = SkipSpace(text, at + 1);
    for (;;) {
        if (at >= text.size() || text[at] != '"')
            Leave();
        const std::size_t close = text.find('"', at + 1);
        if (close == std::string_view::npos)
            Leave();
        const std::string_view key = text.substr(at + 1, close - at - 1);
        const auto* found = std::find(std::begin(kKeys), std::end(kKeys), key);
        if (found == std::end(kKeys))
            Leave(); // another key, or one written with escapes
        const unsigned bit = 1u << (found - std::begin(kKeys));
        if (seen & bit)
            Leave();
        seen |= bit;
        at = SkipSpace(text, close + 1);
        if (at >= text.size() || text[at] != ':')
            Leave();
        at = SkipSpace(text, at + 1);
        if (at >= text.size())
            Leave();
        if (key == "jobs") {
            if (text[at] != '[')
                Leave();
            at = SkipSpace(text, at + 1);
            if (at < text.size() && text[at] == ']') {
                Leave(); // no jobs
            }
            at = ScanJobList(text, at, scanned.jobs, options);
        } else {
            const std::size_t end = SkipValue(text, at);
            if (end == std::string_view::npos)
                Leave();
            const std::string_view value = text.substr(at, end - at);
            if (key == "chassis" || key == "defaults") {
                FlatObjectSax sax(key == "chassis" ? scanned.head.chassis : scanned.head.defaults);
                ReadValue(value, sax, 1);
            } else {
                ScalarSax sax;
                ReadValue(value, sax, 0);
                if (key == "version" && sax.number != std::optional<std::uint64_t>(kJobFileVersion))
                    Leave();
                if (key == "strict" && !sax.truth)
                    Leave();
            }
            at = end;
        }
        if (MoreAfter(text, at, '}'))
            continue;
        at = SkipSpace(text, at);
        break;
    }
    if (at != text.size() || !(seen & 1u) || scanned.jobs.empty())
        Leave();
    if (!JudgeChassis(scanned.head, scanned.file))
        Leave();
    return scanned;
}

// One job as written: views of the job file's text, or of the decoded copies of the
// strings that held escapes.
struct JobRecord {
    std::string_view page, output, name;
    bool hasPage = false, hasOutput = false, hasName = false;
    std::vector<std::pair<std::string_view, std::string_view>> fields; // room kept
    std::size_t given = 0;

    // A lasting view of `text`: itself when it is part of the job file's text, else a
    // copy kept until the next job (the copies' room is kept from job to job).
    std::string_view Keep(std::string_view text, bool inText) {
        if (inText)
            return text;
        if (decodedUsed == decoded.size())
            decoded.push_back(std::make_unique<std::string>());
        std::string& kept = *decoded[decodedUsed++];
        kept.assign(text);
        return kept;
    }
    std::vector<std::unique_ptr<std::string>> decoded;
    std::size_t decodedUsed = 0;
};

// Reads one job's object into its record.
class JobSax final : public StrictSax {
public:
    explicit JobSax(JobRecord& record) : record_(record) {}

    void Start() {
        depth_ = 0;
        seen_ = 0;
        record_.hasPage = record_.hasOutput = record_.hasName = false;
        record_.given = 0;
        record_.decodedUsed = 0;
    }

    bool start_object(std::size_t) override {
        if (depth_ == 0 || (depth_ == 1 && next_ == Next::Fields)) {
            ++depth_;
            return true;
        }
        Leave();
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    // The reader's events with texts as they stand (its TakesTexts form).
    void KeyText(std::string_view key, bool inText) {
        if (depth_ == 2) {
            if (record_.given == record_.fields.size())
                record_.fields.emplace_back();
            record_.fields[record_.given].first = record_.Keep(key, inText);
            return;
        }
        static constexpr std::pair<std::string_view, Next> kKeys[] = {{"page", Next::Page},
                                                                      {"fields", Next::Fields},
                                                                      {"output", Next::Output},
                                                                      {"name", Next::Name},
                                                                      {"comment", Next::Comment}};
        for (std::size_t i = 0; i < std::size(kKeys); ++i) {
            if (kKeys[i].first == key) {
                if (seen_ & (1u << i))
                    Leave(); // a key given twice
                seen_ |= 1u << i;
                next_ = kKeys[i].second;
                return;
            }
        }
        Leave(); // a key a job has not
    }
    void StringText(std::string_view value, bool inText) {
        if (depth_ == 2) {
            record_.fields[record_.given++].second = record_.Keep(value, inText);
            return;
        }
        switch (next_) {
        case Next::Page:
            record_.page = record_.Keep(value, inText);
            record_.hasPage = true;
            return;
        case Next::Output:
            record_.output = record_.Keep(value, inText);
            record_.hasOutput = true;
            return;
        case Next::Name:
            record_.name = record_.Keep(value, inText);
            record_.hasName = true;
            return;
        case Next::Comment:
            return;
        case Next::Fields:
            break;
        }
        Leave();
    }
    // A field's number stands as its digits: a plain number has no sign, no leading zero
    // and no fraction, so they are the text the value would be written as.
    void NumberText(std::string_view digits, std::uint64_t) {
        if (depth_ == 2) {
            record_.fields[record_.given++].second = digits;
            return;
        }
        if (next_ != Next::Comment)
            Leave();
    }
    bool boolean(bool) override {
        if (depth_ != 1 || next_ != Next::Comment)
            Leave();
        return true;
    }

private:
    enum class Next { Page, Fields, Output, Name, Comment };
    JobRecord& record_;
    int depth_ = 0;
    unsigned seen_ = 0;
    Next next_ = Next::Page;
};

// Where a job writes and what it needs of the file system, for the placing done in job
// order once its chunk is worked.
struct PlaceRequest {
    std::string output;  // filled in
    std::string written; // as written, when it has braces
    std::uint64_t leastBytes = 0;
};

// The summaries of a run of jobs, held until every check has passed: a dry run of many
// jobs prints more than the file holds. Each line is kept as what differs from the same
// line of the job before (what it shares with that line at its start and at its end
// is only counted): 77 MB of the 201 MB that a million short jobs print.
class Summaries {
public:
    void Add(std::string_view text) {
        std::size_t line = 0;
        for (std::size_t from = 0;; ++line) {
            const std::size_t end = std::min(text.find('\n', from), text.size());
            const std::string_view now = text.substr(from, end - from);
            const std::string_view before =
                line < lines_.size() ? std::string_view(lines_[line]) : std::string_view();
            std::size_t head = 0;
            while (head < now.size() && head < before.size() && now[head] == before[head])
                ++head;
            std::size_t tail = 0;
            while (tail < now.size() - head && tail < before.size() - head &&
                   now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
                ++tail;
            PutNumber(head);
            PutNumber(tail);
            PutNumber(now.size() - head - tail);
            coded_.append(now.substr(head, now.size() - head - tail));
            if (line < lines_.size())
                lines_[line].assign(now);
            else
                lines_.emplace_back(now);
            if (end == text.size())
                break;
            from = end + 1;
        }
        coded_ += '\0'; // the job's end
        lines_.resize(line + 1);
    }

    // Done adding: only the coded text is kept.
    void Close() {
        coded_.shrink_to_fit();
        std::vector<std::string>().swap(lines_);
    }

    // Writes the summaries in one piece (a write of each would be a system call every
    // few kilobytes).
    void WriteTo(std::ostream& out) const {
        std::vector<std::string> lines;
        std::string text;
        for (std::size_t at = 0; at < coded_.size();) {
            std::size_t line = 0;
            for (;; ++line) {
                const std::size_t head = TakeNumber(at), tail = TakeNumber(at),
                                  middle = TakeNumber(at);
                if (line == lines.size())
                    lines.emplace_back();
                std::string& now = lines[line];
                now.replace(head, now.size() - head - tail, coded_, at, middle);
                at += middle;
                text += now;
                if (coded_[at] == '\0')
                    break;
                text += '\n';
            }
            ++at;
            lines.resize(line + 1);
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    // A count in seven-bit groups, the low first; a byte of 1 to 127 ends it (a count's
    // coding never holds a zero byte, so a zero after a line's text ends its job).
    void PutNumber(std::size_t n) {
        while (n >= 127) {
            coded_ += static_cast<char>(0x80 | (n & 0x7F));
            n >>= 7;
        }
        coded_ += static_cast<char>(n + 1);
    }

    std::size_t TakeNumber(std::size_t& at) const {
        std::size_t n = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(coded_[at++]);
            if (byte < 0x80)
                return n | (std::size_t{byte} - 1) << shift;
            n |= std::size_t{byte & 0x7Fu} << shift;
        }
    }

    std::string coded_;
    std::vector<std::string> lines_; // the lines of the job added last
};

// What the work on a run of jobs leaves.
struct Chunk {
    std::size_t first = 0, count = 0; // job indices
    Summaries summaries;
    std::vector<PlaceRequest> places;
    BindingStore bindings;
    bool done = false;
};

// The jobs' own work: fields, conversion, the checks of one job, its endpoints and its
// summary. One per worker thread; reads only what the scan left.
class Worker {
public:
    Worker(std::string_view text, const Scanned& scanned, bool check)
        : text_(text), scanned_(scanned), check_(check), sax_(record_) {}

    void Work(Chunk& chunk) {
        chunk.places.reserve(chunk.count);
        for (std::size_t i = chunk.first; i < chunk.first + chunk.count; ++i) {
            const auto [at, length] = scanned_.jobs[i];
            sax_.Start();
            if (!json_.Read(text_.substr(at, length)))
                Leave();
            WorkJob(i + 1, chunk);
        }
        chunk.summaries.Close(); // held to the end of the run
    }

    const std::vector<const PageTable*>& pages() const { return pages_; }

private:
    // A page the jobs use: its fields as the window opens them with the file's defaults
    // set, copied for each job, and the copy that job fills in.
    struct PageState {
        const PageTable* page;
        PageFields pristine, work;
    };

    PageState& StateOf(const PageTable& page) {
        for (PageState& state : states_) {
            if (state.page == &page)
                return state;
        }
        PageState& state =
            states_.emplace_back(PageState{&page, PageFields(page), PageFields(page)});
        pages_.push_back(&page);
        for (const WrittenField& field : scanned_.head.defaults) {
            if ((FindField(page, field.name) || FindSelector(page, field.name)) &&
                !state.pristine.Assign(field.name, field.value.text, FieldNaming::Key).empty())
                Leave();
        }
        return state;
    }

    const PageTable& PageOf(std::string_view text) {
        if (!lastPage_ || text != lastPageText_) {
            lastPage_ = FindPage(text);
            if (!lastPage_)
                Leave();
            lastPageText_ = text;
        }
        return *lastPage_;
    }

    void WorkJob(std::size_t number, Chunk& chunk) {
        const JobRecord& job = record_;
        if (!job.hasPage || !job.hasOutput || job.output.empty() ||
            job.output.find('\0') != std::string_view::npos)
            Leave();
        const PageTable& page = PageOf(job.page);
        PageState& state = StateOf(page);
        PageFields& fields = state.work;
        fields = state.pristine;
        std::uint64_t given = 0; // each field once, by key or by control name
        for (std::size_t i = 0; i < job.given; ++i) {
            const auto& [name, value] = job.fields[i];
            const PageFields::Named named = fields.Find(name);
            std::size_t index = 0;
            if (named.field)
                index = static_cast<std::size_t>(named.field - page.fields.data());
            else if (named.selector)
                index = page.fields.size() +
                        static_cast<std::size_t>(named.selector - page.selectors.data());
            else
                Leave();
            if (index >= 64 || (given & (std::uint64_t{1} << index)))
                Leave();
            given |= std::uint64_t{1} << index;
            if (!fields.Assign(named, name, value, FieldNaming::Key).empty())
                Leave();
        }
        std::string name = job.hasName ? std::string(job.name) : std::string();
        if (name.find_first_of("{}") != std::string::npos) {
            std::optional<std::string> filled = FillInFields(page, fields, name, "name", fault_);
            if (!filled)
                Leave();
            name = std::move(*filled);
        }
        std::optional<std::string> output =
            FillInFields(page, fields, job.output, "output", fault_);
        if (!output)
            Leave();
        if (!FieldRefusals(page, fields).empty())
            Leave();
        std::optional<Job> converted;
        try {
            converted.emplace(page, fields);
        } catch (const ConversionError&) {
            Leave();
        }
        converted->ChooseFormat(fields);
        if (!SanityHints(*converted, fields).empty())
            Leave();
        if (check_) {
            if (scanned_.file.hasChassis) {
                const ChassisFindingList found =
                    ChassisFindings(*converted, fields, scanned_.file.chassis, scanned_.file.shape);
                if (!found.faults.empty() || !found.loose.empty())
                    Leave();
            }
            BindingsOf(*converted, fields, bindings_);
            chunk.bindings.Add(number - 1, bindings_);
        }
        // One renderer for all the worker's jobs, remade for each: building one per job
        // cost more than the rest of its summary.
        const int format = converted->format();
        if (format >= 0) {
            const LineFormat lines = page.formats[static_cast<std::size_t>(format)];
            if (renderer_)
                renderer_->Reset(lines, fields);
            else
                renderer_.emplace(lines, fields);
        }
        WalkEnds& ends = ends_;
        if (format >= 0) {
            RenderWalkEnds(*converted, *renderer_, ends);
        } else { // no line format for these card types: no lines
            ends.walk = {};
            ends.first.clear();
            ends.last.clear();
        }
        PlaceRequest& place = chunk.places.emplace_back();
        place.leastBytes = LeastBytes(ends);
        summary_.clear();
        AppendJobName(summary_, number, name.empty() ? *output : name);
        summary_ += '\n';
        AppendSummary(summary_, *converted, ends, {});
        chunk.summaries.Add(summary_);
        place.output = std::move(*output);
        if (job.output.find('{') != std::string_view::npos)
            place.written = job.output;
    }

    std::string_view text_;
    const Scanned& scanned_;
    const bool check_;
    JobRecord record_;
    JobSax sax_;
    PlainJson<JobSax> json_{{}, sax_, kJobDepth}; // its string's room kept from job to job
    std::vector<PageState> states_;
    std::vector<const PageTable*> pages_;
    const PageTable* lastPage_ = nullptr;
    std::string lastPageText_;
    std::string fault_;
    std::string summary_; // room kept from job to job
    std::optional<LineRenderer> renderer_;
    JobBindings bindings_;
    WalkEnds ends_;
};

// The places the jobs write, each with the job that named it first: one block of
// entries, their texts in blocks of 1 MiB and an open-addressed index, about 70 bytes a
// job where a hash map of strings took 160. Made for the number of places it will
// hold, it is never copied as it grows (copies that the heap keeps once let go).
class PlaceTable {
public:
    static constexpr std::uint32_t kNotStaged = static_cast<std::uint32_t>(-1);
    struct Entry {
        std::uint64_t hash = 0;
        const char* text = nullptr;
        std::uint32_t length = 0;
        std::uint32_t job = 0;           // 0: the job file itself
        std::uint32_t need = kNotStaged; // the file system its new file is made on
        std::uint32_t written = 0;       // 1 + the written output's index, when it has braces
    };

    // Room for `places` entries.
    void Reserve(std::size_t places) {
        entries_.reserve(places);
        std::size_t slots = 1024;
        while (slots < places * 2)
            slots *= 2;
        if (slots > slots_.size()) {
            slots_.clear(); // made afresh by Grow
            Grow(slots);
        }
    }

    // The entry of `place`, and whether it was added now.
    std::pair<Entry*, bool> Insert(std::string_view place) {
        if ((entries_.size() + 1) * 2 > slots_.size())
            Grow(slots_.empty() ? 1024 : slots_.size() * 2);
        const std::uint64_t hash = std::hash<std::string_view>{}(place);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (slot.entry == 0) {
                slots_[at] = {static_cast<std::uint32_t>(entries_.size() + 1),
                              static_cast<std::uint32_t>(hash >> 32)};
                Entry& entry = entries_.emplace_back();
                entry.hash = hash;
                entry.text = Keep(place);
                entry.length = static_cast<std::uint32_t>(place.size());
                return {&entry, true};
            }
            if (slot.hash != static_cast<std::uint32_t>(hash >> 32))
                continue;
            Entry& entry = entries_[slot.entry - 1];
            if (entry.hash == hash && std::string_view(entry.text, entry.length) == place)
                return {&entry, false};
        }
    }

private:
    // An entry of the index: the upper half of the place's hash is held here, so that
    // a look for a new place seldom reaches into the entries.
    struct Slot {
        std::uint32_t entry = 0; // 1 + an entry's index; 0 for none
        std::uint32_t hash = 0;
    };

    // A copy of `place` that stays where it is.
    const char* Keep(std::string_view place) {
        constexpr std::size_t kBlock = 1u << 20;
        if (texts_.empty() || texts_.back().capacity() - texts_.back().size() < place.size()) {
            texts_.emplace_back().reserve(std::max(kBlock, place.size()));
        }
        std::string& block = texts_.back();
        const std::size_t at = block.size();
        block += place; // within its room: the block is not moved
        return block.data() + at;
    }

    void Grow(std::size_t size) {
        std::vector<Slot> slots(size);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t at = entries_[i].hash & mask;
            while (slots[at].entry != 0)
                at = (at + 1) & mask;
            slots[at] = {static_cast<std::uint32_t>(i + 1),
                         static_cast<std::uint32_t>(entries_[i].hash >> 32)};
        }
        slots_.swap(slots);
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<std::string> texts_; // blocks, each filled within its room
};

// Where the jobs write, judged in job order: the file a path ends at, never the job
// file, shared by two jobs only when both name it alike, judged as the writer will judge
// it when first named; and the room the new files need on each file system.
class Placing {
public:
    Placing(const std::string& fileName, std::string folder, std::size_t jobs)
        : folder_(std::move(folder)) {
        places_.Reserve(jobs + 1);
        places_.Insert(placesOf_.Of(fileName)); // no job writes the job file
    }

    void Place(std::size_t number, const PlaceRequest& request) {
        const std::string& output = request.output;
        if (output == "-") {
            if (!standardOutputJudged_) {
                if (!targets_.Judge(output).problem.empty())
                    Leave();
                standardOutputJudged_ = true;
            }
            return;
        }
        std::string path = output;
        if (!IsAbsolutePath(output) && !folder_.empty())
            path = IsPathSeparator(folder_.back()) ? folder_ + output
                                                   : folder_ + PreferredSeparator() + output;
        const bool braces = !request.written.empty();
        const auto [entry, fresh] = places_.Insert(placesOf_.Of(path));
        if (!fresh) {
            if (entry->job == 0)
                Leave(); // the job file itself
            const bool firstBraces = entry->written != 0;
            if ((braces || firstBraces) &&
                (!braces || !firstBraces || writtens_[entry->written - 1] != request.written))
                Leave(); // two names that meet only once filled in
            AddNeed(entry->need, request.leastBytes);
            return;
        }
        entry->job = static_cast<std::uint32_t>(number);
        if (braces) {
            writtens_.push_back(request.written);
            entry->written = static_cast<std::uint32_t>(writtens_.size());
        }
        TargetCheck::Judged judged = targets_.Judge(path);
        if (!judged.problem.empty())
            Leave();
        if (judged.plan.kind != TargetPlan::Kind::Replace)
            return;
        entry->need = NeedOf(judged.plan);
        AddNeed(entry->need, request.leastBytes);
    }

    // Whether every file system has room for all of its new files at once.
    void CheckRoom() const {
        for (const Need& need : needs_) {
            if (need.bytes == 0)
                continue;
            if (const std::optional<std::uint64_t> free = FreeBytes(need.folder);
                free && need.bytes > *free)
                Leave();
        }
    }

private:
    // The room new files need on one file system.
    struct Need {
        std::uint64_t device = 0;
        std::uint64_t bytes = 0;
        std::string folder; // one of its outputs' folders, to ask the file system
    };

    std::uint32_t NeedOf(const TargetPlan& plan) {
        for (std::size_t i = 0; i < needs_.size(); ++i) {
            if (needs_[i].device == plan.device)
                return static_cast<std::uint32_t>(i);
        }
        const std::size_t slash = LastSeparator(plan.target);
        needs_.push_back(
            {plan.device, 0, slash == std::string::npos ? "." : FolderBefore(plan.target, slash)});
        return static_cast<std::uint32_t>(needs_.size() - 1);
    }

    void AddNeed(std::uint32_t need, std::uint64_t bytes) {
        if (need == PlaceTable::kNotStaged)
            return;
        std::uint64_t& sum = needs_[need].bytes;
        sum = bytes > UINT64_MAX - sum ? UINT64_MAX : sum + bytes;
    }

    const std::string folder_;
    OutputPlaces placesOf_;
    PlaceTable places_;
    std::vector<std::string> writtens_; // outputs written with braces, by place
    TargetCheck targets_;
    bool standardOutputJudged_ = false;
    std::vector<Need> needs_;
};

// The jobs of a scanned file worked in chunks by `workers` threads and placed in job
// order as each chunk is done; the summaries are written once every check has passed.
class Run {
public:
    // With `giveBack`, the text is given back to the system as its jobs are worked.
    Run(std::string& text, const Scanned& scanned, const std::string& fileName,
        const std::string& folder, bool check, bool giveBack)
        : text_(text), scanned_(scanned), check_(check), giveBack_(giveBack) {
        placing_.emplace(fileName, folder, scanned.jobs.size());
        constexpr std::size_t kChunk = 4096;
        for (std::size_t first = 0; first < scanned.jobs.size(); first += kChunk) {
            Chunk& chunk = chunks_.emplace_back();
            chunk.first = first;
            chunk.count = std::min(kChunk, scanned.jobs.size() - first);
        }
        if (check_) // a job binds two boxes mostly
            bindings_.Reserve(scanned.jobs.size() * 2);
    }

    void Go(std::ostream& out) {
        // Two workers on a machine of two cores or more, the placing between them.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t count = std::min<std::size_t>({2, cores, chunks_.size()});
        std::vector<std::thread> threads;
        std::vector<std::unique_ptr<Worker>> workers;
        for (std::size_t w = 0; w < count; ++w)
            workers.push_back(std::make_unique<Worker>(text_, scanned_, check_));
        for (std::size_t w = 0; w < count; ++w)
            threads.emplace_back([this, worker = workers[w].get()] { Work(*worker); });
        try {
            PlaceAll();
        } catch (...) {
            Stop(std::current_exception());
        }
        for (std::thread& thread : threads)
            thread.join();
        if (failure_)
            std::rethrow_exception(failure_);
        placing_->CheckRoom();
        placing_.reset(); // its table of places, before the check across jobs
        // The defaults are each used by some job's page.
        for (const WrittenField& field : scanned_.head.defaults) {
            const bool used = std::any_of(workers.begin(), workers.end(), [&](const auto& w) {
                return std::any_of(w->pages().begin(), w->pages().end(), [&](const PageTable* p) {
                    return FindField(*p, field.name) || FindSelector(*p, field.name);
                });
            });
            if (!used)
                Leave();
        }
        if (check_ && AnyConflict(bindings_))
            Leave();
        for (const Chunk& chunk : chunks_)
            chunk.summaries.WriteTo(out);
        out.flush();
    }

private:
    void Work(Worker& worker) {
        try {
            for (;;) {
                const std::size_t next = next_.fetch_add(1);
                if (next >= chunks_.size() || stopped_.load())
                    return;
                Chunk& chunk = chunks_[next];
                worker.Work(chunk);
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    chunk.done = true;
                }
                done_.notify_all();
            }
        } catch (...) {
            Stop(std::current_exception());
        }
    }

    // Takes each chunk in turn as it is done: its jobs placed, its endpoints kept.
    void PlaceAll() {
        for (Chunk& chunk : chunks_) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                done_.wait(lock, [&] { return chunk.done || stopped_.load(); });
                if (!chunk.done)
                    return;
            }
            for (std::size_t k = 0; k < chunk.count; ++k)
                placing_->Place(chunk.first + k + 1, chunk.places[k]);
            std::vector<PlaceRequest>().swap(chunk.places);
            bindings_.Append(std::move(chunk.bindings));
            // Every job up to this chunk's last has been read: the text before it is
            // not looked at again (later chunks lie after it).
            if (giveBack_) {
                const Scanned::Span last = scanned_.jobs[chunk.first + chunk.count - 1];
                const std::size_t end = std::size_t{last.at} + last.length;
                GiveBackPages(text_.data() + givenBack_, end - givenBack_);
                givenBack_ = end;
            }
        }
    }

    void Stop(std::exception_ptr failure) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_)
                failure_ = std::move(failure);
            stopped_ = true;
        }
        done_.notify_all();
    }

    std::string& text_;
    const Scanned& scanned_;
    const bool check_;
    const bool giveBack_;
    std::size_t givenBack_ = 0; // the text before this is given back
    std::optional<Placing> placing_;
    std::vector<Chunk> chunks_;
    BindingStore bindings_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::exception_ptr failure_;
};

} // namespace

std::optional<int> QuickDryRun(JobFileText& read, const std::string& fileName,
                               const QuickRunOptions& options, std::ostream& out) {
    // Whatever the end, a text given back in part is no text any more.
    struct LetGo {
        std::string& text;
        bool giveBack;
        ~LetGo() {
            if (giveBack)
                std::string().swap(text);
        }
    } letGo{read.text, options.giveBackText};
    // A file saved as UTF-16 and the like is the full reading's to refuse.
    if (!WideTextEncoding(read.text).empty())
        return std::nullopt;
    try {
        const Scanned scanned = Scan(read.text, options);
        Run(read.text, scanned, fileName, read.folder, options.check, options.giveBackText).Go(out);
        return kExitOk;
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}

} // namespace zd7240::cli
