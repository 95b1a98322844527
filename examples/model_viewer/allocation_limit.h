/*
 * allocation_limit.h: a ceiling on single allocations while outside input is
 * parsed.
 *
 * A model file can claim a billion elements in a few bytes, and some readers
 * reserve what the header claims before they read a single element; with the
 * kernel's overcommit the reservation succeeds and the reader then fills
 * gigabytes. While an AllocationLimit lives, any one request to the global
 * operator new larger than its ceiling throws std::bad_alloc instead, which
 * the reader reports as a failure. The program replaces the global operator
 * new and delete (allocation_limit.cpp) to make this possible; they forward
 * to malloc and free.
 */
#ifndef MODEL_VIEWER_ALLOCATION_LIMIT_H
#define MODEL_VIEWER_ALLOCATION_LIMIT_H

#include <cstddef>

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    std::size_t previous_;
};

#endif
