// The one-pass dry run of a job file against the full reading: wherever it answers, it
// says exactly what the full reading says; wherever the file holds a fault, a warning or
// a form it does not take, it gives the file up, and the run says what the full reading
// says.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "jobcommand.h"
#include "quickrun.h"
#include "tempdir.h"

namespace {

using zd7240::test::TempDir;
using zd7240::test::WriteFile;

struct Said {
    int status = -1;
    std::string out, err;
};

// zd7240-gen's job command in this process, its standard output and error caught.
Said RunJobCommand(std::vector<std::string_view> args, bool fullReading) {
    std::ostringstream out, err;
    std::streambuf* const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const oldErr = std::cerr.rdbuf(err.rdbuf());
    zd7240::cli::JobCommandOptions options;
    options.fullReading = fullReading;
    const std::optional<int> status = zd7240::cli::TakeJobOptions(args, options);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    return {status.value_or(-1), out.str(), err.str()};
}

const std::string kLan = R"({"page": "lan-mmx", "fields": {"lan-board": "0", "lan-slot": "5",
    "start-vlan": "100", "end-vlan": "163", "vpi": "1", "start-vci": "40"}, "output": "a.txt"})";
const std::string kAdsl = R"({"page": "adsl-mmx", "fields": {"start-board": "0",
    "start-slot": "1", "end-board": "0", "end-slot": "6", "mmx-vpi": "1", "start-vci": "200",
    "card-type": "Ima"}, "output": "a.txt"})";

// A job of page lan-mmx on board B, Mmx port P, with `more` members after its fields.
std::string Lan(int board, int port, const std::string& output, const std::string& more = "") {
    return R"({"page": "lan-mmx", "fields": {"lan-board": ")" + std::to_string(board) +
           R"(", "lan-slot": "5", "start-vlan": "1", "end-vlan": "10", "vpi": "1", "mmx-port": ")" +
           std::to_string(port) + R"(", "start-vci": "40"}, "output": ")" + output + "\"" + more +
           "}";
}

std::string File(const std::string& head, const std::vector<std::string>& jobs,
                 const std::string& tail = "") {
    std::string text = "{\"version\": 1, " + head + "\"jobs\": [";
    for (std::size_t i = 0; i < jobs.size(); ++i)
        text += (i ? ",\n" : "\n") + jobs[i];
    return text + "]" + tail + "}\n";
}

// Ten thousand jobs, each on a port of its own (three chunks of the pass, many pages of
// text), and then `last`.
std::vector<std::string> ManyJobs(const std::string& last) {
    std::vector<std::string> jobs;
    for (int i = 0; i < 10000; ++i)
        jobs.push_back(Lan(i, i, "many/" + std::to_string(i) + ".txt"));
    jobs.push_back(last);
    return jobs;
}

