#include "jobdocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_set>

#include "jobschema.h"
#include "messages.h"
#include "plainjson.h"
#include "processguard.h"

namespace zd7240::cli {

namespace {

using nlohmann::json;
using schema::Part;
using schema::Slot;

// "line 3, column 17" of a byte offset (1-based, as the parser counts).
std::string Position(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The parser's own description without its "[json.exception...]" and "parse error at
// line 2, column 3:" heads (the position is given in front of it), and the text it read
// last ("last read: '...'", which may be a whole string of megabytes) cut to a readable
// length.
std::string ParseReason(std::string reason) {
    if (reason.starts_with('[')) {
        if (const std::size_t close = reason.find("] "); close != std::string::npos)
            reason.erase(0, close + 2);
    }
    if (reason.starts_with("parse error")) {
        if (const std::size_t colon = reason.find(": "); colon != std::string::npos)
            reason.erase(0, colon + 2);
    }
    constexpr std::string_view kLastRead = "; last read: '";
    if (const std::size_t at = reason.rfind(kLastRead);
        at != std::string::npos && reason.ends_with('\'')) {
        const std::size_t from = at + kLastRead.size();
        const std::string read = reason.substr(from, reason.size() - 1 - from);
        reason.replace(from, read.size(), EchoedText(read));
    }
    return reason;
}

// A word on the usual slips of JSON written by hand, after the parser's own description
// of the fault at `byte` (1-based: the last character it read); empty for any other fault.
std::string SlipHint(std::string_view text, std::size_t byte) {
    if (byte == 0 || byte > text.size())
        return {};
    const char c = text[byte - 1];
    if ((c == ']' || c == '}') && byte >= 2) {
        const std::size_t before = text.find_last_not_of(" \t\n\r", byte - 2);
        if (before != std::string_view::npos && text[before] == ',')
            return " (a comma before it: JSON takes none after the last member or element)";
    }
    if (c == '/' && byte < text.size() && (text[byte] == '/' || text[byte] == '*'))
        return " (JSON has no comments: a note goes under a \"comment\" key)";
    if (c == '\'')
        return " (JSON writes strings and keys in double quotes)";
    return {};
}

// Refuses an object that holds the same key twice: the parser would silently keep the
// last one, and a job would run with a value the operator did not mean.
class DuplicateKey : public std::runtime_error {
public:
    DuplicateKey(std::string key, std::size_t job)
        : std::runtime_error("duplicate key"), key(std::move(key)), job(job) {}
    std::string key;
    std::size_t job; // 0 outside a job
};

// A job file needs four levels (the file, the job list, a job, its fields); deeper
// structures are refused before the parser sees them, so a hostile file cannot exhaust
// the stack or the memory of the reader and of its messages.
constexpr int kMaxDepth = 16;

// A number beyond every double (1e400): the parser's position is where the number ends.
class NumberTooLarge : public std::runtime_error {
public:
    NumberTooLarge(std::size_t end, std::string number)
        : std::runtime_error("number too large"), end(end), number(std::move(number)) {}
    std::size_t end; // 1-based, as the parser counts: the number's last byte
    std::string number;
};

// A NUL byte in the text: the full parser takes one for the end of the input, and a
// job file never holds one (JSON writes it \u0000 inside a string, nowhere else).
class NulByte : public std::runtime_error {
public:
    explicit NulByte(std::size_t byte) : std::runtime_error("a NUL byte"), byte(byte) {}
    std::size_t byte; // 1-based, as the parser counts
};

class TooDeep : public std::runtime_error {
public:
    explicit TooDeep(std::size_t byte) : std::runtime_error("nested too deeply"), byte(byte) {}
    std::size_t byte; // 1-based, as the parser counts
};

// Walks the text once, outside strings, and throws TooDeep at the first bracket that
// opens level kMaxDepth + 1. Up to the parser's first syntax error this counts exactly
// what the parser would (an escape is a backslash and one character; the hex digits of
// \uXXXX hold no quote), so the reader below never sees more than kMaxDepth levels.
void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                throw TooDeep(i + 1);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// The keys of one object, to find one given twice. Objects of a job file hold a few
// keys, compared in place; a large object (a hostile file) switches to a hash set so
// that its cost stays linear.
class KeySet {
public:
    void clear() {
        few_.clear();
        hashed_.clear();
    }

    // False when the key was there already.
    bool insert(const std::string& key) {
        if (!hashed_.empty())
            return hashed_.insert(key).second;
        if (std::find(few_.begin(), few_.end(), key) != few_.end())
            return false;
        few_.push_back(key);
        if (few_.size() > 32) {
            hashed_.insert(few_.begin(), few_.end());
            few_.clear();
        }
        return true;
    }

private:
    std::vector<std::string> few_;
    std::unordered_set<std::string> hashed_;
};

// Where written files end up, to find two jobs that write one file or a job that writes
// the job file. The writer follows symbolic links and replaces the file at their end, so
// a place is the absolute path with ".", ".." and links resolved. The outputs of a file

// Collects the events of a job file's text into its document, following the schema:
// every key is seen once and every value kept as written; nothing is judged here but
// keys given twice (thrown at once), so that the passes can report every fault of the
// file together. Serves both readers: the quick reader of plain JSON and the full parser.
class DocumentBuilder : public nlohmann::json_sax<json> {
public:
    explicit DocumentBuilder(JobDocument& document) : document_(document) {}

    bool null() override { return Scalar({"null", WrittenValue::Other}); }
    bool boolean(bool value) override {
        return Scalar({value ? "true" : "false", WrittenValue::Other});
    }
    bool number_integer(number_integer_t value) override {
        // Non-negative integers arrive as unsigned; these were written with a minus sign,
        // -0 among them.
        return Scalar({value == 0 ? "-0" : std::to_string(value), WrittenValue::Negative});
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (Next() == Slot::Version) {
            document_.version = std::to_string(value);
            document_.versionRight = value == static_cast<number_unsigned_t>(kJobFileVersion);
            return true;
        }
        return Scalar({std::to_string(value), WrittenValue::Integer});
    }
    bool number_float(number_float_t, const string_t& text) override {
        // Digits beyond 64 bits come here too: they are still a whole number, kept as
        // written, so that the field's own check says how far it is above its largest value.
        const bool minus = text.starts_with('-');
        const bool whole = text.size() > (minus ? 1u : 0u) &&
                           text.find_first_not_of("0123456789", minus ? 1 : 0) == string_t::npos;
        return Scalar({text, !whole  ? WrittenValue::Fraction
                             : minus ? WrittenValue::Negative
                                     : WrittenValue::Integer});
    }
    bool binary(binary_t&) override { return Scalar({"binary", WrittenValue::Other}); }
    bool string(string_t& value) override {
        switch (Next()) {
        case Slot::Page:
            document_.jobs.back().page = std::move(value);
            return true;
        case Slot::Output:
            document_.jobs.back().output = std::move(value);
            return true;
        case Slot::Name:
            document_.jobs.back().name = std::move(value);
            return true;
        default:
            return Scalar({std::move(value), WrittenValue::Text});
        }
    }
    bool start_object(std::size_t) override { return Open(true, "{...}"); }
    bool start_array(std::size_t) override { return Open(false, "[...]"); }
    bool key(string_t& key) override {
        Level& level = Top();
        if (!level.keys.insert(key))
            throw DuplicateKey(key, std::any_of(levels_.begin(), levels_.begin() + depth_,
                                                [](const Level& l) { return l.part == Part::Job; })
                                        ? document_.jobs.size()
                                        : 0);
        level.next = schema::SlotOf(level.part, key);
        if (schema::HasFixedKeys(level.part) && !schema::FindKey(level.part, key))
            (level.part == Part::Root ? document_.unknownKeys : document_.jobs.back().unknownKeys)
                .push_back(key);
        level.key = std::move(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        if (const auto* syntax = dynamic_cast<const json::parse_error*>(&error))
            throw *syntax;
        if (dynamic_cast<const json::out_of_range*>(&error))
            throw NumberTooLarge(position, token); // beyond every double
        return false;
    }

private:
    struct Level {
        Part part = Part::Other;
        Slot next = Slot::Ignored; // what the value that comes next is
        std::string key;           // the key of the value that comes next (objects)
        KeySet keys;               // the keys seen so far (objects)
    };

    Level& Top() { return levels_[depth_ - 1]; }

    Slot Next() const { return depth_ == 0 ? Slot::Root : levels_[depth_ - 1].next; }

    // A value other than an object or list opening (or one of those where it does not
    // belong, shown as "{...}" or "[...]").
    bool Scalar(WrittenValue value) {
        switch (Next()) {
        case Slot::Version:
            document_.version = value.kind == WrittenValue::Text
                                    ? "\"" + EscapeText(Shortened(value.text)) + "\""
                                    : value.text;
            document_.versionRight = false;
            break;
        case Slot::Job:
            document_.jobs.emplace_back().notObject = true;
            break;
        case Slot::Page:
            document_.jobs.back().pageNotText = true;
            break;
        case Slot::Output:
            document_.jobs.back().outputNotText = true;
            break;
        case Slot::Name:
            document_.jobs.back().nameNotText = true;
            break;
        case Slot::Fields:
            document_.jobs.back().fieldsNotObject = true;
            break;
        case Slot::FieldValue:
            document_.jobs.back().fields.Add(Top().key, value);
            break;
        case Slot::Defaults:
            document_.defaultsNotObject = true;
            break;
        case Slot::SharedValue:
            document_.defaults.push_back({std::move(Top().key), std::move(value)});
            break;
        case Slot::Chassis:
            document_.chassisNotObject = true;
            break;
        case Slot::ChassisValue:
            document_.chassis.push_back({std::move(Top().key), std::move(value)});
            break;
        case Slot::Strict: {
            const bool given = value.kind == WrittenValue::Other &&
                               (value.text == "true" || value.text == "false");
            document_.strict = given && value.text == "true";
            document_.strictNotBool = !given;
            break;
        }
        case Slot::Root:
        case Slot::Jobs:
        case Slot::Ignored:
            break;
        }
        return true;
    }

    bool Open(bool object, const char* shown) {
        const Slot slot = Next();
        const Part part = schema::Opens(slot, object);
        switch (part) {
        case Part::Root:
            document_.rootIsObject = true;
            break;
        case Part::Jobs:
            document_.jobsIsList = true;
            break;
        case Part::Job:
            document_.jobs.emplace_back();
            break;
        case Part::Other:
            // A list where an object belongs, and the like; its content is only checked
            // for keys given twice.
            Scalar({shown, WrittenValue::Other});
            break;
        case Part::Fields:
        case Part::Shared:
        case Part::Chassis:
            break;
        }
        // Levels are kept for the next object at the same depth: a job file opens
        // a million objects, all of them a few levels deep.
        if (depth_ == levels_.size())
            levels_.emplace_back();
        Level& level = levels_[depth_++];
        level.part = part;
        // The elements of a list are all one kind; an object's members are told apart
        // by their keys.
        level.next = object ? Slot::Ignored : schema::SlotOf(part, {});
        level.key.clear();
        level.keys.clear();
        return true;
    }

    bool Close() {
        if (levels_[--depth_].part == Part::Job)
            document_.jobs.back().fields.Fit();
        return true;
    }

    JobDocument& document_;
    std::vector<Level> levels_; // the open objects and lists, at most kMaxDepth (checked
                                // before parsing); those from depth_ on are spare
    std::size_t depth_ = 0;
};

// Reads the text into a document with one reader; nothing when the quick reader gives
// up. The failures of the text are thrown as they are found (see ReadJobDocument).
std::optional<JobDocument> ReadWith(std::string_view text, JobTextReader reader) {
    JobDocument document;
    DocumentBuilder builder(document);
    if (reader == JobTextReader::Quick) {
        // The quick reader keeps to kMaxDepth itself, so the depth is counted only
        // before a key given twice is reported, as the full parser's run counts it first.
        try {
            if (!PlainJson<DocumentBuilder>(text, builder, kMaxDepth).Read())
                return std::nullopt;
        } catch (const DuplicateKey&) {
            CheckDepth(text);
            throw;
        }
        return document;
    }
    CheckDepth(text);
    json::sax_parse(text.begin(), text.end(), &builder);
    // The parser stopped at the first NUL as if the text ended there: whatever followed
    // it would be dropped unread, so a text with one is refused.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw NulByte(nul + 1);
    return document;
}

} // namespace

void PackedFields::Add(const std::string& name, const WrittenValue& value) {
    if (bytes_.empty())
        bytes_.reserve(256); // most jobs' fields in one block, cut to size by Fit
    bytes_ += static_cast<char>(value.kind);
    Append(name);
    Append(value.text);
}

void PackedFields::Fit() {
    if (bytes_.capacity() > bytes_.size())
        bytes_.shrink_to_fit();
}

void PackedFields::Append(std::string_view text) {
    // A job file is at most 512 MiB: every length fits 32 bits.
    const auto size = static_cast<std::uint32_t>(text.size());
    char length[sizeof size];
    std::memcpy(length, &size, sizeof size);
    bytes_.append(length, sizeof length);
    bytes_ += text;
}

void PackedFields::Take(std::size_t& at, std::string& text) const {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes_.data() + at, sizeof size);
    at += sizeof size;
    text.assign(bytes_, at, size);
    at += size;
}

std::vector<FieldSetting> JobDocument::Defaults() const {
    std::vector<FieldSetting> shared;
    for (const WrittenField& field : defaults) {
        if (field.value.kind == WrittenValue::Text || field.value.kind == WrittenValue::Integer)
            shared.push_back({field.name, field.value.text});
    }
    return shared;
}

std::string JobName(std::size_t number, const std::string& output) {
    std::string name;
    AppendJobName(name, number, output);
    return name;
}

void AppendJobName(std::string& to, std::size_t number, std::string_view output) {
    to += "job ";
    std::array<char, 24> digits{};
    to.append(digits.data(),
              std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
    // Escaped here: a message is a C string, which a NUL in the name would cut short.
    if (!output.empty()) {
        to += " (";
        AppendEscapedText(to, output);
        to += ')';
    }
}

std::optional<JobDocument> ReadJobDocument(std::string_view text, const std::string& fileName,
                                           JobTextReader reader) {
    // An editor that saves "Unicode" writes UTF-16 (or UTF-32) after a byte order mark;
    // the parser would only say it met an invalid literal at 1:1.
    if (const std::string_view encoding = WideTextEncoding(text); !encoding.empty())
        throw JobFileError(fileName + ": the text is " + std::string(encoding) +
                           " (it starts with that byte order mark); a job file is UTF-8 "
                           "text: save it as UTF-8");
    try {
        return ReadWith(text, reader);
    } catch (const json::parse_error& e) {
        throw JobFileError(fileName + ":" + Position(text, e.byte) + ": " + ParseReason(e.what()) +
                           SlipHint(text, e.byte));
    } catch (const NumberTooLarge& e) {
        throw JobFileError(fileName + ":" + Position(text, e.end + 1 - e.number.size()) +
                           ": the number " + EchoedText(e.number) +
                           " is beyond every number a job file holds");
    } catch (const json::exception& e) {
        throw JobFileError(fileName + ": " + ParseReason(e.what()));
    } catch (const NulByte& e) {
        throw JobFileError(fileName + ":" + Position(text, e.byte) +
                           ": a NUL byte, which a job file (text) never holds");
    } catch (const TooDeep& e) {
        throw JobFileError(fileName + ":" + Position(text, e.byte) + ": nested deeper than " +
                           std::to_string(kMaxDepth) + " levels; a job file needs 4");
    } catch (const DuplicateKey& e) {
        throw JobFileError(fileName + ": " + (e.job ? JobName(e.job, "") + ": " : "") +
                           "the key \"" + EscapeText(Shortened(e.key)) + "\" is given twice");
    }
}

JobDocument ReadJobDocument(std::string_view text, const std::string& fileName) {
    // Most job files are plain JSON, read quickly; any other text is read again from the
    // start by the full parser (see plainjson.h).
    if (std::optional<JobDocument> quick = ReadJobDocument(text, fileName, JobTextReader::Quick))
        return std::move(*quick);
    return *ReadJobDocument(text, fileName, JobTextReader::Full);
}

} // namespace zd7240::cli
