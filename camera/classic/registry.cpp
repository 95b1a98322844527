// SPDX-License-Identifier: MIT
/*
 * registry.cpp: which record belongs to which canvas, for threads that each
 * drive canvases of their own.
 *
 * Relies on internal.h (records.cpp makes and frees the records).
 * camFind takes no lock: it reads a table of slots, each a canvas and its
 * record, with atomic loads (plain loads on x86), the first slot inline. camCreate and camDestroy
 * change the table one at a time under a mutex. A destroyed record's memory
 * is freed at once, as no other thread reads a record that is not its own;
 * its slot stays, marked free, for the next camCreate, so that a thread
 * reading the table never meets freed memory. When the table is full,
 * camCreate copies it into one twice as large; the tables it outgrew are
 * kept for the threads still reading them, so all tables together hold at
 * most four slots (of two pointers) for each record alive at one time.
 * The first table is static: a program of up to 16 canvases allocates
 * nothing but its records.
 */
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

#include "camera/internal.h"

namespace {

using Slot = CamSlot;

struct Table {
    std::size_t capacity;
    Slot* slots;
    Table* outgrown; /* the table this one replaced, kept for its readers */
};

/* The canvas of a free slot: an address no program's canvas has. */
char freeMark;
void* const kFree = &freeMark;

constexpr std::size_t kFirstCapacity = 16;
Slot firstSlots[kFirstCapacity];
Table firstTable = {kFirstCapacity, firstSlots, nullptr};

/* The table creation and destruction work on; the lookup reads its slots
 * through camSlots. */
Table* current = &firstTable;
std::mutex changes;

}  // namespace

namespace camstate {

std::atomic<CamSlot*> camSlots{firstSlots};
std::atomic<std::size_t> camSlotsUsed{0};

}  // namespace camstate

Camera* camFindPastFirst(void* canvas) {
    const std::size_t count = camSlotsUsed.load(std::memory_order_acquire);
    const CamSlot* slots = camSlots.load(std::memory_order_acquire);
    for (std::size_t i = 1; i < count; ++i) {
        if (slots[i].canvas.load(std::memory_order_acquire) == canvas) {
            return slots[i].camera.load(std::memory_order_relaxed);
        }
    }
    return nullptr;
}

namespace {

/* A table twice the size of `table`, holding its slots; null when memory
 * ran out. */
Table* grown(Table* table, std::size_t inUse) {
    const std::size_t capacity = table->capacity * 2;
    Table* bigger = new (std::nothrow) Table{capacity, nullptr, table};
    Slot* slots = bigger != nullptr ? new (std::nothrow) Slot[capacity] : nullptr;
    if (slots == nullptr) {
        delete bigger;
        return nullptr;
    }
    for (std::size_t i = 0; i < inUse; ++i) {
        slots[i].canvas.store(table->slots[i].canvas.load(std::memory_order_relaxed),
                              std::memory_order_relaxed);
        slots[i].camera.store(table->slots[i].camera.load(std::memory_order_relaxed),
                              std::memory_order_relaxed);
    }
    bigger->slots = slots;
    return bigger;
}

/* The slot of `canvas` in `table` among the first `count`; null when it has
 * none. */
Slot* slotOf(Table* table, std::size_t count, void* canvas) {
    for (std::size_t i = 0; i < count; ++i) {
        if (table->slots[i].canvas.load(std::memory_order_acquire) == canvas) {
            return &table->slots[i];
        }
    }
    return nullptr;
}

/* Frees the record of `canvas` and its slot; false, nothing freed, while
 * its listener runs (the call it returns to reads the record). The caller
 * holds `changes`. */
bool release(void* canvas) {
    Slot* slot = slotOf(current, camSlotsUsed.load(std::memory_order_relaxed), canvas);
    if (slot == nullptr) {
        return true;
    }
    Camera* camera = slot->camera.load(std::memory_order_relaxed);
    if (camera->notifying != 0) {
        return false;
    }
    slot->canvas.store(kFree, std::memory_order_release);
    slot->camera.store(nullptr, std::memory_order_relaxed);
    camDeleteRecord(camera);
    return true;
}

/* A slot for a new record: a free one, or the next of the table, grown
 * first when it is full; null when memory ran out. The caller holds
 * `changes`. */
Slot* freeSlot() {
    Table* table = current;
    const std::size_t count = camSlotsUsed.load(std::memory_order_relaxed);
    if (Slot* slot = slotOf(table, count, kFree)) {
        return slot;
    }
    if (count == table->capacity) {
        table = grown(table, count);
        if (table == nullptr) {
            return nullptr;
        }
        current = table;
        camSlots.store(table->slots, std::memory_order_release);
    }
    return &table->slots[count];
}

}  // namespace

namespace {

/* Slots in use whose canvas `counts` takes. */
template <typename Counts>
int countSlots(Counts counts) {
    const std::lock_guard<std::mutex> lock(changes);
    Table* table = current;
    int count = 0;
    for (std::size_t i = 0; i < camSlotsUsed.load(std::memory_order_relaxed); ++i) {
        const void* canvas = table->slots[i].canvas.load(std::memory_order_relaxed);
        count += canvas != kFree && counts(canvas) ? 1 : 0;
    }
    return count;
}

}  // namespace

int camRecordCount() {
    return countSlots([](const void*) { return true; });
}

int camRecordsOf(const void* canvas) {
    return countSlots([canvas](const void* c) { return c == canvas; });
}

int camCreate(void* canvas) {
    const std::lock_guard<std::mutex> lock(changes);
    if (!release(canvas)) {
        return 0;
    }
    Slot* slot = freeSlot();
    Camera* camera = slot != nullptr ? camNewRecord(canvas) : nullptr;
    if (camera == nullptr) {
        return 0;
    }
    slot->camera.store(camera, std::memory_order_relaxed);
    slot->canvas.store(canvas, std::memory_order_release);
    const std::size_t count = camSlotsUsed.load(std::memory_order_relaxed);
    if (slot == &current->slots[count]) {
        camSlotsUsed.store(count + 1, std::memory_order_release);
    }
    return 1;
}

void camDestroy(void* canvas) {
    const std::lock_guard<std::mutex> lock(changes);
    release(canvas);
}
