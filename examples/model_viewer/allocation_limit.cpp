/*
 * allocation_limit.cpp: the global operator new and delete, with a ceiling
 * that AllocationLimit raises and lowers.
 *
 * Every form of new and delete is replaced, not just the plain one, so that
 * all of them pair malloc with free (a sanitizer runtime would otherwise see
 * memory from this new released by its own delete). The over-aligned forms
 * are left to the standard library: they come as their own pairs.
 * Single-threaded: the ceiling is set and read on the thread that loads.
 */
#include "allocation_limit.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t ceiling = SIZE_MAX;

void* allocate(std::size_t size) {
    if (size > ceiling) {
        throw std::bad_alloc();
    }
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1)) {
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

}  // namespace

AllocationLimit::AllocationLimit(std::size_t bytes) : previous_(ceiling) {
    ceiling = bytes;
}

AllocationLimit::~AllocationLimit() {
    ceiling = previous_;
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
