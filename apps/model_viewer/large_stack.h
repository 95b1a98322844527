// SPDX-License-Identifier: MIT
/*
 * large_stack.h: running work whose recursion a file decides (assimp's
 * readers walk a model's node hierarchy recursively, a level of nesting a
 * few hundred bytes of stack) on a thread with room for it.
 *
 * The thread's stack is kLargeStackBytes of address space (less where a
 * limit on the address space will not take that much), of which only what
 * the recursion reaches becomes memory; below it lies a guard region of
 * our own. Work that runs past the stack into the guard does not crash
 * the program: it ends it, with the line given on standard error and
 * status 1, since nothing the work left half done can be trusted.
 */
#ifndef MODEL_VIEWER_LARGE_STACK_H
#define MODEL_VIEWER_LARGE_STACK_H

#include <cstddef>
#include <functional>
#include <string>

/* 1 GiB: a hierarchy a million levels deep, in assimp's glTF reader,
 * with room to spare. */
constexpr std::size_t kLargeStackBytes = std::size_t(1) << 30;

/* Runs work on such a thread and waits for it. overflowLine (without its
 * line end) is what standard error gets should the stack not suffice. False
 * when no such thread could be made; work has not run then. */
bool runOnLargeStack(const std::function<void()>& work, const std::string& overflowLine);

#endif