TEST(QuickDryRun, SaysWhatTheFullReadingSaysOrGivesTheFileUp) {
    struct Case {
        const char* name;
        std::string text;
        bool answered; // the one pass answers for it
        bool check = true;
    };
    const Case cases[] = {
        {"two pages, a card type by its text, a shared output", File("", {kLan, kAdsl}), true},
        {"defaults, braces in names and outputs, comments, a page by caption",
         File(R"("comment": "shelf 1", "defaults": {"lan-slot": "5", "vpi": 1}, )",
              {R"({"page": "Lan--Mmx", "name": "lan {lan-board}", "comment": "c", "fields":
                  {"lan-board": 0, "start-vlan": "1", "end-vlan": "10", "start-vci": "40"},
                  "output": "lan-{lan-board}-{{x}}.txt"})",
               R"({"page": "lan-mmx", "fields": {"lan-board": "1", "mmx-port": "1",
                  "start-vlan": "1", "end-vlan": "10", "start-vci": "40"},
                  "output": "lan-{lan-board}-{{x}}.txt"})"}),
         true},
        {"escapes",
         File("", {Lan(0, 0, R"(many\/x\u00e9.txt)", R"(, "name": "caf\u00e9 \"1\" \\")")}), true},
        {"escapes in the page, field names and values of many jobs",
         File("", {R"({"page": "lan\u002dmmx", "fields": {"lan\u002dboard": "\u0030",
                      "lan-slot": "\u0035", "start\u002dvlan": "1", "end-vlan": "1\u0030",
                      "vpi": "1", "start-vci": "4\u0030"}, "output": "e\u0031.txt"})",
                   R"({"page": "lan-mmx", "fields": {"lan-board": 1, "lan\u002dslot": "5",
                      "start-vlan": "\u0031", "end-vlan": "10", "vpi": "\u0031",
                      "mmx\u002dport": "\u0031", "start\u002dvci": "40"}, "output": "e\u0032.txt", "name": "\u00e9"})"}),
         true},
        {"jobs over several lines, a line that opens an object within one",
         File("",
              {Lan(0, 0, "a.txt"), R"({"page": "lan-mmx", "fields":
{"lan-board": "1", "lan-slot": "5", "start-vlan": "1", "end-vlan": "10", "vpi": "1",
"mmx-port": "1", "start-vci": "40"}, "output": "b.txt"})",
               Lan(2, 2, "c.txt")},
              R"(, "chassis":
{"0/5": "lan", "1/5": "lan", "2/5": "lan", "0/7": "mmx"})"),
         true},
        {"a chassis that holds every card",
         File(R"("chassis": {"0/5": "lan", "1/5": "lan", "0/7": "mmx"}, "strict": true, )",
              {Lan(0, 0, "a.txt"), Lan(1, 1, "b.txt")}),
         true},
        {"standard output", File("", {Lan(0, 0, "-"), Lan(1, 1, "-")}), true},
        {"two jobs binding one endpoint, unchecked",
         File("", {Lan(0, 0, "a.txt"), Lan(0, 0, "b.txt")}), true, false},
        {"two jobs binding one endpoint", File("", {Lan(0, 0, "a.txt"), Lan(0, 0, "b.txt")}),
         false},
        {"defaults and a chassis after the jobs",
         File("", {Lan(0, 0, "a.txt")},
              R"(, "defaults": {"vpi": "1"}, "chassis": {"0/5": "lan", "0/7": "mmx"})"),
         true},
        {"a chassis that lacks a card",
         File(R"("chassis": {"0/5": "lan"}, )", {Lan(0, 0, "a.txt")}), false},
        {"a chassis that holds another card",
         File(R"("chassis": {"0/5": "ces", "0/7": "mmx"}, )", {Lan(0, 0, "a.txt")}), false},
        {"a warning", File("", {Lan(0, 0, "a.txt"), R"({"page": "lan-mmx", "fields": {"lan-board":
            "1", "lan-slot": "5", "start-vlan": "4095", "end-vlan": "4095", "vpi": "1",
            "start-vci": "40"}, "output": "b.txt"})"}),
         false},
        {"a field by key and by control name",
         File("", {R"({"page": "lan-mmx", "fields": {"lan-board": "0", "suiEdit401": "0",
            "lan-slot": "5", "start-vlan": "1", "end-vlan": "1", "vpi": "1", "start-vci": "40"},
            "output": "a.txt"})"}),
         false},
        {"an unknown field", File("", {Lan(0, 0, "a.txt").replace(1, 0, R"("fields2": 1, )")}),
         false},
        {"the computed field set",
         File("", {R"({"page": "lan-mmx", "fields": {"lan-board": "0", "end-vci": "9",
            "lan-slot": "5", "start-vlan": "1", "end-vlan": "1", "vpi": "1", "start-vci": "40"},
            "output": "a.txt"})"}),
         false},
        {"an empty field", File("", {R"({"page": "lan-mmx", "fields": {"lan-board": "0",
            "start-vlan": "1", "end-vlan": "1", "vpi": "1", "start-vci": "40"}, "output": "a.txt"})"}),
         false},
        {"a field beyond 32 bits",
         File("", {R"({"page": "lan-mmx", "fields": {"lan-board": "0", "lan-slot": "5",
            "start-vlan": "1", "end-vlan": "9999999999", "vpi": "1", "start-vci": "40"},
            "output": "a.txt"})"}),
         false},
        {"two names that meet once filled in",
         File("", {Lan(0, 0, "x{lan-slot}.txt"), Lan(1, 1, "x5.txt")}), false},
        {"a name of a field the page has not", File("", {Lan(0, 0, "x{vlan}.txt")}), false},
        {"an output that is the job file", File("", {Lan(0, 0, "job.json")}), false},
        {"an output in a missing folder", File("", {Lan(0, 0, "none/a.txt")}), false},
        {"an output that is a folder", File("", {Lan(0, 0, "many")}), false},
        {"a negative number", File("", {Lan(0, 0, "a.txt").replace(1, 0, R"("x": -1, )")}), false},
        {"an unknown page", File("", {Lan(0, 0, "a.txt").replace(10, 3, "lam")}), false},
        {"a key given twice", File("", {Lan(0, 0, "a.txt", R"(, "output": "b.txt")")}), false},
        {"a lone surrogate", File("", {Lan(0, 0, R"(\ud800.txt)")}), false},
        {"many jobs", File("", ManyJobs(Lan(10000, 10000, "a.txt"))), true},
        {"many jobs, the last binding the first's endpoint", File("", ManyJobs(Lan(0, 0, "a.txt"))),
         false},
        {"no jobs", File("", {}), false},
        {"another version", "{\"version\": 2, \"jobs\": [" + kLan + "]}", false},
        {"not JSON", "{\"version\": 1, \"jobs\": [" + kLan + "]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir.path() / "many");
        const std::string job = dir.File("job.json");
        WriteFile(job, c.text);
        std::vector<std::string_view> args = {"--job", job, "--dry-run"};
        if (!c.check)
            args.push_back("--no-check");
        const Said quick = RunJobCommand(args, false);
        const Said full = RunJobCommand(args, true);
        EXPECT_EQ(quick.status, full.status);
        EXPECT_EQ(quick.out, full.out);
        EXPECT_EQ(quick.err, full.err);
        if (c.answered) {
            EXPECT_TRUE(full.err.empty()) << full.err;
        }

        // Let go of as it is read, the text is gone afterwards either way. The answer is
        // the same when the list of jobs is found by two threads, whichever line the
        // second starts from (a job's, a value's within one, one after the list); a
        // long file is split half way only.
        std::vector<std::size_t> splits = {std::size_t{16} << 20};
        if (c.text.size() > (64 << 10))
            splits.push_back(0);
        for (std::size_t line = c.text.find('\n');
             line != std::string::npos && c.text.size() <= (64 << 10);
             line = c.text.find('\n', line + 1))
            splits.push_back(line);
        for (const std::size_t split : splits) {
            SCOPED_TRACE(split);
            zd7240::cli::QuickRunOptions options{c.check, true};
            if (split < c.text.size()) { // from that line break (0: half way)
                options.splitScanBytes = 0;
                options.splitScanFrom = split;
            }
            std::ostringstream said;
            zd7240::cli::JobFileText read{c.text, dir.path().string(), true};
            const std::optional<int> answer = zd7240::cli::QuickDryRun(read, job, options, said);
            EXPECT_EQ(answer.has_value(), c.answered);
            EXPECT_EQ(said.str(), answer ? full.out : "");
            EXPECT_TRUE(read.text.empty());
        }
    }
}

} // namespace
