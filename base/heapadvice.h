#pragma once
// Advice to the heap before a large input is read, where the system takes it
// (posix/heapadvice.cpp); nothing elsewhere.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zd7240 {

// Before a large input file (a job file) is read: prepares the heap for the many small
// blocks a pass over it makes. Only advice: nothing changes but where blocks are made.
void PrepareHeapFor(const std::string& inputFile);
// The same for an input of `bytes` already read, whose size was not known before (a
// stream).
void PrepareHeapForBytes(std::uint64_t bytes);

// Gives the memory of the whole pages within [from, from + bytes) back to the system
// while the block that holds them stays allocated: a large text whose first part has
// been read through need not be held to its end. The bytes of those pages are lost
// (they read as zeros, or as anything where the system keeps them): the block may only
// be freed or written afresh. Returns whether any page was given back.
bool GiveBackPages(char* from, std::size_t bytes);

} // namespace zd7240
