#include "jobfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "folders.h"
#include "inputfile.h"
#include "jobdocument.h"
#include "jobpasses.h"
#include "messages.h"
#include "plainjson.h"
#include "processguard.h"
#include "scriptwriter.h"

namespace zd7240::cli {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A stream's text is held up to this much before it is asked whether it can still be a
// job file at all; past that, a text that cannot is only counted, not kept.
constexpr std::size_t kHeldBeforeCheck = 4u << 20;

JobFileError TooLarge(const std::string& fileName) {
    return JobFileError(fileName + ": larger than " + std::to_string(kMaxJobFileSize >> 20) +
                        " MiB; not a job file");
}

// Whether the text's JSON already fails before its end, where no text following it can
// mend it (the parser stops at the same byte whatever comes after).
bool FailsBeforeEnd(std::string_view text) {
    struct Stop : nlohmann::json_sax<json> {
        std::size_t at = 0;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t position, const std::string&,
                         const nlohmann::detail::exception&) override {
            at = position;
            return false;
        }
    } stop;
    return !json::sax_parse(text.begin(), text.end(), &stop) && stop.at < text.size();
}

} // namespace

std::string JobEntry::Label() const {
    return (source.empty() ? "" : EscapeText(source) + ": ") +
           JobName(number, name.empty() ? output : name);
}

JobFile ParseJobFile(std::string_view text, const std::string& fileName,
                     const std::filesystem::path& folder, std::span<const FieldSetting> sets) {
    return JudgeJobDocument(ReadJobDocument(text, fileName), fileName,
                            {folder.string(), sets, true});
}

JobFile ReadJobFile(const std::string& fileName, std::span<const FieldSetting> sets) {
    JobReadOptions options;
    options.sets = sets;
    return ReadJobFile(fileName, options);
}

JobFile ReadJobFile(const std::string& fileName, const JobReadOptions& options) {
    return JudgeJobText(ReadJobText(fileName, options), fileName, options);
}

JobFileText ReadJobText(const std::string& fileName, const JobReadOptions& options) {
    const auto failed = [&](const std::string& why) {
        return JobFileUnreadable(fileName + ": " + why);
    };
    InputFile input(fileName);
    if (!input.problem().empty())
        throw failed(input.isFolder() ? "is a folder, not a job file" : input.problem());
    // A file that says its size is refused by it, before a byte is read. Streams (a pipe,
    // standard input) are counted up to the same limit, and refused as soon as they pass
    // it rather than read whole. A stream whose first megabytes already fail as JSON is
    // kept no further: the rest is only counted, so that refusing it costs a few MB
    // whether it is too large (the size is said first, as for a file) or not.
    if (input.size() > kMaxJobFileSize)
        throw TooLarge(fileName);
    std::string text;
    text.reserve(static_cast<std::size_t>(input.size()));
    std::uintmax_t total = 0;
    bool checked = input.regular(), kept = true;
    char buffer[65536];
    for (;;) {
        const std::ptrdiff_t n = input.Read(buffer, sizeof buffer);
        if (n < 0)
            throw failed(input.problem());
        if (n == 0)
            break;
        total += static_cast<std::uintmax_t>(n);
        if (total > kMaxJobFileSize)
            throw TooLarge(fileName);
        if (!kept)
            continue;
        // Grown by at most the cap, never to twice it.
        if (text.size() + static_cast<std::size_t>(n) > text.capacity())
            text.reserve(
                std::min<std::size_t>(text.capacity() * 2 + sizeof buffer, kMaxJobFileSize));
        text.append(buffer, static_cast<std::size_t>(n));
        if (!checked && text.size() >= kHeldBeforeCheck) {
            checked = true;
            kept = !FailsBeforeEnd(text);
        }
    }
    // Relative outputs are taken from the job file's folder; a stream has none (the
    // folder of its name, /dev for /dev/stdin, is no place of the user's), so they are
    // taken from the current folder.
    // --output-dir names another folder for them.
    const std::filesystem::path folder =
        options.outputFolder                 ? std::filesystem::path(*options.outputFolder)
        : input.regular() && !input.stream() ? std::filesystem::path(fileName).parent_path()
                                             : std::filesystem::path();
    return {std::move(text), folder.string(), input.regular() && !input.stream()};
}

