#pragma once
// The shape of a job file as data: which keys each object takes, what the value under
// each key is to the reader, and which objects and lists open a part of the file. The
// document reader (jobdocument.cpp) follows these tables and nothing else; what it
// collects is judged by the passes of jobpasses.cpp.

#include <array>
#include <string_view>

namespace zd7240::cli::schema {

// What an open object or list is to the job file.
enum class Part { Root, Jobs, Job, Fields, Shared, Chassis, Other };

// What the value that comes next is to the job file.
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
    Ignored
};

struct KeyRow {
    std::string_view key;
    Slot slot;
};

// The keys of the file's object and of a job; any other key there is refused.
inline constexpr std::array<KeyRow, 6> kRootKeys = {{{"version", Slot::Version},
                                                     {"jobs", Slot::Jobs},
                                                     {"chassis", Slot::Chassis},
                                                     {"defaults", Slot::Defaults},
                                                     {"strict", Slot::Strict},
                                                     {"comment", Slot::Ignored}}};
inline constexpr std::array<KeyRow, 5> kJobKeys = {{{"page", Slot::Page},
                                                    {"fields", Slot::Fields},
                                                    {"output", Slot::Output},
                                                    {"name", Slot::Name},
                                                    {"comment", Slot::Ignored}}};

// Parts whose every member or element is one kind of value, whatever its key.
struct MemberRow {
    Part part;
    Slot slot;
};
inline constexpr std::array<MemberRow, 4> kMembers = {{{Part::Jobs, Slot::Job},
                                                       {Part::Fields, Slot::FieldValue},
                                                       {Part::Shared, Slot::SharedValue},
                                                       {Part::Chassis, Slot::ChassisValue}}};

// The object (or list) that opens a part where a slot takes one; any other object or
// list is a value of the wrong kind there, read only for keys given twice.
struct OpenRow {
    Slot slot;
    bool object;
    Part part;
};
inline constexpr std::array<OpenRow, 6> kOpens = {{{Slot::Root, true, Part::Root},
                                                   {Slot::Jobs, false, Part::Jobs},
                                                   {Slot::Job, true, Part::Job},
                                                   {Slot::Fields, true, Part::Fields},
                                                   {Slot::Defaults, true, Part::Shared},
                                                   {Slot::Chassis, true, Part::Chassis}}};

// The row of `key` among a part's keys (the file's, a job's); null when the part has a
// fixed set of keys without it, or takes any key.
constexpr const KeyRow* FindKey(Part part, std::string_view key) {
    const auto find = [key](const auto& rows) -> const KeyRow* {
        for (const KeyRow& row : rows) {
            if (row.key == key)
                return &row;
        }
        return nullptr;
    };
    return part == Part::Root ? find(kRootKeys) : part == Part::Job ? find(kJobKeys) : nullptr;
}

// Whether a part refuses keys outside its table.
constexpr bool HasFixedKeys(Part part) {
    return part == Part::Root || part == Part::Job;
}

// What a member of `part` under `key` is.
constexpr Slot SlotOf(Part part, std::string_view key) {
    if (HasFixedKeys(part)) {
        const KeyRow* row = FindKey(part, key);
        return row ? row->slot : Slot::Ignored;
    }
    for (const MemberRow& row : kMembers) {
        if (row.part == part)
            return row.slot;
    }
    return Slot::Ignored;
}

// The part an object (`object`) or list opens in `slot`; Part::Other when it does not
// belong there.
constexpr Part Opens(Slot slot, bool object) {
    for (const OpenRow& row : kOpens) {
        if (row.slot == slot && row.object == object)
            return row.part;
    }
    return Part::Other;
}

} // namespace zd7240::cli::schema
