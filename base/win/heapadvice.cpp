#include "heapadvice.h"

namespace zd7240 {

void PrepareHeapFor(const std::string&) {
    // Windows' heap takes no such advice; the pre-pass runs as it is.
}

void PrepareHeapForBytes(std::uint64_t) {}

bool GiveBackPages(char*, std::size_t) {
    return false; // the pages are kept; the bytes with them
}

} // namespace zd7240