JobFile JudgeJobText(JobFileText&& read, const std::string& fileName,
                     const JobReadOptions& options) {
    // A stream given up after its first megabytes is refused here, as its whole text
    // would be: the fault lies in what was kept.
    JobDocument document = ReadJobDocument(read.text, fileName);
    // The document holds its own copy of every value: the text is let go before the jobs
    // are judged, which is when a large file's run needs the most memory.
    std::string().swap(read.text);
    return JudgeJobDocument(std::move(document), fileName,
                            {read.folder, options.sets, options.checkSets});
}

namespace {

// Whether `text` is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        unsigned min = 0, code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(more) >= text.size())
            return false; // cut short
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// A job file is JSON, which holds UTF-8 text only: a value of other bytes (a Latin-1
// file name, legal on Linux) cannot be kept so that it reads back to the same bytes, so
// saving refuses it by name rather than write something else.
void RequireUtf8(std::string_view what, const std::string& text) {
    if (!IsUtf8(text))
        throw JobFileError(std::string(what) + " is not UTF-8 text ('" + EchoedText(text) +
                           "'); a job file holds UTF-8 text only");
}

} // namespace

namespace {

ordered_json JobObject(const PageTable& page, const FieldAccess& fields,
                       const std::string& output) {
    RequireUtf8("the output name", output);
    ordered_json values = ordered_json::object();
    for (const FieldRow& f : page.fields) {
        if (f.role == FieldRole::End)
            continue;
        const std::string text = fields.text(f.name);
        RequireUtf8("the value of " + std::string(f.key), text);
        values[std::string(f.key)] = text;
    }
    for (const SelectorRow& s : page.selectors) {
        const int index = fields.ItemIndex(s.name);
        values[std::string(s.key)] = index == 0 || index == 1
                                         ? std::string(s.items[static_cast<std::size_t>(index)])
                                         : std::to_string(index);
    }
    ordered_json job = ordered_json::object();
    job["page"] = std::string(page.slug);
    job["fields"] = std::move(values);
    job["output"] = output;
    return job;
}

} // namespace

std::string OneJobFile(const PageTable& page, const FieldAccess& fields,
                       const std::string& output) {
    ordered_json root = ordered_json::object();
    root["version"] = kJobFileVersion;
    root["jobs"] = ordered_json::array({JobObject(page, fields, output)});
    return root.dump(2) + "\n";
}

std::string LiteralOutput(std::string_view name) {
    std::string literal;
    literal.reserve(name.size());
    for (const char c : name) {
        literal += c;
        if (c == '{' || c == '}')
            literal += c;
    }
    return literal;
}

namespace {

// Steps through the text of a job file that the reader has taken (valid JSON), to find
// where its parts begin and end: strings and nested values are skipped, not judged.
class TextWalk {
public:
    explicit TextWalk(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF"))
            at_ = 3; // a byte order mark, which the parser skips too
    }

    std::size_t at() const { return at_; }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void Next() { ++at_; }

    void Space() {
        while (at_ < text_.size() && IsSpace(text_[at_]))
            ++at_;
    }

