#pragma once
// Gives freed heap memory back to the system. glibc keeps the memory of
// freed small blocks in its heaps for reuse; after a crowd of players has
// left (their presence, the lists and the replies that carried them), that
// would leave the process larger than it needs to be until the next crowd.
// Trimming costs a walk over the heaps, so it runs only when the bytes in
// use have fallen well below their peak since the last trim.

#include <cstddef>
#include <functional>

namespace dorva::tracker {

class HeapTrimmer {
public:
    using BytesInUse = std::function<std::size_t()>;
    using Trim = std::function<void()>;

    HeapTrimmer(std::size_t drop, BytesInUse inUse, Trim trim);

    // Called from the main loop's tick; true when it trimmed.
    bool Tick();

private:
    std::size_t drop_;
    BytesInUse inUse_;
    Trim trim_;
    std::size_t peak_ = 0;  // bytes in use at most since the last trim
};

// The trimmer of this process's allocator (glibc's), trimming after a drop
// of 2 MiB.
HeapTrimmer ProcessHeapTrimmer();

}  // namespace dorva::tracker
