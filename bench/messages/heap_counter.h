#pragma once
// Counts the bytes the program holds on the heap through operator new, so that a benchmark
// can say how much one piece of work allocated and held at its peak.
#include <cstddef>

namespace velk::bench {

// Bytes held now through operator new.
std::size_t heapLive();
// The highest heapLive() since the last resetHeapPeak().
std::size_t heapPeak();
void resetHeapPeak();

}  // namespace velk::bench
