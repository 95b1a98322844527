// SPDX-License-Identifier: MIT
/*
 * median.h: the middle of a set of repeated measurements, the figure the
 * measuring programs report (one slow moment of a shared machine moves it
 * less than it moves a mean).
 */
#ifndef BENCH_VIEWER_MEDIAN_H
#define BENCH_VIEWER_MEDIAN_H

#include <algorithm>
#include <vector>

/* The middle value; the upper middle one of an even count. values must not
 * be empty. */
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

#endif