    // A string from its opening quote; returns its text with the escapes read.
    std::string String() {
        const std::size_t begin = at_++;
        bool escaped = false;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\') {
                escaped = true;
                ++at_;
            }
            ++at_;
        }
        ++at_;
        const std::string_view written = text_.substr(begin, at_ - begin);
        if (!escaped)
            return std::string(written.substr(1, written.size() - 2));
        try {
            return json::parse(written).get<std::string>();
        } catch (const json::exception&) {
            return {};
        }
    }

    // Any value: a string, an object or list with everything in it, or a number or word.
    void Value() {
        const char c = Peek();
        if (c == '"') {
            String();
        } else if (c == '{' || c == '[') {
            int depth = 0;
            do {
                const char d = Peek();
                if (d == '"') {
                    String();
                    continue;
                }
                depth += d == '{' || d == '[' ? 1 : d == '}' || d == ']' ? -1 : 0;
                ++at_;
            } while (depth > 0 && at_ < text_.size());
        } else {
            while (at_ < text_.size() &&
                   std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos)
                ++at_;
        }
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Where a job goes in a job file's text.
struct JobsList {
    std::size_t key = 0;                  // the opening quote of the "jobs" key
    std::size_t open = 0, close = 0;      // its '[' and ']'
    std::optional<std::size_t> lastBegin; // the last job's '{', when there is a job
    std::size_t lastEnd = 0;              // one past the last job's '}'
};

std::optional<JobsList> FindJobsList(std::string_view text) {
    TextWalk walk(text);
    walk.Space();
    if (walk.Peek() != '{')
        return std::nullopt;
    walk.Next();
    for (;;) {
        walk.Space();
        if (walk.Peek() != '"')
            return std::nullopt;
        JobsList list;
        list.key = walk.at();
        const std::string key = walk.String();
        walk.Space();
        walk.Next(); // ':'
        walk.Space();
        if (key == "jobs" && walk.Peek() == '[') {
            list.open = walk.at();
            walk.Next();
            for (;;) {
                walk.Space();
                if (walk.Peek() == ']') {
                    list.close = walk.at();
                    return list;
                }
                if (walk.Peek() == '\0')
                    return std::nullopt;
                list.lastBegin = walk.at();
                walk.Value();
                list.lastEnd = walk.at();
                walk.Space();
                if (walk.Peek() == ',')
                    walk.Next();
            }
        }
        walk.Value();
        walk.Space();
        if (walk.Peek() != ',')
            return std::nullopt;
        walk.Next();
    }
}

// How the jobs of a file are laid out, so that an added job looks like its neighbours.
struct Layout {
    std::string newline = "\n"; // or "\r\n", as the file's lines end
    bool multiLine = false;     // each key of a job on a line of its own
    bool fieldsMultiLine = false;
    std::string indent; // of the job's braces
    std::string step;   // one level deeper
    std::string colon = ": ";
    std::string comma = ", "; // between the keys of a job on one line
};

// The spaces and tabs that begin the line `at` is on.
std::string LineIndent(std::string_view text, std::size_t at) {
    std::size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
    begin = begin == std::string_view::npos || at == 0 ? 0 : begin + 1;
    std::size_t end = begin;
    while (end < at && (text[end] == ' ' || text[end] == '\t'))
        ++end;
    return std::string(text.substr(begin, end - begin));
}

// The whitespace after the last line break of `space`; empty when it has none.
std::optional<std::string> AfterLastBreak(std::string_view space) {
    const std::size_t lineBreak = space.rfind('\n');
    if (lineBreak == std::string_view::npos)
        return std::nullopt;
    return std::string(space.substr(lineBreak + 1));
}

// Whether the object or list opening at `open` goes on to a new line.
bool BreaksAfter(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size() && TextWalk::IsSpace(text[i]); ++i) {
        if (text[i] == '\n')
            return true;
    }
    return false;
}

