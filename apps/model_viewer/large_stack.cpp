// SPDX-License-Identifier: MIT
/*
 * large_stack.cpp: the thread, its stack and guard, and the handler that
 * turns a run into the guard into one line and status 1 (see
 * large_stack.h).
 *
 * The stack is mapped here, not by the thread library, so that its guard's
 * bounds are known to the handler; the guard is large (a frame of the work
 * may be larger than a page and step over a small one). The handler runs
 * on a stack of its own, the overflowing one having no room left, and does
 * only what a signal handler may: write and _exit. A fault elsewhere is
 * left to the handler there was before.
 */
#include "large_stack.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kGuardBytes = std::size_t(16) << 20;
/* The least stack tried where the address space will not take more. */
constexpr std::size_t kLeastStackBytes = std::size_t(8) << 20;
constexpr std::size_t kHandlerStackBytes = std::size_t(64) << 10;

/* What the handler reads: the guard's bounds and the line to write. */
std::atomic<std::uintptr_t> guardLow{0}, guardHigh{0};
const char* overflowText = nullptr;
std::size_t overflowLength = 0;
struct sigaction previous;

void onFault(int signal, siginfo_t* info, void* context) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (at >= guardLow.load() && at < guardHigh.load()) {
        const ssize_t written = write(2, overflowText, overflowLength);
        (void)written;
        _exit(1);
    }
    /* Not ours: as the handler before would have it. */
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_IGN && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != nullptr) {
        previous.sa_handler(signal);
        return;
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

struct Job {
    const std::function<void()>* work;
};

void* runJob(void* argument) {
    /* The handler's own stack, for this thread. */
    std::vector<char> handlerStack(kHandlerStackBytes);
    stack_t alternate{};
    alternate.ss_sp = handlerStack.data();
    alternate.ss_size = handlerStack.size();
    sigaltstack(&alternate, nullptr);
    (*static_cast<Job*>(argument)->work)();
    alternate.ss_flags = SS_DISABLE;
    sigaltstack(&alternate, nullptr);
    return nullptr;
}

}  // namespace

bool runOnLargeStack(const std::function<void()>& work, const std::string& overflowLine) {
    /* Where the address space is limited, as large a stack as it allows. */
    std::size_t stackBytes = kLargeStackBytes;
    void* mapping = MAP_FAILED;
    for (; stackBytes >= kLeastStackBytes && mapping == MAP_FAILED; stackBytes /= 2) {
        mapping = mmap(nullptr, kGuardBytes + stackBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    }
    if (mapping == MAP_FAILED) {
        return false;
    }
    stackBytes *= 2; /* the loop halved it once past the size mapped */
    const std::size_t total = kGuardBytes + stackBytes;
    char* low = static_cast<char*>(mapping);
    mprotect(low, kGuardBytes, PROT_NONE); /* the stack grows down, into this */
    const std::string text = overflowLine + "\n";
    overflowText = text.c_str();
    overflowLength = text.size();
    guardLow = reinterpret_cast<std::uintptr_t>(low);
    guardHigh = reinterpret_cast<std::uintptr_t>(low + kGuardBytes);
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, low + kGuardBytes, stackBytes);
    Job job{&work};
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, runJob, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (started) {
        pthread_join(thread, nullptr);
    }
    sigaction(SIGSEGV, &previous, nullptr);
    guardLow = 0;
    guardHigh = 0;
    munmap(mapping, total);
    return started;
}
