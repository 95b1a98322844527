// SPDX-License-Identifier: MIT
/*
 * allocation_limit.h: one memory budget for the reading of a model.
 *
 * A model file can claim a billion elements in a few bytes, or name one
 * large file many times; some readers reserve what the file claims before
 * they read a single element, and with the kernel's overcommit the
 * reservation succeeds and the reader then fills gigabytes. While an
 * AllocationBudget lives, every block the global operator new hands out
 * counts against it until it is freed, and a request that would take the
 * blocks alive past the budget throws std::bad_alloc instead, which the
 * reader reports as a failure. The program replaces the global operator new
 * and delete (allocation_limit.cpp) to make this possible; they forward to
 * malloc and free.
 */
#ifndef MODEL_VIEWER_ALLOCATION_LIMIT_H
#define MODEL_VIEWER_ALLOCATION_LIMIT_H

#include <cstddef>

/* One at a time: the budget is the process's. */
class AllocationBudget {
public:
    explicit AllocationBudget(std::size_t bytes);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;

    /* Adds bytes to the budget (it saturates rather than wraps). */
    void grow(std::size_t bytes);
    /* True once a request was refused for the budget; a std::bad_alloc
     * without it is the system running out of memory. */
    bool refused() const;
    /* The budget as it stands, in bytes. */
    std::size_t bytes() const;
};

#endif