Layout LayoutOf(std::string_view text, const JobsList& list) {
    Layout layout;
    if (const std::size_t lineBreak = text.find('\n');
        lineBreak != std::string_view::npos && lineBreak > 0 && text[lineBreak - 1] == '\r')
        layout.newline = "\r\n";
    // The "jobs" key on a line of its own: its indent is one level of the file.
    const std::string keyIndent = LineIndent(text, list.key);
    const bool keyOnItsLine =
        list.key > keyIndent.size() && text[list.key - keyIndent.size() - 1] == '\n';
    layout.step = keyOnItsLine && !keyIndent.empty() ? keyIndent : "  ";
    if (!list.lastBegin) {
        const std::string_view inside = text.substr(list.open + 1, list.close - list.open - 1);
        const std::optional<std::string> closing = AfterLastBreak(inside);
        layout.multiLine = closing || keyOnItsLine;
        layout.fieldsMultiLine = layout.multiLine;
        layout.indent = (closing ? *closing : keyIndent) + layout.step;
        return layout;
    }
    const std::size_t begin = *list.lastBegin;
    const std::string_view job = text.substr(begin, list.lastEnd - begin);
    layout.multiLine = BreaksAfter(text, begin);
    std::size_t lead = begin;
    while (lead > 0 && TextWalk::IsSpace(text[lead - 1]))
        --lead;
    layout.indent =
        AfterLastBreak(text.substr(lead, begin - lead)).value_or(LineIndent(text, begin));
    // The first key of the job: the indent of its line, and how its colon is written.
    TextWalk walk(job);
    walk.Next();
    walk.Space();
    if (walk.Peek() == '"') {
        const std::size_t key = begin + walk.at();
        const std::string inner = LineIndent(text, key);
        if (layout.multiLine && inner.size() > layout.indent.size() &&
            inner.starts_with(layout.indent))
            layout.step = inner.substr(layout.indent.size());
        // The colon and the comma as written between the first key, its value and the
        // next key, when they stay on the line.
        walk.String();
        const std::size_t keyEnd = walk.at();
        walk.Space();
        walk.Next();
        walk.Space();
        if (const std::string_view colon = job.substr(keyEnd, walk.at() - keyEnd);
            colon.find('\n') == std::string_view::npos)
            layout.colon = colon;
        walk.Value();
        const std::size_t valueEnd = walk.at();
        walk.Space();
        walk.Next();
        walk.Space();
        if (const std::string_view comma = job.substr(valueEnd, walk.at() - valueEnd);
            comma.find('\n') == std::string_view::npos && comma.find(',') != std::string_view::npos)
            layout.comma = comma;
    }
    // The job's "fields" laid out as they are in the last job; as the job when it has none.
    layout.fieldsMultiLine = layout.multiLine;
    walk = TextWalk(job);
    walk.Next();
    for (walk.Space(); walk.Peek() == '"'; walk.Space()) {
        const std::string key = walk.String();
        walk.Space();
        walk.Next();
        walk.Space();
        if (key == "fields" && walk.Peek() == '{') {
            layout.fieldsMultiLine = BreaksAfter(job, walk.at());
            break;
        }
        walk.Value();
        walk.Space();
        if (walk.Peek() == ',')
            walk.Next();
    }
    return layout;
}

// A string as JSON writes it (the text is UTF-8, checked before).
std::string JsonText(const std::string& text) {
    return json(text).dump();
}

