#include "heapadvice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd7240 {

// A job file's pre-pass makes a few small blocks per job, about 1 KB a job in all: on
// 4 KiB pages that was a page fault every four jobs, some 30,000 for 100,000 jobs and a
// fifth of the run. Before a large file is read, the heap is grown at once by about
// eight times the file's size and that room is marked for huge pages, so that the
// blocks of the run fill it with a page fault per 2 MiB. Blocks up to 32 MiB (the file's
// text, the list of jobs) are taken from the same room rather than mapped apart, and
// the room is kept when blocks are let go. Only advice: without huge pages the room is
// address space that nothing touches.
void PrepareHeapFor(const std::string& jobFile) {
    struct stat st {};
    if (stat(jobFile.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        PrepareHeapForBytes(static_cast<std::uint64_t>(st.st_size));
}

void PrepareHeapForBytes(std::uint64_t bytes) {
    static bool prepared = false; // once a process: a stream named as a file is asked twice
    if (bytes < (1u << 20) || prepared)
        return;
    prepared = true;
    constexpr std::size_t kHugePage = 2u << 20;
    const std::size_t room = static_cast<std::size_t>(bytes) * 8 + kHugePage;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(room * 2, 1u << 30)));
    mallopt(M_TOP_PAD, static_cast<int>(std::min<std::size_t>(room, 1u << 30)));
    char* const before = static_cast<char*>(sbrk(0));
    void* grow = std::malloc(8 << 20); // more than the heap holds: it grows by the pad
    char* const after = static_cast<char*>(sbrk(0));
    // From the first huge page boundary of the new room on.
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(before) % kHugePage;
    char* const from = before + (misalignment == 0 ? 0 : kHugePage - misalignment);
    // (The block is asked about, so that the compiler keeps it.)
    if (grow && malloc_usable_size(grow) > 0 && after > from)
        madvise(from, static_cast<std::size_t>(after - from), MADV_HUGEPAGE);
    std::free(grow);
    mallopt(M_TOP_PAD, 128 << 10); // later growth as usual
}

bool GiveBackPages(char* from, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t skipped = (page - start % page) % page; // to the first whole page
    const std::uintptr_t beyond = (start + bytes) % page;        // of the last, partial one
    if (skipped + beyond >= bytes)
        return false;
    return madvise(from + skipped, bytes - skipped - beyond, MADV_DONTNEED) == 0;
}

} // namespace zd7240
