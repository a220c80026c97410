#pragma once
// Every form of operator new in this program counts what it hands out, so a
// benchmark can report the heap allocations of the work it repeats.

namespace dorva::bench {

struct HeapUse {
    long long allocations = 0;
    long long bytes = 0;
};

// Totals since the program started.
HeapUse HeapUseSoFar();

}  // namespace dorva::bench
