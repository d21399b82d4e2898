#include "heapadvice.h"

namespace zd7240 {

void PrepareHeapFor(const std::string&) {
    // Windows' heap takes no such advice; the pre-pass runs as it is.
}

} // namespace zd7240
