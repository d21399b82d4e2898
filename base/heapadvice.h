#pragma once
// Advice to the heap before a large input is read, where the system takes it
// (posix/heapadvice.cpp); nothing elsewhere.

#include <string>

namespace zd7240 {

// Before a large input file (a job file) is read: prepares the heap for the many small
// blocks a pass over it makes. Only advice: nothing changes but where blocks are made.
void PrepareHeapFor(const std::string& inputFile);

} // namespace zd7240
