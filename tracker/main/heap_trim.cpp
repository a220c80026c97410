#include "tracker/main/heap_trim.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

namespace dorva::tracker {

HeapTrimmer::HeapTrimmer(std::size_t drop, BytesInUse inUse, Trim trim)
    : drop_(drop), inUse_(std::move(inUse)), trim_(std::move(trim)) {}

bool HeapTrimmer::Tick() {
    const std::size_t now = inUse_();
    peak_ = std::max(peak_, now);
    if (peak_ - now < drop_) return false;
    trim_();
    peak_ = now;
    return true;
}

HeapTrimmer ProcessHeapTrimmer() {
    return HeapTrimmer(
        2 * 1024 * 1024,
        [] {
            // Blocks in use in the heaps; large blocks from mmap go back to
            // the system when freed and are left out.
            const struct mallinfo2 info = ::mallinfo2();
            return info.uordblks;
        },
        [] { ::malloc_trim(0); });
}

}  // namespace dorva::tracker
