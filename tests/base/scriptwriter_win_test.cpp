// The safe writer on Windows (built by the mingw-w64 cross build, run under Wine in CI):
// the same promises as on Linux, kept with Windows' own means: a named temporary beside
// the target renamed over it, devices written into, files held by other programs and
// read-only files refused with the old file kept, names in any script.

#include <gtest/gtest.h>

#include <filesystem>
#include <windows.h>

#include "folders.h"
#include "foldertargets.h"
#include "inputfile.h"
#include "scriptwriter.h"
#include "tempdir.h"

namespace zd7240 {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::wstring Wide(const std::string& utf8) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

BY_HANDLE_FILE_INFORMATION InfoOf(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE h =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        GetFileInformationByHandle(h, &info);
        CloseHandle(h);
    }
    return info;
}

TEST(ScriptWriterWindows, ReplacesARegularFileOnlyOnCommit) {
    TempDir dir;
    const std::string path = dir.File("a.txt");
    WriteFile(path, "old");
    {
        ScriptWriter writer(path);
        writer.Write("new\r\n");
        EXPECT_TRUE(writer.replacesAtomically());
        EXPECT_EQ(ReadFile(path), "old"); // nothing visible before the commit
        EXPECT_EQ(dir.EntryCount(), 2u);  // the temporary beside it
        writer.Commit();
    }
    EXPECT_EQ(ReadFile(path), "new\r\n");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ScriptWriterWindows, DiscardOrDestructionKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("a.txt");
    WriteFile(path, "old");
    {
        ScriptWriter writer(path, 4096);
        for (int i = 0; i < 10000; ++i)
            writer.Write("line that does not land\r\n"); // spills over the buffer many times
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ScriptWriterWindows, BackslashesAndNamesInAnyScript) {
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    // "Ünïcødé ☎ 名前.txt" in UTF-8, as the program's arguments arrive.
    const std::string name = "\xc3\x9cn\xc3\xaf\x63\xc3\xb8\x64\xc3\xa9 \xe2\x98\x8e "
                             "\xe5\x90\x8d\xe5\x89\x8d.txt";
    const std::string path = dir.path().string() + "\\sub\\" + name;
    WriteFile(dir.File("sub/other.txt"), "x");
    {
        ScriptWriter writer(path);
        writer.Write("pvc\r\n");
        writer.Commit();
    }
    EXPECT_NE(GetFileAttributesW(Wide(path).c_str()), INVALID_FILE_ATTRIBUTES);
    bool listed = false;
    ListFolder(dir.path().string() + "\\sub",
               [&](const char* entry, bool plain) { listed = listed || (entry == name && plain); });
    EXPECT_TRUE(listed);
    InputFile in(path);
    ASSERT_EQ(in.problem(), "");
    char buffer[16];
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 5);
}

TEST(ScriptWriterWindows, DevicesAreWrittenDirectly) {
    for (const char* device : {"NUL", "nul.txt", "\\\\.\\NUL"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(PlanTarget(device).kind, TargetPlan::Kind::Direct);
        ScriptWriter writer(device);
        EXPECT_FALSE(writer.replacesAtomically());
        writer.Write("into the void\r\n");
        writer.Commit();
    }
}

TEST(ScriptWriterWindows, TargetsThatCannotBeCreatedFailWithTheSystemDescription) {
    TempDir dir;
    struct Case {
        std::string path;
        const char* description;
    };
    WriteFile(dir.File("plain"), "x");
    fs::create_directory(dir.path() / "folder");
    const Case cases[] = {
        {dir.File("missing/a.txt"), "No such file or directory"},
        {dir.File("plain/a.txt"), "Not a directory"},
        {dir.File("folder"), "Is a directory"},
        {"", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            (void)PlanTarget(c.path);
            ADD_FAILURE() << c.path << " planned";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + c.path + "\". " + c.description);
        }
        try {
            ScriptWriter writer(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Create);
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + c.path + "\". " + c.description);
        }
    }
    EXPECT_EQ(dir.EntryCount(), 2u);
}

// A read-only file (its attribute) is refused before anything is written, as Linux
// refuses a file without write permission; the old file stays.
TEST(ScriptWriterWindows, AReadOnlyFileIsRefusedAndKept) {
    TempDir dir;
    const std::string path = dir.File("ro.txt");
    WriteFile(path, "keep\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        ScriptWriter writer(path);
        ADD_FAILURE() << "a read-only file was opened";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". Permission denied");
    }
    const auto refused = CheckFolderTargets(dir.path().string(), {"ro.txt"});
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->why, "cannot be written: Permission denied");
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFile(path), "keep\r\n");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

// A program that holds the file open without sharing its deletion (as editors and
// spreadsheets do) keeps it from being replaced: the write fails, the old file and
// nothing else remain.
TEST(ScriptWriterWindows, AFileHeldByAnotherProgramIsKept) {
    TempDir dir;
    const std::string path = dir.File("held.txt");
    WriteFile(path, "old\r\n");
    const HANDLE held =
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        ScriptWriter writer(path);
        writer.Write("new\r\n");
        writer.Commit();
        ADD_FAILURE() << "a held file was replaced";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::Write);
        EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + path + "\". Permission denied");
    }
    CloseHandle(held);
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ScriptWriterWindows, OneWriteBehindServesFilesInTurn) {
    TempDir dir;
    WriteBehind behind(4096, 2); // small buffers: every file goes through the thread
    auto text = [](const std::string& tag, int lines) {
        std::string all;
        for (int i = 0; i < lines; ++i)
            all += tag + " line " + std::to_string(i) + "\r\n";
        return all;
    };
    for (const char* name : {"a.txt", "b.txt"})
        WriteFile(dir.File(name), "old");
    {
        ScriptWriter writer(dir.File("a.txt"), behind);
        writer.Write(text("a", 3000));
        writer.Commit();
    }
    {
        ScriptWriter writer(dir.File("b.txt"), behind);
        writer.Write(text("b", 3000)); // dropped half-way
    }
    {
        ScriptWriter writer(dir.File("c.txt"), behind);
        writer.Write(text("c", 5000));
        writer.Commit();
    }
    EXPECT_EQ(ReadFile(dir.File("a.txt")), text("a", 3000));
    EXPECT_EQ(ReadFile(dir.File("b.txt")), "old");
    EXPECT_EQ(ReadFile(dir.File("c.txt")), text("c", 5000));
    EXPECT_EQ(dir.EntryCount(), 3u) << "no temporary left";
}

