#include "quickrun.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "folders.h"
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

// Thrown wherever the one pass meets what it does not answer for; the caller then
// reads the file in full.
struct GiveUp {};

[[noreturn]] void Leave() {
    throw GiveUp{};
}

// The places the jobs write, each with the job that named it first: one block of
// entries, their texts in one string and an open-addressed index, about 70 bytes a job
// where a hash map of strings took 160.
class PlaceTable {
public:
    static constexpr std::uint32_t kNotStaged = static_cast<std::uint32_t>(-1);
    struct Entry {
        std::uint64_t hash = 0;
        std::uint64_t text = 0; // where the place starts in texts_
        std::uint32_t length = 0;
        std::uint32_t job = 0;           // 0: the job file itself
        std::uint32_t need = kNotStaged; // the file system its new file is made on
        std::uint32_t written = 0;       // 1 + the written output's index, when it has braces
    };

    // The entry of `place`, and whether it was added now.
    std::pair<Entry*, bool> Insert(std::string_view place) {
        if ((entries_.size() + 1) * 2 > slots_.size())
            Grow();
        const std::uint64_t hash = std::hash<std::string_view>{}(place);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (slot.entry == 0) {
                slots_[at] = {static_cast<std::uint32_t>(entries_.size() + 1),
                              static_cast<std::uint32_t>(hash >> 32)};
                Entry& entry = entries_.emplace_back();
                entry.hash = hash;
                entry.text = texts_.size();
                entry.length = static_cast<std::uint32_t>(place.size());
                texts_ += place;
                return {&entry, true};
            }
            if (slot.hash != static_cast<std::uint32_t>(hash >> 32))
                continue;
            Entry& entry = entries_[slot.entry - 1];
            if (entry.hash == hash &&
                std::string_view(texts_).substr(entry.text, entry.length) == place)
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

    void Grow() {
        std::vector<Slot> slots(slots_.empty() ? 1024 : slots_.size() * 2);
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
    std::string texts_;
};

// Text that grows in blocks rather than being copied whole as it doubles: the dry run
// of a million jobs says about as much as the file holds.
class BlockText {
public:
    std::string& Tail() {
        if (blocks_.empty() || blocks_.back().size() >= kBlock) {
            blocks_.emplace_back().reserve(kBlock + 1024);
        }
        return blocks_.back();
    }
    void WriteTo(std::ostream& out) const {
        for (const std::string& block : blocks_)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<std::string> blocks_;
};

// What the next value is to the job file.
enum class Slot {
    Root,
    Version,
    Jobs,
    Job,
    Page,
    Fields,
    Output,
    Name,
    FieldValue,
    Defaults,
    SharedValue,
    Chassis,
    ChassisValue,
    Strict,
    Comment,
};

// The handler of the reader's events: follows the job file's shape, and works each job
// off as its object closes.
class QuickRun final : public nlohmann::json_sax<json> {
public:
    QuickRun(const std::string& fileName, const std::string& folder, bool check,
             std::size_t textSize)
        : folder_(folder), check_(check) {
        places_.Insert(placesOf_.Of(fileName)); // no job writes the job file
        // A job takes a hundred bytes of text at the least, and binds two boxes mostly.
        if (check_)
            bindings_.Reserve(textSize / 50);
    }

    bool null() override { Leave(); }
    bool boolean(bool) override {
        if (Next() != Slot::Strict && Next() != Slot::Comment)
            Leave();
        return Done();
    }
    bool number_integer(number_integer_t) override { Leave(); }
    bool number_float(number_float_t, const string_t&) override { Leave(); }
    bool binary(binary_t&) override { Leave(); }
    bool number_unsigned(number_unsigned_t value) override {
        switch (Next()) {
        case Slot::Version:
            if (value != static_cast<number_unsigned_t>(kJobFileVersion))
                Leave();
            version_ = true;
            return Done();
        case Slot::Comment:
            return Done();
        default:
            number_ = std::to_string(value);
            return Text(number_, WrittenValue::Integer);
        }
    }
    bool string(string_t& value) override { return Text(value, WrittenValue::Text); }

    bool key(string_t& key) override {
        const Part part = parts_.back();
        if (part == Part::Root) {
            static constexpr std::pair<std::string_view, Slot> kKeys[] = {
                {"version", Slot::Version},   {"jobs", Slot::Jobs},     {"chassis", Slot::Chassis},
                {"defaults", Slot::Defaults}, {"strict", Slot::Strict}, {"comment", Slot::Comment}};
            next_ = Keyed(kKeys, key, rootKeys_);
        } else if (part == Part::Job) {
            static constexpr std::pair<std::string_view, Slot> kKeys[] = {
                {"page", Slot::Page},
                {"fields", Slot::Fields},
                {"output", Slot::Output},
                {"name", Slot::Name},
                {"comment", Slot::Comment}};
            next_ = Keyed(kKeys, key, jobKeys_);
        } else if (part == Part::Fields) {
            if (given_ == fields_.size())
                fields_.emplace_back();
            fields_[given_].first = key;
            next_ = Slot::FieldValue;
        } else { // the chassis, the defaults: each key once
            if (!sharedKeys_.insert(key).second)
                Leave();
            shared_.name = key;
            next_ = part == Part::Chassis ? Slot::ChassisValue : Slot::SharedValue;
        }
        return true;
    }

    bool start_object(std::size_t) override {
        switch (Next()) {
        case Slot::Root:
            parts_.push_back(Part::Root);
            return true;
        case Slot::Job:
            parts_.push_back(Part::Job);
            jobKeys_ = 0;
            page_.reset();
            output_.reset();
            name_.reset();
            given_ = 0;
            return true;
        case Slot::Fields:
            parts_.push_back(Part::Fields);
            return true;
        case Slot::Chassis:
        case Slot::Defaults:
            // What the jobs are judged by comes before them.
            if (jobsSeen_)
                Leave();
            parts_.push_back(Next() == Slot::Chassis ? Part::Chassis : Part::Defaults);
            sharedKeys_.clear();
            return true;
        default:
            Leave();
        }
    }
    bool start_array(std::size_t) override {
        if (Next() != Slot::Jobs)
            Leave();
        parts_.push_back(Part::Jobs);
        jobsSeen_ = true;
        next_ = Slot::Job;
        return true;
    }
    bool end_object() override {
        const Part part = parts_.back();
        parts_.pop_back();
        if (part == Part::Job)
            Work();
        else if (part == Part::Chassis && !JudgeChassis(head_, file_))
            Leave();
        else if (part == Part::Root && (!version_ || jobs_ == 0))
            Leave();
        return Done();
    }
    bool end_array() override {
        parts_.pop_back();
        return Done();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        Leave();
    }

    // What is judged once every job is read: the defaults all used, no two jobs binding
    // one endpoint, room for the new files. Gives up on any fault.
    void Finish() {
        for (const WrittenField& field : head_.defaults) {
            const bool used = std::any_of(pages_.begin(), pages_.end(), [&](const PageState& p) {
                return FindField(*p.page, field.name) || FindSelector(*p.page, field.name);
            });
            if (!used)
                Leave();
        }
        if (check_) {
            if (AnyConflict(bindings_))
                Leave();
        }
        for (const Need& need : needs_) {
            if (need.bytes == 0)
                continue;
            if (const std::optional<std::uint64_t> free = FreeBytes(need.folder);
                free && need.bytes > *free)
                Leave();
        }
    }

    const BlockText& summaries() const { return summaries_; }

private:
    enum class Part { Root, Jobs, Job, Fields, Chassis, Defaults };

    // A page the jobs use: its fields as the window opens them with the file's defaults
    // set, copied for each job, and the copy that job fills in.
    struct PageState {
        const PageTable* page;
        PageFields pristine, work;
    };

    // The room new files need on one file system.
    struct Need {
        std::uint64_t device = 0;
        std::uint64_t bytes = 0;
        std::string folder; // one of its outputs' folders, to ask the file system
    };

    Slot Next() const { return parts_.empty() ? Slot::Root : next_; }

    // After a value: a list's elements are all one kind, an object's next member is told
    // by its key.
    bool Done() {
        if (!parts_.empty() && parts_.back() == Part::Jobs)
            next_ = Slot::Job;
        return true;
    }

    template <std::size_t N>
    static Slot Keyed(const std::pair<std::string_view, Slot> (&keys)[N], const std::string& key,
                      unsigned& seen) {
        for (std::size_t i = 0; i < N; ++i) {
            if (keys[i].first == key) {
                if (seen & (1u << i))
                    Leave(); // a key given twice
                seen |= 1u << i;
                return keys[i].second;
            }
        }
        Leave(); // a key the job file has not
    }

    bool Text(std::string& value, WrittenValue::Kind kind) {
        const bool text = kind == WrittenValue::Text;
        switch (Next()) {
        case Slot::Page:
            if (!text)
                Leave();
            page_ = std::move(value);
            break;
        case Slot::Output:
            if (!text)
                Leave();
            output_ = std::move(value);
            break;
        case Slot::Name:
            if (!text)
                Leave();
            name_ = std::move(value);
            break;
        case Slot::FieldValue:
            fields_[given_++].second = value;
            break;
        case Slot::SharedValue:
        case Slot::ChassisValue:
            shared_.value = {value, kind};
            (Next() == Slot::ChassisValue ? head_.chassis : head_.defaults).push_back(shared_);
            break;
        case Slot::Comment:
            break;
        default:
            Leave();
        }
        return Done();
    }

    PageState& StateOf(const PageTable& page) {
        for (PageState& state : pages_) {
            if (state.page == &page)
                return state;
        }
        PageState& state =
            pages_.emplace_back(PageState{&page, PageFields(page), PageFields(page)});
        for (const WrittenField& field : head_.defaults) {
            if ((FindField(page, field.name) || FindSelector(page, field.name)) &&
                !state.pristine.Assign(field.name, field.value.text, FieldNaming::Key).empty())
                Leave();
        }
        return state;
    }

    const PageTable& PageOf(const std::string& text) {
        if (!lastPage_ || text != lastPageText_) {
            lastPage_ = FindPage(text);
            if (!lastPage_)
                Leave();
            lastPageText_ = text;
        }
        return *lastPage_;
    }

    // One job, as its object closes: everything the full reading and the run judge of
    // it alone, then where it writes, then its summary.
    void Work() {
        const std::size_t number = ++jobs_;
        if (!page_ || !output_ || output_->empty() || output_->find('\0') != std::string::npos)
            Leave();
        const PageTable& page = PageOf(*page_);
        PageState& state = StateOf(page);
        PageFields& fields = state.work;
        fields = state.pristine;
        std::uint64_t given = 0; // each field once, by key or by control name
        for (std::size_t i = 0; i < given_; ++i) {
            const auto& [name, value] = fields_[i];
            std::size_t index = 0;
            if (const FieldRow* field = FindField(page, name))
                index = static_cast<std::size_t>(field - page.fields.data());
            else if (const SelectorRow* selector = FindSelector(page, name))
                index =
                    page.fields.size() + static_cast<std::size_t>(selector - page.selectors.data());
            else
                Leave();
            if (index >= 64 || (given & (std::uint64_t{1} << index)))
                Leave();
            given |= std::uint64_t{1} << index;
            if (!fields.Assign(name, value, FieldNaming::Key).empty())
                Leave();
        }
        std::string fault;
        std::string name = name_.value_or("");
        if (name.find_first_of("{}") != std::string::npos) {
            std::optional<std::string> filled = FillInFields(page, fields, name, "name", fault);
            if (!filled)
                Leave();
            name = std::move(*filled);
        }
        std::optional<std::string> output = FillInFields(page, fields, *output_, "output", fault);
        if (!output)
            Leave();
        if (!FieldRefusals(page, fields).empty())
            Leave();
        std::optional<Job> job;
        try {
            job.emplace(page, fields);
        } catch (const ConversionError&) {
            Leave();
        }
        job->ChooseFormat(fields);
        if (!SanityHints(*job, fields).empty())
            Leave();
        if (check_) {
            if (file_.hasChassis) {
                const ChassisFindingList found =
                    ChassisFindings(*job, fields, file_.chassis, file_.shape);
                if (!found.faults.empty() || !found.loose.empty())
                    Leave();
            }
            bindings_.Add(BindingsOf(*job, fields));
        }
        const std::uint32_t need = Place(number, *output);
        job->BuildRenderer(fields);
        const WalkEnds ends = RenderWalkEnds(*job);
        if (need != PlaceTable::kNotStaged) {
            const std::uint64_t bytes = LeastBytes(ends);
            std::uint64_t& sum = needs_[need].bytes;
            sum = bytes > UINT64_MAX - sum ? UINT64_MAX : sum + bytes;
        }
        std::string& text = summaries_.Tail();
        text += JobName(number, name.empty() ? *output : name);
        text += '\n';
        AppendSummary(text, *job, ends, {});
    }

    // Where the job writes: the file its path ends at, never the job file, shared with
    // another job only when both name it alike, and judged as the writer will judge it
    // when it is first named. Returns the file system whose room the file takes, or
    // kNotStaged.
    std::uint32_t Place(std::size_t number, const std::string& output) {
        if (output == "-") {
            if (!standardOutputJudged_) {
                if (!targets_.Judge(output).problem.empty())
                    Leave();
                standardOutputJudged_ = true;
            }
            return PlaceTable::kNotStaged;
        }
        std::string path = output;
        if (!IsAbsolutePath(output) && !folder_.empty())
            path = IsPathSeparator(folder_.back()) ? folder_ + output
                                                   : folder_ + PreferredSeparator() + output;
        const std::string place = placesOf_.Of(path);
        const bool braces = output_->find('{') != std::string::npos;
        const auto [entry, fresh] = places_.Insert(place);
        if (!fresh) {
            if (entry->job == 0)
                Leave(); // the job file itself
            const bool firstBraces = entry->written != 0;
            if ((braces || firstBraces) &&
                (!braces || !firstBraces || writtens_[entry->written - 1] != *output_))
                Leave(); // two names that meet only once filled in
            return entry->need;
        }
        entry->job = static_cast<std::uint32_t>(number);
        if (braces) {
            writtens_.push_back(*output_);
            entry->written = static_cast<std::uint32_t>(writtens_.size());
        }
        TargetCheck::Judged judged = targets_.Judge(path);
        if (!judged.problem.empty())
            Leave();
        if (judged.plan.kind != TargetPlan::Kind::Replace)
            return entry->need;
        for (std::size_t i = 0; i < needs_.size(); ++i) {
            if (needs_[i].device == judged.plan.device)
                return entry->need = static_cast<std::uint32_t>(i);
        }
        const std::string& target = judged.plan.target;
        const std::size_t slash = LastSeparator(target);
        needs_.push_back({judged.plan.device, 0,
                          slash == std::string::npos ? "." : FolderBefore(target, slash)});
        return entry->need = static_cast<std::uint32_t>(needs_.size() - 1);
    }

    const std::string& folder_;
    const bool check_;

    std::vector<Part> parts_;
    Slot next_ = Slot::Root;
    unsigned rootKeys_ = 0, jobKeys_ = 0;
    bool version_ = false, jobsSeen_ = false;
    std::string number_;

    // The file's head: its chassis and defaults, read before the jobs.
    JobDocument head_;
    WrittenField shared_;
    std::unordered_set<std::string> sharedKeys_;
    JobFile file_;

    // The job being read.
    std::optional<std::string> page_, output_, name_;
    std::vector<std::pair<std::string, std::string>> fields_; // room kept from job to job
    std::size_t given_ = 0;
    std::size_t jobs_ = 0;

    std::vector<PageState> pages_;
    const PageTable* lastPage_ = nullptr;
    std::string lastPageText_;

    BindingStore bindings_;
    OutputPlaces placesOf_;
    PlaceTable places_;
    std::vector<std::string> writtens_; // outputs written with braces, by place
    TargetCheck targets_;
    bool standardOutputJudged_ = false;
    std::vector<Need> needs_;
    BlockText summaries_;
};

} // namespace

std::optional<int> QuickDryRun(const JobFileText& read, const std::string& fileName,
                               const QuickRunOptions& options, std::ostream& out) {
    // A file saved as UTF-16 and the like is the full reading's to refuse.
    if (!WideTextEncoding(read.text).empty())
        return std::nullopt;
    try {
        auto run =
            std::make_unique<QuickRun>(fileName, read.folder, options.check, read.text.size());
        // Sixteen levels, as the full reading allows; a job file needs four.
        if (!PlainJson<QuickRun>(read.text, *run, 16).Read())
            return std::nullopt;
        run->Finish();
        run->summaries().WriteTo(out);
        out.flush();
        return kExitOk;
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}

} // namespace zd7240::cli
