/*
 * Replaces every global form of operator new and delete so that each successful allocation adds to
 * two process-wide atomic tallies, a count and the bytes requested, which HeapUseSoFar reads. The
 * ordinary forms go through Plain and malloc, and the align_val_t forms go through Aligned and
 * aligned_alloc. The throwing forms wrap either one in OrThrow, while the nothrow forms return
 * null unchanged. Every delete form passes the block to free, which releases blocks from both
 * malloc and aligned_alloc. Deletes are never counted, so the totals only grow.
 */
#include "bench/dispatch/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The replaced operators below are free functions the language calls; they
// can reach their tallies only through namespace-scope state.
std::atomic<long long> allocations{0};
std::atomic<long long> bytes{0};

// Only a non-null result is counted, so a failed allocation leaves both totals unchanged. The byte
// total is the size the caller asked for, not any rounded size. Relaxed ordering is enough because
// no other memory is ordered by these counters.
void* Count(void* block, std::size_t size) {
    if (block != nullptr) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    }
    return block;
}

void* Plain(std::size_t size) noexcept {
    // Asking malloc for at least one byte keeps malloc(0) from returning null for a zero-size new,
    // which would otherwise throw bad_alloc.
    return Count(std::malloc(size == 0 ? 1 : size), size);
}

void* Aligned(std::size_t size, std::align_val_t align) noexcept {
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + a - 1) / a * a;
    return Count(std::aligned_alloc(a, rounded == 0 ? a : rounded), size);
}

void* OrThrow(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

namespace dorva::bench {

// The two loads are separate, so while other threads allocate, the pair may come from slightly
// different moments.
HeapUse HeapUseSoFar() {
    return {allocations.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
}

}  // namespace dorva::bench

void* operator new(std::size_t size) {
    return OrThrow(Plain(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Plain(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Plain(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Plain(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return OrThrow(Aligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return OrThrow(Aligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return Aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return Aligned(size, align);
}

// Every delete form frees without looking at the size or alignment arguments.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
