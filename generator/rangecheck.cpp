#include "rangecheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <queue>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "endpointsides.h"
#include "frame.h"
#include "rangemath.h"

namespace zd7240 {

namespace {

using sides::kSides;
using sides::SideRow;

constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;
constexpr LineCount kCounterPeriod = LineCount{1} << 32;

// A copied field's digits as a number; nothing when they do not fit 64 bits.
std::optional<std::int64_t> FieldNumber(const Job& job, const FieldAccess& fields,
                                        std::string_view key) {
    if (key.empty())
        return 0;
    const FieldRow* field = FindField(job.page(), key);
    std::string room;
    const std::string_view text = field ? fields.RowText(*field, room) : std::string_view();
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The values of a counter that starts at `start` for `lines` lines, wrapped to 32 bits:
// one interval, or two when it passes 2147483647.
// Held in place rather than in a vector: every job of a job file asks.
struct Intervals {
    std::array<Interval, 2> items{};
    std::size_t count = 0;
    const Interval* begin() const { return items.data(); }
    const Interval* end() const { return items.data() + count; }
};

Intervals CounterIntervals(std::int32_t start, LineCount lines, bool* wraps) {
    if (lines == 0)
        return {};
    if (lines > kCounterPeriod) {
        *wraps = true;
        return {{{{start, kInt32Max}, {kInt32Min, std::int64_t{start} - 1}}}, 2};
    }
    if (lines == kCounterPeriod) // every value once
        return {{{{start, kInt32Max}, {kInt32Min, std::int64_t{start} - 1}}}, 2};
    const std::int64_t last = std::int64_t{start} + static_cast<std::int64_t>(lines) - 1;
    if (last <= kInt32Max)
        return {{{{start, last}}}, 1};
    return {{{{start, kInt32Max}, {kInt32Min, last - (kInt32Max - kInt32Min + 1)}}}, 2};
}

bool Intersect(const Interval& a, const Interval& b, Interval* out) {
    out->first = std::max(a.first, b.first);
    out->last = std::min(a.last, b.last);
    return out->first <= out->last;
}

// The first endpoint of the intersection of two boxes (the lowest in every range, which
// is the first in walk order), or nothing when they do not meet.
struct Point {
    std::int64_t board, slot, port, vpi, value;
    auto operator<=>(const Point&) const = default; // NOLINT(modernize-use-nullptr): a
                                                    // defaulted comparison, no pointer
};

std::optional<Point> FirstCommon(const EndpointBox& a, const EndpointBox& b) {
    if (a.channel != b.channel)
        return std::nullopt;
    Interval board, slot, port, vpi, value;
    if (!Intersect(a.value, b.value, &value) || !Intersect(a.vpi, b.vpi, &vpi) ||
        !Intersect(a.board, b.board, &board) || !Intersect(a.port, b.port, &port) ||
        !Intersect(a.slot, b.slot, &slot))
        return std::nullopt;
    if (a.skipsSlots78 || b.skipsSlots78) {
        if (IsSkippedSlot(slot.first))
            slot.first = 9;
        if (slot.first > slot.last)
            return std::nullopt;
    }
    return Point{board.first, slot.first, port.first, vpi.first, value.first};
}

// Of the ranges of a set of boxes (which share their VPI), the one along which a sweep
// meets the fewest pairs: the number of box starts that fall within each box's range.
template <class Boxes> const Interval EndpointBox::*SweepDimension(const Boxes& boxes) {
    static constexpr const Interval EndpointBox::*kDimensions[] = {
        &EndpointBox::value, &EndpointBox::port, &EndpointBox::board, &EndpointBox::slot};
    const Interval EndpointBox::*best = &EndpointBox::value;
    std::size_t fewest = static_cast<std::size_t>(-1);
    std::vector<std::int64_t> starts(boxes.size());
    for (const Interval EndpointBox::*dimension : kDimensions) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            starts[i] = (boxes[i].box->*dimension).first;
        std::sort(starts.begin(), starts.end());
        std::size_t pairs = 0;
        for (const auto& owned : boxes) {
            const Interval& range = owned.box->*dimension;
            pairs += static_cast<std::size_t>(
                std::upper_bound(starts.begin(), starts.end(), range.last) -
                std::lower_bound(starts.begin(), starts.end(), range.first));
        }
        if (pairs < fewest) {
            fewest = pairs;
            best = dimension;
        }
    }
    return best;
}

std::string CardText(std::int64_t board, std::int64_t slot) {
    return std::to_string(board) + "/" + std::to_string(slot);
}

// "a Lan card", "an Mmx card": the names are said letter by letter or as words, so
// Adsl, Aiu and Mmx take "an".
std::string ACard(CardKind kind) {
    const bool an = kind == CardKind::Adsl || kind == CardKind::Aiu || kind == CardKind::Mmx;
    return (an ? "an " : "a ") + std::string(CardName(kind)) + " card";
}

// Whether a chassis walk's cards include the slot.
bool WalkPasses(const std::vector<CardBlock>& blocks, SlotId id) {
    if (IsSkippedSlot(id.slot))
        return false;
    for (const CardBlock& block : blocks) {
        if (id.board >= block.boardFirst && id.board <= block.boardLast &&
            id.slot >= block.slotFirst && id.slot <= block.slotLast)
            return true;
    }
    return false;
}

// The first card of the walk, in walk order, that the chassis does not name. A block
// with more cards than the chassis names holds one within its first that many plus one.
std::optional<SlotId> FirstUnnamed(const std::vector<CardBlock>& blocks, const Chassis& chassis) {
    for (const CardBlock& block : blocks) {
        std::size_t seen = 0;
        for (std::int64_t board = block.boardFirst; board <= block.boardLast; ++board) {
            for (std::int64_t slot = block.slotFirst; slot <= block.slotLast; ++slot) {
                if (IsSkippedSlot(slot))
                    continue;
                if (!chassis.contains({board, slot}))
                    return SlotId{board, slot};
                if (++seen > chassis.size())
                    return std::nullopt; // cannot happen: every named slot seen once
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view CardName(CardKind kind) {
    switch (kind) {
    case CardKind::Adsl:
        return "Adsl";
    case CardKind::Lan:
        return "Lan";
    case CardKind::Mmx:
        return "Mmx";
    case CardKind::Ces:
        return "Ces";
    case CardKind::Aiu:
        return "Aiu";
    }
    return "?";
}

std::optional<CardKind> CardKindNamed(std::string_view word) {
    for (CardKind kind :
         {CardKind::Adsl, CardKind::Lan, CardKind::Mmx, CardKind::Ces, CardKind::Aiu}) {
        if (EqualsIgnoreCase(word, CardName(kind)))
            return kind;
    }
    return std::nullopt;
}

ChassisFindingList ChassisFindings(const Job& job, const FieldAccess& fields,
                                   const Chassis& chassis, const ChassisShape& shape) {
    ChassisFindingList findings;
    const PageTable& page = job.page();
    if (Summarize(job).lines == 0)
        return findings;
    const std::string slotRange = "the chassis's slots 0.." + std::to_string(shape.slots - 1);
    for (const SideRow& row : kSides) {
        if (row.slug != page.slug)
            continue;
        const std::string_view card = CardName(row.card);
        if (row.board.empty()) {
            const ChassisInputs& in = job.chassis();
            const std::vector<CardBlock> blocks = ChassisBlocks(in);
            const std::string walk = "the " + std::string(card) + " walk from " +
                                     CardText(in.startBoard, in.startSlot) + " to " +
                                     CardText(in.endBoard, in.endSlot);
            for (const auto& [id, kind] : chassis) {
                if (kind != row.card && WalkPasses(blocks, id))
                    findings.faults.push_back(walk + " passes slot " + CardText(id.board, id.slot) +
                                              ", which holds " + ACard(kind));
            }
            // The first slot of the walk beyond the shelf's last.
            for (const CardBlock& block : blocks) {
                if (block.slotLast < shape.slots)
                    continue;
                std::int64_t slot = std::max(block.slotFirst, shape.slots);
                if (IsSkippedSlot(slot))
                    slot = 9;
                findings.loose.push_back(walk + " passes slot " + CardText(block.boardFirst, slot) +
                                         ", beyond " + slotRange);
                break;
            }
            if (shape.ports > 0 && in.portCount > shape.ports)
                findings.loose.push_back("port-number " + std::to_string(in.portCount) +
                                         " is more than the " + std::to_string(shape.ports) +
                                         " ports of an Adsl card");
            if (!chassis.empty()) {
                if (const auto unnamed = FirstUnnamed(blocks, chassis))
                    findings.loose.push_back(walk + " passes slot " +
                                             CardText(unnamed->board, unnamed->slot) +
                                             ", which the chassis does not name");
            }
            continue;
        }
        const auto board = FieldNumber(job, fields, row.board);
        const auto slot = FieldNumber(job, fields, row.slot);
        if (!board || !slot)
            continue;
        const std::string where = std::string(row.slot) + " " + CardText(*board, *slot);
        if (*slot >= shape.slots) {
            findings.loose.push_back(where + " is beyond " + slotRange);
            continue;
        }
        const auto it = chassis.find({*board, *slot});
        if (it == chassis.end()) {
            if (!chassis.empty())
                findings.loose.push_back(where + " is a slot the chassis does not name");
        } else if (it->second != row.card) {
            findings.faults.push_back(where + " holds " + ACard(it->second) + ", not " +
                                      ACard(row.card));
        }
    }
    return findings;
}

std::string DescribeEndpoint(Channel channel, std::int64_t board, std::int64_t slot,
                             std::int64_t port, std::int64_t vpi, std::int64_t value) {
    const std::string card = std::to_string(board) + "/" + std::to_string(slot);
    if (channel == Channel::Vlan)
        return "VLAN id " + std::to_string(value) + " on Lan card " + card;
    return "VPI " + std::to_string(vpi) + " VCI " + std::to_string(value) + " on card " + card +
           (channel == Channel::Group ? " IMA group " : " port ") + std::to_string(port);
}

JobBindings BindingsOf(const Job& job, const FieldAccess& fields) {
    JobBindings bindings;
    BindingsOf(job, fields, bindings);
    return bindings;
}

void BindingsOf(const Job& job, const FieldAccess& fields, JobBindings& bindings) {
    const PageTable& page = job.page();
    const WalkSummary walk = Summarize(job);
    std::size_t sides = 0;     // the sides made so far; the ones after them are room
    bindings.sides.reserve(2); // every page has two sides
    for (const SideRow& row : kSides) {
        if (walk.lines == 0)
            break;
        if (row.slug != page.slug)
            continue;
        if (sides == bindings.sides.size())
            bindings.sides.emplace_back();
        JobSide& side = bindings.sides[sides];
        side.boxes.clear();
        side.wrapsAround = false;
        const auto vpi = FieldNumber(job, fields, row.vpi);
        if (!vpi)
            continue;
        EndpointBox box;
        box.channel = row.channel;
        if (row.channel == Channel::Port && (row.groupFormats >> job.format()) & 1u)
            box.channel = Channel::Group;
        box.vpi = {*vpi, *vpi};
        if (row.board.empty()) {
            // The subscriber ports of the chassis walk, with the modem's VPI/VCI.
            const auto vci = FieldNumber(job, fields, row.value);
            if (!vci)
                continue;
            box.value = {*vci, *vci};
            box.port = {0, std::int64_t{job.chassis().portCount} - 1};
            box.skipsSlots78 = true;
            for (const CardBlock& block : ChassisBlocks(job.chassis())) {
                box.board = {block.boardFirst, block.boardLast};
                box.slot = {block.slotFirst, block.slotLast};
                side.boxes.push_back(box);
            }
        } else {
            const auto board = FieldNumber(job, fields, row.board);
            const auto slot = FieldNumber(job, fields, row.slot);
            const auto port = FieldNumber(job, fields, row.port);
            if (!board || !slot || !port)
                continue;
            box.board = {*board, *board};
            box.slot = {*slot, *slot};
            box.port = {*port, *port};
            Intervals values;
            if (row.walkValue == WalkValue::Step)
                values = {{{{walk.first.step, walk.last.step}}}, 1};
            else
                values = CounterIntervals(walk.first.counter, walk.lines, &side.wrapsAround);
            side.boxes.reserve(values.count);
            for (const Interval& v : values) {
                box.value = v;
                side.boxes.push_back(box);
            }
        }
        ++sides;
    }
    bindings.sides.resize(sides);
}

namespace {

// A box with its owner, and what it is sorted by.
struct Owned {
    const EndpointBox* box;
    std::uint32_t job, side, index;
    Channel channel;
    std::int64_t key; // the bucket's VPI, then the first value along the sweep
};

// The conflict of a side whose counter comes round, at its first box.
Conflict WrapConflict(std::size_t job, std::uint32_t side, const EndpointBox& b) {
    return {job,
            job,
            DescribeEndpoint(b.channel, b.board.first, b.slot.first, b.port.first, b.vpi.first,
                             b.value.first),
            EndpointAt{b.board.first, b.slot.first, b.port.first, b.vpi.first, b.value.first},
            side,
            true};
}

// Finds the conflicts among `owned` (in the order of job, side and box) after those in
// `all` (the wrap-arounds); see FindConflicts. With `splitPoints`, boxes are also told
// apart by the boards, slots and ports they hold when each holds one: quicker on many
// jobs of one card each, but the order in which pairs are found, and so which are listed
// past `limit`, is no longer FindConflicts's.
ConflictReport Sweep(std::vector<Owned>& owned, std::vector<Conflict>&& all, std::size_t limit,
                     std::size_t foreignFrom, bool splitPoints = false) {
    // Grouped by channel and VPI (each box has one VPI), then swept in order of their
    // first value: a box is compared only with the boxes before it whose values reach it
    // (the active ones), so disjoint jobs cost n log n. The sort keys are held in the
    // entries, so that sorting a million boxes does not reach for each box again.
    for (Owned& o : owned) {
        o.channel = o.box->channel;
        o.key = o.box->vpi.first;
    }
    // Where only whether any pair meets is asked, the order of equal boxes is of no
    // account, and the quicker sort in place does.
    const auto sortBoxes = [splitPoints](std::span<Owned> boxes, auto&& less) {
        if (splitPoints)
            std::sort(boxes.begin(), boxes.end(), less);
        else
            std::stable_sort(boxes.begin(), boxes.end(), less);
    };
    sortBoxes(owned, [](const Owned& a, const Owned& b) {
        return std::tie(a.channel, a.key) < std::tie(b.channel, b.key);
    });
    ConflictReport report;
    // Per pair of sides (first the lower job): the first common endpoint found, in the
    // walk order of the first side.
    using PairKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    struct Found {
        std::uint32_t index;
        Point point;
        Channel channel;
    };
    std::map<PairKey, Found> found;
    // Every pair is sought while fewer than `limit` have been found. Past that, each box
    // stops at the first box before it that it meets: every job in conflict is still
    // found (with one partner at least), and jobs that all bind one endpoint cost
    // n log n rather than n squared in time and memory.
    bool exhaustive = true;
    // Sweeps one set of boxes that may meet.
    const auto sweepBoxes = [&](std::span<Owned> boxes) {
        if (boxes.size() < 2)
            return; // a box alone meets nothing
        // Sweep along the range in which the boxes overlap least: the VCIs of far sides
        // that all start at 32 overlap, their ports do not; the boards of subscriber
        // ranges do not overlap, their VCIs (the modem's) all do.
        const Interval EndpointBox::*sweep = SweepDimension(boxes);
        for (Owned& o : boxes)
            o.key = (o.box->*sweep).first;
        sortBoxes(boxes, [](const Owned& a, const Owned& b) { return a.key < b.key; });
        // The boxes whose range still reaches the sweep, in sweep order (positions in
        // `boxes`), and a heap that hands out the one whose range ends first.
        std::vector<std::size_t> active;
        std::vector<char> gone(boxes.size(), 0);
        std::size_t goneCount = 0;
        using Ends = std::pair<std::int64_t, std::size_t>;
        std::priority_queue<Ends, std::vector<Ends>, std::greater<Ends>> ends;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const Owned& b = boxes[k];
            const std::int64_t first = b.key;
            while (!ends.empty() && ends.top().first < first) {
                gone[ends.top().second] = 1;
                ++goneCount;
                ends.pop();
            }
            if (goneCount * 2 > active.size()) {
                std::erase_if(active, [&gone](std::size_t i) { return gone[i] != 0; });
                goneCount = 0;
                for (std::size_t i : active)
                    goneCount += gone[i];
            }
            for (std::size_t i : active) {
                if (gone[i])
                    continue;
                const Owned* a = &boxes[i];
                const Owned* c = &b;
                if (a->job == c->job && a->side == c->side)
                    continue; // the boxes of one side never meet (but for the wrap above)
                if (a->job >= foreignFrom && c->job >= foreignFrom)
                    continue; // what the device holds is not judged against itself
                if (std::tie(c->job, c->side) < std::tie(a->job, a->side))
                    std::swap(a, c);
                const std::optional<Point> point = FirstCommon(*a->box, *c->box);
                if (!point)
                    continue;
                const PairKey pair{a->job, c->job, a->side, c->side};
                auto it = found.find(pair);
                if (it == found.end())
                    found.emplace(pair, Found{a->index, *point, a->box->channel});
                else if (std::tie(a->index, *point) < std::tie(it->second.index, it->second.point))
                    it->second = {a->index, *point, a->box->channel};
                if (found.size() + all.size() >= limit)
                    exhaustive = false;
                if (!exhaustive)
                    break;
            }
            active.push_back(k);
            ends.push({(b.box->*sweep).last, k});
        }
    };
    std::vector<Owned> boxes;
    for (std::size_t from = 0; from < owned.size();) {
        std::size_t to = from + 1;
        while (to < owned.size() && owned[to].channel == owned[from].channel &&
               owned[to].key == owned[from].key)
            ++to;
        boxes.assign(owned.begin() + static_cast<std::ptrdiff_t>(from),
                     owned.begin() + static_cast<std::ptrdiff_t>(to));
        from = to;
        if (!splitPoints) {
            sweepBoxes(boxes);
            continue;
        }
        // Boxes that hold one board (slot, port) each meet only on the same one: sorted
        // by a hash of those, each run of equal hashes is swept alone (boxes of two
        // places whose hashes meet are swept together, and simply do not meet).
        std::vector<const Interval EndpointBox::*> points;
        for (const Interval EndpointBox::*dimension :
             {&EndpointBox::board, &EndpointBox::slot, &EndpointBox::port}) {
            if (std::all_of(boxes.begin(), boxes.end(), [dimension](const Owned& o) {
                    return (o.box->*dimension).first == (o.box->*dimension).last;
                }))
                points.push_back(dimension);
        }
        for (Owned& o : boxes) {
            std::uint64_t hash = 0;
            for (const Interval EndpointBox::*dimension : points)
                hash = (hash ^ static_cast<std::uint64_t>((o.box->*dimension).first)) *
                       0x9E3779B97F4A7C15ull;
            o.key = static_cast<std::int64_t>(hash);
        }
        sortBoxes(boxes, [](const Owned& x, const Owned& y) { return x.key < y.key; });
        for (std::size_t r = 0; r < boxes.size();) {
            std::size_t end = r + 1;
            while (end < boxes.size() && boxes[end].key == boxes[r].key)
                ++end;
            sweepBoxes(std::span<Owned>(boxes).subspan(r, end - r));
            r = end;
        }
    }
    for (const auto& [pair, f] : found) {
        const Point& p = f.point;
        all.push_back({std::get<0>(pair), std::get<1>(pair),
                       DescribeEndpoint(f.channel, p.board, p.slot, p.port, p.vpi, p.value),
                       EndpointAt{p.board, p.slot, p.port, p.vpi, p.value}, std::get<3>(pair),
                       false});
    }
    std::stable_sort(all.begin(), all.end(), [](const Conflict& a, const Conflict& b) {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    });
    if (all.size() > limit) {
        report.more = all.size() - limit;
        all.resize(limit);
    }
    report.listed = std::move(all);
    report.atLeast = !exhaustive;
    return report;
}

} // namespace

ConflictReport FindConflicts(std::span<const JobBindings> jobs, std::size_t limit,
                             std::size_t foreignFrom) {
    std::vector<Owned> owned;
    std::vector<Conflict> all;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        for (std::size_t s = 0; s < jobs[j].sides.size(); ++s) {
            const JobSide& side = jobs[j].sides[s];
            for (std::size_t i = 0; i < side.boxes.size(); ++i)
                owned.push_back({&side.boxes[i], static_cast<std::uint32_t>(j),
                                 static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(i),
                                 Channel::Port, 0});
            if (side.wrapsAround && !side.boxes.empty())
                all.push_back(WrapConflict(j, static_cast<std::uint32_t>(s), side.boxes.front()));
        }
    }
    return Sweep(owned, std::move(all), limit, foreignFrom);
}

void BindingStore::Reserve(std::size_t boxes) {
    boxes_.reserve(boxes);
}

void BindingStore::Append(BindingStore&& other) {
    if (boxes_.empty() && other.boxes_.capacity() > boxes_.capacity())
        boxes_.swap(other.boxes_);
    else
        boxes_.insert(boxes_.end(), other.boxes_.begin(), other.boxes_.end());
    wide_.insert(wide_.end(), other.wide_.begin(), other.wide_.end());
    wraps_ += other.wraps_;
    jobs_ = std::max(jobs_, other.jobs_);
    other = BindingStore();
}

void BindingStore::Add(std::size_t number, const JobBindings& bindings) {
    const auto job = static_cast<std::uint32_t>(number);
    jobs_ = std::max(jobs_, number + 1);
    const auto fits = [](const Interval& range) {
        return range.first >= INT32_MIN && range.last <= INT32_MAX && range.first <= range.last;
    };
    for (std::size_t s = 0; s < bindings.sides.size(); ++s) {
        const JobSide& side = bindings.sides[s];
        const auto sideNumber = static_cast<std::uint32_t>(s);
        for (std::size_t i = 0; i < side.boxes.size(); ++i) {
            const EndpointBox& b = side.boxes[i];
            const auto index = static_cast<std::uint32_t>(i);
            if (sideNumber > UINT16_MAX || !fits(b.board) || !fits(b.slot) || !fits(b.port) ||
                !fits(b.vpi) || !fits(b.value)) {
                wide_.push_back({b, job, sideNumber, index});
                continue;
            }
            const auto put = [](std::int32_t(&to)[2], const Interval& range) {
                to[0] = static_cast<std::int32_t>(range.first);
                to[1] = static_cast<std::int32_t>(range.last);
            };
            Narrow& n = boxes_.emplace_back();
            put(n.board, b.board);
            put(n.slot, b.slot);
            put(n.port, b.port);
            put(n.vpi, b.vpi);
            put(n.value, b.value);
            n.job = job;
            n.index = index;
            n.side = static_cast<std::uint16_t>(sideNumber);
            n.channel = b.channel;
            n.skipsSlots78 = b.skipsSlots78;
        }
        if (side.wrapsAround && !side.boxes.empty())
            ++wraps_;
    }
}

bool AnyConflict(const BindingStore& store) {
    if (store.wraps_ != 0)
        return true; // a side whose counter comes round binds its own endpoints twice
    using Narrow = BindingStore::Narrow;
    const auto boxOf = [](const Narrow& n) {
        const auto range = [](const std::int32_t(&r)[2]) { return Interval{r[0], r[1]}; };
        return EndpointBox{n.channel,     n.skipsSlots78, range(n.board), range(n.slot),
                           range(n.port), range(n.vpi),   range(n.value)};
    };
    const std::vector<Narrow>& held = store.boxes_;
    std::vector<EndpointBox> boxes; // whole boxes for a sweep
    std::vector<Owned> owned;
    if (!store.wide_.empty()) {
        // Seldom: a range beyond 32 bits. Every box is held whole and swept at once.
        boxes.reserve(held.size() + store.wide_.size());
        for (const Narrow& n : held)
            boxes.push_back(boxOf(n));
        for (const BindingStore::Wide& w : store.wide_)
            boxes.push_back(w.box);
        for (std::size_t i = 0; i < held.size(); ++i)
            owned.push_back(
                {&boxes[i], held[i].job, held[i].side, held[i].index, Channel::Port, 0});
        for (std::size_t i = 0; i < store.wide_.size(); ++i) {
            const BindingStore::Wide& w = store.wide_[i];
            owned.push_back({&boxes[held.size() + i], w.job, w.side, w.index, Channel::Port, 0});
        }
        std::sort(owned.begin(), owned.end(), [](const Owned& a, const Owned& b) {
            return std::tie(a.job, a.side, a.index) < std::tie(b.job, b.side, b.index);
        });
        return !Sweep(owned, {}, 1, static_cast<std::size_t>(-1), true).listed.empty();
    }
    // Grouped by channel and VPI, as FindConflicts groups them, each group in box order.
    // A file has few such groups: the boxes are counted into them and placed, where a
    // sort of all the boxes took a fifth of the check.
    struct Group {
        Channel channel;
        std::int32_t vpi;
        std::uint32_t count = 0, start = 0;
    };
    std::vector<Group> groups;
    std::unordered_map<std::uint64_t, std::uint32_t> groupNumbers;
    std::vector<std::uint32_t> order(held.size()); // first each box's group, then the order
    std::uint64_t lastKey = ~std::uint64_t{0};
    std::uint32_t lastGroup = 0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const std::uint64_t key = std::uint64_t{static_cast<std::uint8_t>(held[i].channel)} << 32 |
                                  static_cast<std::uint32_t>(held[i].vpi[0]);
        if (key != lastKey) {
            const auto [at, added] =
                groupNumbers.try_emplace(key, static_cast<std::uint32_t>(groups.size()));
            if (added)
                groups.push_back({held[i].channel, held[i].vpi[0]});
            lastKey = key;
            lastGroup = at->second;
        }
        ++groups[lastGroup].count;
        order[i] = lastGroup;
    }
    std::vector<std::uint32_t> sorted(groups.size());
    for (std::uint32_t g = 0; g < sorted.size(); ++g)
        sorted[g] = g;
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(groups[a].channel, groups[a].vpi) <
               std::tie(groups[b].channel, groups[b].vpi);
    });
    std::uint32_t start = 0;
    for (const std::uint32_t g : sorted) {
        groups[g].start = start;
        start += groups[g].count;
    }
    {
        std::vector<std::uint32_t> next(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            next[g] = groups[g].start;
        std::vector<std::uint32_t> placed(held.size());
        for (std::size_t i = 0; i < held.size(); ++i)
            placed[next[order[i]]++] = static_cast<std::uint32_t>(i);
        order.swap(placed);
    }
    // Where every box of a group holds one board, slot and port, two boxes meet only on
    // the same card and port, where their values overlap: sorted by those, each box is
    // held against the one before it that reaches furthest. Any other group, and a
    // group where that one pair does not meet after all (slots 7 and 8 of a chassis
    // walk, two boxes of one side), is swept in full.
    struct Place {
        std::int32_t board, slot, port, first, last;
        std::uint32_t index;
    };
    std::vector<Place> places;
    const auto point = [](const std::int32_t(&range)[2]) { return range[0] == range[1]; };
    for (const std::uint32_t g : sorted) {
        const std::size_t begin = groups[g].start;
        const std::size_t from = begin + groups[g].count;
        bool simple = true;
        places.clear();
        for (std::size_t k = begin; k < from && simple; ++k) {
            const Narrow& box = held[order[k]];
            simple = point(box.board) && point(box.slot) && point(box.port);
            places.push_back(
                {box.board[0], box.slot[0], box.port[0], box.value[0], box.value[1], order[k]});
        }
        if (simple) {
            std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
                return std::tie(a.board, a.slot, a.port, a.first) <
                       std::tie(b.board, b.slot, b.port, b.first);
            });
            std::size_t reach = 0; // of the boxes before on the same card, the furthest
            for (std::size_t k = 1; k < places.size() && simple; ++k) {
                const Place& p = places[k];
                const Place& q = places[reach];
                if (p.board != q.board || p.slot != q.slot || p.port != q.port) {
                    reach = k;
                    continue;
                }
                if (p.first <= q.last) {
                    const Narrow& a = held[q.index];
                    const Narrow& b = held[p.index];
                    if ((a.job != b.job || a.side != b.side) && FirstCommon(boxOf(a), boxOf(b)))
                        return true;
                    simple = false;
                }
                if (p.last > q.last)
                    reach = k;
            }
            if (simple)
                continue;
        }
        boxes.clear();
        owned.clear();
        for (std::size_t k = begin; k < from; ++k)
            boxes.push_back(boxOf(held[order[k]]));
        for (std::size_t k = begin; k < from; ++k) {
            const Narrow& h = held[order[k]];
            owned.push_back({&boxes[k - begin], h.job, h.side, h.index, Channel::Port, 0});
        }
        if (!Sweep(owned, {}, 1, static_cast<std::size_t>(-1), true).listed.empty())
            return true;
    }
    return false;
}

} // namespace zd7240
