// SPDX-License-Identifier: MIT
/*
 * xform_bench: time per call of the transformation routines, and of the
 * sequences the camera builds from them (a rotation about a pivot applied to
 * three points; a look-at with perspective applied to nine points).
 */
#include <benchmark/benchmark.h>

#include "xform/xform.h"

namespace {

void BM_Identity(benchmark::State& state) {
    for (auto _ : state) {
        mtxIdentity();
        benchmark::DoNotOptimize(mtxCurrent()[0]);
    }
}
BENCHMARK(BM_Identity);

void BM_Multiply(benchmark::State& state) {
    const double given[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mtxIdentity();
    for (auto _ : state) {
        mtxMultiply(given);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Multiply);

void BM_Rotate(benchmark::State& state) {
    double angle = 1.0;
    for (auto _ : state) {
        mtxIdentity();
        mtxRotate(angle, 0.3, 0.4, 0.5);
        angle = -angle;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Rotate);

void BM_LookAt(benchmark::State& state) {
    for (auto _ : state) {
        mtxIdentity();
        mtxLookAt(3, 4, 8, 0.2, 0.7, 1.0, 0.2, 1, -0.1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LookAt);

void BM_TransformPoint(benchmark::State& state) {
    mtxIdentity();
    mtxLookAt(3, 4, 8, 0.2, 0.7, 1.0, 0.2, 1, -0.1);
    mtxPerspective(2, 2, 10);
    double x = 0.5, y = 1.0, z = 1.5;
    for (auto _ : state) {
        double px = x, py = y, pz = z;
        mtxTransformPoint(&px, &py, &pz);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
        benchmark::DoNotOptimize(pz);
    }
}
BENCHMARK(BM_TransformPoint);

void BM_VectorHelpers(benchmark::State& state) {
    double a[3] = {3, 0, 4};
    const double b[3] = {0.2, 1, -0.1};
    double out[3];
    for (auto _ : state) {
        vecCross(a, b, out);
        vecNormalize(out, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VectorHelpers);

/* What a camera rotation costs in matrix work: the rotation about a pivot
 * applied to eye and center, then the plain rotation applied to up. */
void BM_RotationOfAView(benchmark::State& state) {
    double eye[3] = {3, 4, 8}, center[3] = {0.2, 0.7, 1.0}, up[3] = {0, 1, 0};
    double angle = 1.0;
    for (auto _ : state) {
        mtxIdentity();
        mtxRotateAbout(angle, 0.3, 0.4, 0.5, center[0], center[1], center[2]);
        mtxTransformPoint(&eye[0], &eye[1], &eye[2]);
        mtxTransformPoint(&center[0], &center[1], &center[2]);
        mtxIdentity();
        mtxRotate(angle, 0.3, 0.4, 0.5);
        mtxTransformPoint(&up[0], &up[1], &up[2]);
        angle = -angle;
        benchmark::DoNotOptimize(eye);
    }
}
BENCHMARK(BM_RotationOfAView);

/* What measuring the scene box costs: look-at, perspective, nine points. */
void BM_ProjectBox(benchmark::State& state) {
    for (auto _ : state) {
        mtxIdentity();
        mtxLookAt(0.5, 1, 9.29, 0.5, 1, 1.5, 0, 1, 0);
        mtxPerspective(5.2, 5.2, 10.4);
        for (int k = 0; k < 9; ++k) {
            double x = (k & 1) ? 1 : 0, y = (k & 2) ? 2 : 0, z = (k & 4) ? 3 : 0;
            mtxTransformPoint(&x, &y, &z);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
}
BENCHMARK(BM_ProjectBox);

}  // namespace