// Finish writes in full beside the old file; Place puts it there; a writer destroyed
// before Place takes its temporary back.
TEST(ScriptWriterWindows, FinishedFilesArePutInPlaceOnlyByPlace) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "old a");
    {
        ScriptWriter a(dir.File("a.txt"));
        ScriptWriter c(dir.File("c.txt"));
        a.Write("new a");
        c.Write("new c");
        a.Finish();
        c.Finish();
        c.Release();
        EXPECT_EQ(ReadFile(dir.File("a.txt")), "old a");
        EXPECT_FALSE(fs::exists(dir.File("c.txt")));
        EXPECT_EQ(dir.EntryCount(), 3u) << "two temporaries beside the old file";
        a.Place();
    }
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "new a");
    EXPECT_EQ(dir.EntryCount(), 1u) << "c's temporary was taken back";
}

// A file whose new bytes are its old bytes is left as it is: the same file (its index
// on the volume), its other names too.
TEST(ScriptWriterWindows, AnUnchangedFileIsLeftUntouched) {
    std::string big;
    for (int i = 0; big.size() < 3 * ScriptWriter::kBufferSize; ++i)
        big += "pvc line " + std::to_string(i) + "\r\n";
    const struct {
        const char* name;
        std::string old, fresh;
        bool unchanged;
    } cases[] = {
        {"small, equal", "abc\r\n", "abc\r\n", true},
        {"small, one byte off", "abc\r\n", "abd\r\n", false},
        {"many buffers, equal", big, big, true},
        {"many buffers, shorter", big, big.substr(0, big.size() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("s.txt");
        WriteFile(path, c.old);
        ASSERT_TRUE(
            CreateHardLinkW(Wide(dir.File("other-name")).c_str(), Wide(path).c_str(), nullptr));
        const BY_HANDLE_FILE_INFORMATION before = InfoOf(path);
        {
            WriteBehind behind(4096, 2);
            ScriptWriter writer(path, behind);
            for (std::size_t at = 0; at < c.fresh.size(); at += 1000)
                writer.Write(std::string_view(c.fresh).substr(at, 1000));
            writer.Commit();
            EXPECT_EQ(writer.unchanged(), c.unchanged);
        }
        const BY_HANDLE_FILE_INFORMATION after = InfoOf(path);
        EXPECT_EQ(ReadFile(path), c.fresh);
        EXPECT_EQ(after.nFileIndexLow == before.nFileIndexLow &&
                      after.nFileIndexHigh == before.nFileIndexHigh,
                  c.unchanged);
        EXPECT_EQ(ReadFile(dir.File("other-name")), c.old);
        EXPECT_EQ(dir.EntryCount(), 2u);
    }
}

// A temporary of ours left by a run that was ended is removed by the next writer into
// its folder; one a live writer holds, and files of other names, are not.
TEST(ScriptWriterWindows, StaleTemporariesAreRemovedLiveOnesKept) {
    TempDir dir;
    const std::string stale = dir.File(".s.txt.zd7240-AbC123.tmp");
    const std::string look = dir.File(".s.txt.zd7240-lookalike.tmp"); // not our pattern
    WriteFile(stale, "left by a killed run");
    WriteFile(look, "a user's file");
    {
        ScriptWriter writer(dir.File("s.txt"));
        writer.Write("x");
        writer.Commit();
    }
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(look));
    EXPECT_EQ(ReadFile(dir.File("s.txt")), "x");
}

// Standard output named by the file it is redirected to is written through it, not
// replaced under the shell's feet.
TEST(ScriptWriterWindows, StandardOutputUnderItsFileName) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    WriteFile(path, "");
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE previous = GetStdHandle(STD_OUTPUT_HANDLE);
    // The C runtime's descriptor 1 follows the handle when it is set anew.
    const int saved = _dup(1);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    ASSERT_EQ(_dup2(fd, 1), 0);
    const TargetPlan plan = PlanTarget(path);
    EXPECT_EQ(plan.kind, TargetPlan::Kind::Descriptor);
    EXPECT_EQ(plan.descriptor, 1);
    _dup2(saved, 1);
    _close(saved);
    _close(fd);
    SetStdHandle(STD_OUTPUT_HANDLE, previous);
}

TEST(FoldersWindows, PathsAreReadWithBothSeparators) {
    EXPECT_TRUE(IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(IsAbsolutePath("c:/x"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\share\\x"));
    EXPECT_FALSE(IsAbsolutePath("x\\y"));
    EXPECT_FALSE(IsAbsolutePath("C:x"));
    EXPECT_EQ(LastSeparator("a/b\\c"), 3u);
    EXPECT_EQ(FolderBefore("C:\\x", 2), "C:\\");
    EXPECT_EQ(FolderBefore("\\x", 0), "\\");
    EXPECT_EQ(FolderBefore("a\\b\\c", 3), "a\\b");
}

} // namespace
} // namespace zd7240