// The added job as text, laid out as `layout` says: its page, the fields that differ
// from what the file's defaults give them, its output.
std::string JobText(const PageTable& page, const FieldAccess& fields, const std::string& output,
                    const std::vector<FieldSetting>& defaults, const Layout& layout) {
    RequireUtf8("the output name", output);
    // What the job gets when it names no field: the window's initial texts with the
    // file's defaults over them, as the reader gives them.
    PageFields shared(page);
    std::set<std::string_view> defaulted; // control names
    for (const FieldSetting& d : defaults) {
        const FieldRow* field = FindField(page, d.key);
        const SelectorRow* selector = field ? nullptr : FindSelector(page, d.key);
        if ((field || selector) && shared.Assign(d.key, d.value, FieldNaming::Key).empty())
            defaulted.insert(field ? field->name : selector->name);
    }
    std::vector<std::pair<std::string, std::string>> values; // key, text
    for (const FieldRow& f : page.fields) {
        if (f.role == FieldRole::End)
            continue;
        const std::string text = fields.text(f.name);
        if (defaulted.contains(f.name) && shared.text(f.name) == text)
            continue;
        RequireUtf8("the value of " + std::string(f.key), text);
        values.emplace_back(f.key, text);
    }
    for (const SelectorRow& s : page.selectors) {
        const int index = fields.ItemIndex(s.name);
        if (defaulted.contains(s.name) && shared.ItemIndex(s.name) == index)
            continue;
        values.emplace_back(s.key, index == 0 || index == 1
                                       ? std::string(s.items[static_cast<std::size_t>(index)])
                                       : std::to_string(index));
    }

    const std::string& nl = layout.newline;
    const std::string inner = layout.indent + layout.step;
    // Between the members of an object: on a new line at `indent`, or on the same line.
    const auto next = [&](bool multiLine, const std::string& indent) {
        return multiLine ? "," + nl + indent : layout.comma;
    };
    const auto open = [&](bool multiLine, const std::string& indent) {
        return multiLine ? "{" + nl + indent : std::string("{");
    };
    const auto close = [&](bool multiLine, const std::string& indent) {
        return multiLine ? nl + indent + "}" : std::string("}");
    };
    std::string job = open(layout.multiLine, inner) + "\"page\"" + layout.colon +
                      JsonText(std::string(page.slug));
    if (!values.empty()) {
        const bool deep = layout.multiLine && layout.fieldsMultiLine;
        const std::string fieldIndent = deep ? inner + layout.step : inner;
        job +=
            next(layout.multiLine, inner) + "\"fields\"" + layout.colon + open(deep, fieldIndent);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                job += next(deep, fieldIndent);
            job += JsonText(values[i].first) + layout.colon + JsonText(values[i].second);
        }
        job += close(deep, inner);
    }
    job += next(layout.multiLine, inner) + "\"output\"" + layout.colon + JsonText(output);
    return job + close(layout.multiLine, layout.indent);
}

} // namespace

std::string AppendedJobFile(std::string_view existing, const std::string& fileName,
                            const std::filesystem::path& folder, const PageTable& page,
                            const FieldAccess& fields, const std::string& output) {
    // Judged by the reader --job uses, so that what it refuses is refused here, with the
    // same message. A file whose list is still empty is judged once the job is in it.
    JobDocument document = ReadJobDocument(existing, fileName);
    const std::vector<FieldSetting> defaults = document.Defaults();
    if (!document.WaitsForFirstJob())
        JudgeJobDocument(std::move(document), fileName, {folder.string(), {}, true});
    const std::optional<JobsList> list = FindJobsList(existing);
    if (!list)
        throw JobFileError(fileName + ": \"jobs\" must be a list of jobs");
    const Layout layout = LayoutOf(existing, *list);
    const std::string job = JobText(page, fields, output, defaults, layout);
    // Only the job's text is put in, after the last job or into the empty list; every
    // other byte stays as it was.
    std::string text(existing.substr(0, list->lastBegin ? list->lastEnd : list->open + 1));
    if (list->lastBegin) {
        std::size_t lead = *list->lastBegin;
        while (lead > 0 && TextWalk::IsSpace(existing[lead - 1]))
            --lead;
        const std::string_view space = existing.substr(lead, *list->lastBegin - lead);
        text += "," + std::string(space.empty() ? layout.comma.substr(1) : space) + job;
    } else if (layout.multiLine) {
        const std::string_view inside =
            existing.substr(list->open + 1, list->close - list->open - 1);
        text += layout.newline + layout.indent + job;
        if (!AfterLastBreak(inside))
            text += layout.newline + LineIndent(existing, list->key);
    } else {
        text += job;
    }
    text += existing.substr(list->lastBegin ? list->lastEnd : list->open + 1);
    return text;
}

} // namespace zd7240::cli
