// SPDX-License-Identifier: MIT
/*
 * own_calls_probe.h: checks, through the public entry points, that the
 * commands of the camera library that call other entry points inside it
 * (keys, zoom steps, creating a record again) act on the library's own
 * records. Shared by the program with entry points of its own and by the
 * plug-in its host loads, whose plain calls to those entry points may reach
 * another copy: the probe calls only the others.
 */
#ifndef OWN_CALLS_PROBE_H
#define OWN_CALLS_PROBE_H

/* Creates the record of canvas and drives it through every key that calls
 * another entry point. Says on standard error each command whose effect the
 * record does not show; returns how many there were. The record stays:
 * where the caller's camDestroy is not the library's, it could not free it. */
int probeOwnCalls(void* canvas);

#endif
