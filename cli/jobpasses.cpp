#include "jobpasses.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "folders.h"
#include "jobschema.h"
#include "messages.h"
#include "outputplaces.h"
#include "processguard.h"

namespace zd7240::cli {

namespace {

// What a fault is about: the file (""), a part of it ("chassis"), or a job, whose name
// ("job 3 (a.txt)") is made only when one of its faults is noted rather than for each
// of a million jobs.
class Where {
public:
    Where(const char* part) : part_(part) {}
    Where(const std::string& part) : part_(part) {}
    Where(std::size_t number, const WrittenJob& job) : number_(number), job_(&job) {}

    std::string Text() const {
        if (!job_)
            return part_;
        return JobName(number_, job_->name && !job_->name->empty() ? *job_->name
                                                                   : job_->output.value_or(""));
    }

private:
    std::string part_;
    std::size_t number_ = 0;
    const WrittenJob* job_ = nullptr;
};

// The faults of one file: the first hundred worded, the rest counted.
class Faults {
public:
    explicit Faults(const std::string& fileName) : fileName_(fileName) {}

    // A fault that ends the judging at once.
    [[noreturn]] void Fail(const std::string& what) const {
        throw JobFileError(fileName_ + ": " + what);
    }

    bool Full() const { return problems_.size() >= kMaxProblems; }
    // Counts a fault without wording it (once Full).
    void Count() { ++more_; }
    std::size_t count() const { return problems_.size() + more_; }

