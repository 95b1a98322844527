// SPDX-License-Identifier: MIT
/*
 * allocation_limit.cpp: the global operator new and delete, counting what is
 * alive against the budget while an AllocationBudget lives.
 *
 * Every form of new and delete is replaced, not just the plain one, so that
 * all of them pair malloc with free (a sanitizer runtime would otherwise see
 * memory from this new released by its own delete). The over-aligned forms
 * are left to the standard library: they come as their own pairs. A block
 * counts by its usable size, the same when it is made and when it is freed;
 * freeing a block made before the budget began lowers the count below what
 * the budget's own blocks hold, which only gives the reading a little more.
 * The counters are atomic so that a thread that allocates while a model is
 * read corrupts nothing, though what it allocates counts too.
 */
#include "allocation_limit.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> budget{SIZE_MAX};
std::atomic<std::ptrdiff_t> alive{0};
std::atomic<bool> refusedOnce{false};

bool withinBudget(std::size_t size) {
    const std::ptrdiff_t now = alive.load(std::memory_order_relaxed);
    const std::size_t used = now > 0 ? std::size_t(now) : 0;
    const std::size_t limit = budget.load(std::memory_order_relaxed);
    return used <= limit && size <= limit - used;
}

void* allocate(std::size_t size) {
    const bool counted = counting.load(std::memory_order_relaxed);
    if (counted && !withinBudget(size)) {
        refusedOnce.store(true, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1)) {
            if (counted) {
                alive.fetch_add(std::ptrdiff_t(malloc_usable_size(block)),
                                std::memory_order_relaxed);
            }
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release(void* block) noexcept {
    if (block != nullptr && counting.load(std::memory_order_relaxed)) {
        alive.fetch_sub(std::ptrdiff_t(malloc_usable_size(block)), std::memory_order_relaxed);
    }
    std::free(block);
}

}  // namespace

AllocationBudget::AllocationBudget(std::size_t bytes) {
    budget.store(bytes);
    alive.store(0);
    refusedOnce.store(false);
    counting.store(true);
}

AllocationBudget::~AllocationBudget() {
    counting.store(false);
    budget.store(SIZE_MAX);
}

void AllocationBudget::grow(std::size_t bytes) {
    const std::size_t now = budget.load();
    budget.store(bytes > SIZE_MAX - now ? SIZE_MAX : now + bytes);
}

bool AllocationBudget::refused() const {
    return refusedOnce.load();
}

std::size_t AllocationBudget::bytes() const {
    return budget.load();
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