    // Notes a fault; `part` names the job or the part of the file ("" for the file).
    void Note(const Where& part, const std::string& what) {
        if (Full()) {
            ++more_;
            return;
        }
        const std::string where = part.Text();
        problems_.push_back(fileName_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // Throws every fault noted, one a line.
    void Report() const {
        if (problems_.empty())
            return;
        std::string text;
        for (const std::string& problem : problems_)
            text += (text.empty() ? "" : "\n") + problem;
        if (more_ > 0)
            text +=
                "\n" + fileName_ + ": and " + std::to_string(more_) + " more fault(s) like these";
        throw JobFileError(text);
    }

private:
    static constexpr std::size_t kMaxProblems = 100;
    const std::string& fileName_;
    std::vector<std::string> problems_;
    std::size_t more_ = 0;
};

template <std::size_t N>
std::string UnknownKey(const std::string& key, const std::array<schema::KeyRow, N>& rows) {
    std::vector<std::string_view> keys;
    for (const schema::KeyRow& row : rows)
        keys.push_back(row.key);
    return "unknown key \"" + EscapeText(Shortened(key)) + "\"" + DidYouMean(key, keys);
}

// Why a value cannot be a field's text; empty when it can.
std::string ValueFault(const std::string& name, const WrittenValue& value) {
    switch (value.kind) {
    case WrittenValue::Text:
    case WrittenValue::Integer:
        return {};
    case WrittenValue::Negative:
        if (value.text == "-0")
            return EscapeText(name) + ": -0 has a minus sign; a field holds digits only";
        return EscapeText(name) + ": " + EchoedText(value.text) +
               " is below 0; a field holds digits only";
    case WrittenValue::Fraction:
        return EscapeText(name) + ": " + EchoedText(value.text) +
               " is not a whole number; a field holds digits only";
    case WrittenValue::Other:
        break;
    }
    return EscapeText(name) + ": " + EchoedText(value.text) +
           " is neither text (\"...\") nor a whole number";
}

// "0/5", "0/05": a board and a slot, each digits only.
std::optional<SlotId> ParseSlot(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<std::int64_t> {
        if (digits.empty() || digits.size() > 40)
            return std::nullopt;
        std::int64_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = std::min<std::int64_t>(value * 10 + (c - '0'), 1LL << 40);
        }
        return value;
    };
    const auto board = number(text.substr(0, slash));
    const auto slot = number(text.substr(slash + 1));
    if (!board || !slot)
        return std::nullopt;
    return SlotId{*board, *slot};
}

// The board/slot names of the chassis object, by value.
void ChassisPass(const JobDocument& document, Faults& faults, JobFile& file) {
    if (document.chassisNotObject) {
        faults.Note("chassis", "must be an object of \"BOARD/SLOT\": \"CARD\" (and \"slots\", "
                               "\"ports\": numbers)");
        return;
    }
    file.hasChassis = !document.chassis.empty();
    // The shelf's shape first: the named slots are held against it.
    for (const WrittenField& entry : document.chassis) {
        if (entry.name != "slots" && entry.name != "ports")
            continue;
        const bool slots = entry.name == "slots";
        const std::int64_t most = slots ? 1000 : 2147483647;
        std::int64_t value = 0;
        const bool number =
            entry.value.kind == WrittenValue::Integer &&
            std::from_chars(entry.value.text.data(),
                            entry.value.text.data() + entry.value.text.size(), value)
                    .ec == std::errc() &&
            value >= 1 && value <= most;
        if (!number) {
            faults.Note("chassis", "\"" + entry.name + "\" must be a whole number from 1 to " +
                                       std::to_string(most) + ", not " +
                                       (entry.value.kind == WrittenValue::Text
                                            ? "the text \"" + EchoedText(entry.value.text) + "\""
                                            : EchoedText(entry.value.text)));
            continue;
        }
        (slots ? file.shape.slots : file.shape.ports) = value;
    }
    std::map<SlotId, std::string> named; // slot -> how it was written
    for (const WrittenField& entry : document.chassis) {
        if (entry.name == "slots" || entry.name == "ports")
            continue;
        const std::string shown = "\"" + EscapeText(Shortened(entry.name)) + "\"";
        const std::optional<SlotId> id = ParseSlot(entry.name);
        if (!id) {
            faults.Note("chassis", shown + " is not a slot: write BOARD/SLOT, as \"0/5\"");
            continue;
        }
        const std::optional<CardKind> card =
            entry.value.kind == WrittenValue::Text ? CardKindNamed(entry.value.text) : std::nullopt;
        if (!card) {
            std::vector<std::string_view> kinds;
            for (CardKind k :
                 {CardKind::Adsl, CardKind::Lan, CardKind::Mmx, CardKind::Ces, CardKind::Aiu})
                kinds.push_back(CardName(k));
            faults.Note("chassis", shown + ": '" + EscapeText(Shortened(entry.value.text)) +
                                       "' is not a card: use adsl, lan, mmx, ces or aiu" +
                                       DidYouMean(entry.value.text, kinds));
            continue;
        }
        if (id->slot >= file.shape.slots) {
            faults.Note("chassis", shown + " is beyond the chassis's slots 0.." +
                                       std::to_string(file.shape.slots - 1));
            continue;
        }
        if (*card == CardKind::Adsl && IsSkippedSlot(id->slot)) {
            faults.Note("chassis", shown + ": slots 7 and 8 hold no Adsl card");
            continue;
        }
        const auto [it, fresh] = named.emplace(*id, entry.name);
        if (!fresh) {
            faults.Note("chassis", "slot " + std::to_string(id->board) + "/" +
                                       std::to_string(id->slot) + " is named twice (\"" +
                                       EscapeText(Shortened(it->second)) + "\" and " + shown + ")");
            continue;
        }
        file.chassis.emplace(*id, *card);
    }
}

} // namespace

bool JudgeChassis(const JobDocument& document, JobFile& file) {
    const std::string none;
    Faults faults(none);
    ChassisPass(document, faults, file);
    return faults.count() == 0;
}

namespace {

// The pages the jobs name, each once: a file of many jobs has a few pages.
std::vector<const PageTable*> PagesOf(const JobDocument& document) {
    std::vector<const PageTable*> pages;
    for (const WrittenJob& job : document.jobs) {
        const PageTable* page = job.page ? FindPage(*job.page) : nullptr;
        if (page && std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
        if (pages.size() == Pages().size())
            break;
    }
    return pages;
}

// "defaults" and --set: every name is a field of at least one job's page, every
// value a text or a whole number.
void SharedPass(const std::string& where, const std::vector<WrittenField>& fields, bool notObject,
                const std::vector<const PageTable*>& pages, Faults& faults) {
    if (notObject) {
        faults.Note(where, "must be an object of NAME: \"VALUE\"");
        return;
    }
    for (const WrittenField& field : fields) {
        if (const std::string fault = ValueFault(field.name, field.value); !fault.empty())
            faults.Note(where, fault);
        const bool used = std::any_of(pages.begin(), pages.end(), [&](const PageTable* page) {
            return FindField(*page, field.name) || FindSelector(*page, field.name);
        });
        if (used)
            continue;
        if (faults.Full()) { // counted, not worded
            faults.Count();
            continue;
        }
        std::vector<std::string_view> names;
        for (const PageTable* page : pages) {
            for (const FieldRow& f : page->fields)
                names.push_back(f.key);
            for (const SelectorRow& s : page->selectors)
                names.push_back(s.key);
        }
        faults.Note(where, "no job's page has a field '" + EscapeText(Shortened(field.name)) + "'" +
                               DidYouMean(field.name, names));
    }
}

std::string FieldSuggestion(const PageTable& page, const std::string& name) {
    if (FindField(page, name) || FindSelector(page, name))
        return {};
    std::vector<std::string_view> names;
    for (const FieldRow& f : page.fields)
        names.push_back(f.key);
    for (const SelectorRow& s : page.selectors)
        names.push_back(s.key);
    return DidYouMean(name, names);
}

// Whether the job's "output" is a text that can name a file or standard output.
bool OutputUsable(const WrittenJob& job) {
    return job.output && !job.outputNotText && !job.output->empty();
}

// The shape of one job: an object with a page the program has, an output that can
// name a file, keys of the schema. Returns the page, or null (the faults noted) when
// the job cannot be judged further.
const PageTable* ShapePass(const Where& where, const WrittenJob& job, Faults& faults) {
    if (job.notObject) {
        faults.Note(where, "a job is an object with \"page\", \"fields\" and \"output\"");
        return nullptr;
    }
    for (const std::string& key : job.unknownKeys)
        faults.Note(where, UnknownKey(key, schema::kJobKeys));
    if (job.nameNotText)
        faults.Note(where, "\"name\" must be a text");
    const PageTable* page = nullptr;
    if (!job.page || job.pageNotText) {
        faults.Note(where, "\"page\" must be a page caption or slug (a string)");
    } else if (!(page = FindPage(*job.page))) {
        std::vector<std::string_view> pages;
        for (const PageTable& p : Pages())
            pages.push_back(p.slug);
        faults.Note(where, "unknown page \"" + EscapeText(Shortened(*job.page)) + "\"" +
                               DidYouMean(*job.page, pages) + " (see 'zd7240-gen --list')");
    }
    if (!OutputUsable(job))
        faults.Note(where, "\"output\" must be a file name, or \"-\" for standard output");
    else if (job.output->find('\0') != std::string::npos)
        // The system would take the name only up to the NUL and write another file.
        faults.Note(where, "\"output\" holds a NUL byte (\\u0000), which no file name can");
    if (job.fieldsNotObject)
        faults.Note(where, "\"fields\" must be an object of NAME: \"VALUE\"");
    return page;
}

// A job's fields: the window's initial texts, then the file's defaults, the job's own
// fields and --set, the later one winning.
class FieldsPass {
public:
    FieldsPass(const std::vector<WrittenField>& defaults, std::span<const FieldSetting> sets,
               Faults& faults)
        : defaults_(defaults), faults_(faults) {
        for (const FieldSetting& set : sets)
            sets_.push_back({set.key, {set.value, WrittenValue::Text}});
    }

    const std::vector<WrittenField>& sets() const { return sets_; }

    void Apply(JobEntry& entry, const Where& where, const WrittenJob& job) {
        const PageTable& page = *entry.page;
        for (const WrittenField& field : defaults_) {
            if (FindField(page, field.name) || FindSelector(page, field.name))
                Set(entry, where, field);
        }
        job.fields.ForEach([&](const WrittenField& field) {
            if (const std::string fault = ValueFault(field.name, field.value); !fault.empty()) {
                faults_.Note(where, fault);
                return;
            }
            if (!Set(entry, where, field))
                return;
            if (const auto repeat = entry.fields.NoteGiven(field.name, field.name))
                faults_.Note(where, "\"" + EscapeText(repeat->earlier) + "\" and \"" +
                                        EscapeText(field.name) + "\" set the same field " +
                                        repeat->control);
        });
        for (const WrittenField& field : sets_) {
            if (FindField(page, field.name) || FindSelector(page, field.name))
                Set(entry, where, field);
        }
        entry.fields.ForgetGiven();
    }

private:
    // Sets a field of the job; false (and the fault noted) when the page refuses it.
    bool Set(JobEntry& entry, const Where& where, const WrittenField& field) {
        if (ValueFault(field.name, field.value).empty()) {
            const std::string error =
                entry.fields.Assign(field.name, field.value.text, FieldNaming::Key);
            if (error.empty())
                return true;
            if (faults_.Full()) { // counted, not worded: a file may hold a million such names
                faults_.Count();
                return false;
            }
            // The nearest name goes before the pointer to --list.
            std::string text = EscapeText(error);
            const std::size_t see = text.find(" (see '");
            text.insert(see == std::string::npos ? text.size() : see,
                        FieldSuggestion(*entry.page, field.name));
            faults_.Note(where, text);
        }
        return false;
    }

    const std::vector<WrittenField>& defaults_;
    std::vector<WrittenField> sets_;
    Faults& faults_;
};

} // namespace

std::optional<std::string> FillInFields(const PageTable& page, const PageFields& fields,
                                        std::string_view output, const std::string& key,
                                        std::string& fault) {
    // A job's "name" is filled in alike, but any text may stand in it.
    const bool fileName = key == "output";
    if (output.find_first_of("{}") == std::string_view::npos)
        return std::string(output); // nothing to fill in
    std::string result;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const char c = output[i];
        if ((c == '{' || c == '}') && i + 1 < output.size() && output[i + 1] == c) {
            result += c;
            ++i;
            continue;
        }
        if (c == '}') {
            fault = "\"" + key + "\" has a '}' that closes no '{' (write }} for a brace)";
            return std::nullopt;
        }
        if (c != '{') {
            result += c;
            continue;
        }
        const std::size_t close = output.find('}', i + 1);
        if (close == std::string_view::npos) {
            fault = "\"" + key + "\" has a '{' that is not closed (write {{ for a brace)";
            return std::nullopt;
        }
        const std::string name(output.substr(i + 1, close - i - 1));
        std::string text;
        if (const FieldRow* field = FindField(page, name)) {
            text = fields.text(field->name);
        } else if (const SelectorRow* selector = FindSelector(page, name)) {
            const int index = fields.ItemIndex(selector->name);
            text = index == 0 || index == 1 ? std::string(selector->items[index])
                                            : std::to_string(index);
        } else {
            fault = "\"" + key + "\" names {" + EscapeText(Shortened(name)) + "}, but page " +
                    std::string(page.caption) + " has no such field" + FieldSuggestion(page, name);
            return std::nullopt;
        }
        if (fileName && (text.empty() || text == "." || text == ".." ||
                         LastSeparator(text) != std::string::npos)) {
            fault = "\"output\": {" + name + "} is '" + EchoedText(text) +
                    "', which cannot stand in a file name";
            return std::nullopt;
        }
        result += text;
        i = close;
    }
    return result;
}

namespace {

// The output with its {FIELD}s filled in; nothing, and the fault noted, when it cannot be.
std::optional<std::string> Expand(Faults& faults, const Where& where, const PageTable& page,
                                  const PageFields& fields, const std::string& output,
                                  const std::string& key = "output") {
    std::string fault;
    std::optional<std::string> filled = FillInFields(page, fields, output, key, fault);
    if (!filled)
        faults.Note(where, fault);
    return filled;
}

// Where each job writes: relative outputs from the file's folder, the file the path ends
// at, and the outputs two jobs share only by naming them alike. No job writes the job
// file itself. The outputs are kept by place as views of the jobs' own texts (a million
// jobs' names held once, not twice); the jobs stay where they are while the pass runs,
// and a job taken back has the texts its place is known by kept here (Forget).
class OutputsPass {
public:
    OutputsPass(const std::string& fileName, std::string folder, std::size_t jobs)
        : folder_(std::move(folder)) {
        outputs_.reserve(jobs + 1);
        outputs_.emplace(kept_.emplace_back(places_.Of(fileName)), Output{0, {}});
    }

    void Apply(JobEntry& entry, const Where& where, const std::string& written,
               const std::string& output, Faults& faults) {
        entry.output = output;
        entry.path = output;
        if (output == "-")
            return;
        // A relative output is taken from the job file's folder.
        if (!IsAbsolutePath(output) && !folder_.empty())
            entry.path = IsPathSeparator(folder_.back()) ? folder_ + output
                                                         : folder_ + PreferredSeparator() + output;
        entry.place = places_.Of(entry.path);
        // Written without braces, the name is the output itself.
        const std::string_view own = written.find('{') == std::string::npos
                                         ? std::string_view(entry.output)
                                         : std::string_view(kept_.emplace_back(written));
        const auto [it, fresh] = outputs_.emplace(entry.place, Output{entry.number, own});
        if (!fresh && it->second.job == 0) {
            faults.Note(where, "would write over the job file itself");
        } else if (!fresh && it->second.written != written &&
                   (it->second.written.find('{') != std::string::npos ||
                    written.find('{') != std::string::npos)) {
            // Jobs that name one file share it; names that only meet once their fields
            // are filled in are a mistake in the names.
            faults.Note(where, "\"" + EscapeText(written) + "\" gives " + EscapeText(output) +
                                   ", as job " + std::to_string(it->second.job) + "'s \"" +
                                   EscapeText(std::string(it->second.written)) +
                                   "\" does; jobs share a file only by naming it alike");
        }
    }

    // The job is taken back: the place it was the first to name is kept by texts of the
    // pass's own, for the jobs that follow.
    void Forget(const JobEntry& entry) {
        const auto it = outputs_.find(entry.place);
        if (entry.place.empty() || it == outputs_.end() || it->second.job != entry.number)
            return;
        auto node = outputs_.extract(it);
        node.key() = kept_.emplace_back(entry.place);
        if (node.mapped().written.data() == entry.output.data())
            node.mapped().written = kept_.emplace_back(entry.output);
        outputs_.insert(std::move(node));
    }

private:
    struct Output {
        std::size_t job; // 0: the job file
        std::string_view written;
    };
    const std::string folder_;
    OutputPlaces places_;
    std::deque<std::string> kept_; // texts no job holds; never moved as it grows
    std::unordered_map<std::string_view, Output> outputs_; // place -> its first job
};

} // namespace

JobFile JudgeJobDocument(JobDocument&& document, const std::string& fileName,
                         const JudgeOptions& options) {
    Faults faults(fileName);
    // The file's own keys.
    if (!document.rootIsObject)
        faults.Fail("a job file is an object with \"version\" and \"jobs\"");
    for (const std::string& key : document.unknownKeys)
        faults.Note("", UnknownKey(key, schema::kRootKeys));
    if (document.version.empty())
        faults.Fail("\"version\" is missing");
    if (!document.versionRight)
        faults.Fail("unknown version " + document.version + " (this program reads version " +
                    std::to_string(kJobFileVersion) + ")");
    if (!document.jobsIsList)
        faults.Fail("\"jobs\" must be a list of jobs");
    if (document.jobs.empty())
        faults.Fail("the file has no jobs");
    JobFile file;
    if (document.strictNotBool)
        faults.Note("", "\"strict\" must be true or false");
    file.strict = document.strict;
    ChassisPass(document, faults, file);
    // What the jobs share.
    const std::vector<const PageTable*> pages = PagesOf(document);
    SharedPass("defaults", document.defaults, document.defaultsNotObject, pages, faults);
    FieldsPass fields(document.defaults, options.sets, faults);
    if (options.checkSets)
        SharedPass("--set", fields.sets(), false, pages, faults);
    OutputsPass outputs(fileName, options.folder, document.jobs.size());
    // Each job in turn, its written values let go once it is judged.
    file.jobs.reserve(document.jobs.size());
    for (std::size_t number = 1; !document.jobs.empty(); ++number) {
        const WrittenJob& job = document.jobs.front();
        const std::size_t before = faults.count();
        const Where where(number, job);
        if (const PageTable* page = ShapePass(where, job, faults)) {
            JobEntry entry{number, page, PageFields(*page), job.name.value_or(""), {}, {}, {},
                           {},     0};
            fields.Apply(entry, where, job);
            bool named = true;
            if (entry.name.find_first_of("{}") != std::string::npos) {
                const std::optional<std::string> name =
                    Expand(faults, where, *page, entry.fields, entry.name, "name");
                named = name.has_value();
                if (named)
                    entry.name = *name;
            }
            if (named && OutputUsable(job) && job.output->find('\0') == std::string::npos) {
                if (const std::optional<std::string> output =
                        Expand(faults, where, *page, entry.fields, *job.output)) {
                    // Placed in the list first (which never grows past its room), so
                    // that the outputs pass can keep views of its texts.
                    JobEntry& placed = file.jobs.emplace_back(std::move(entry));
                    outputs.Apply(placed, where, *job.output, *output, faults);
                    if (faults.count() != before) {
                        outputs.Forget(placed);
                        file.jobs.pop_back();
                    }
                }
            }
        }
        document.jobs.pop_front();
    }
    faults.Report();
    return file;
}

} // namespace zd7240::cli
