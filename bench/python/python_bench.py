# SPDX-License-Identifier: MIT
"""The Python package's costs, each beside a yardstick measured in the same
run:

- single calls (the matrices, a pointer motion of a drag in progress): the
  binding's overhead per call (its time less the C call's) against the
  plainest pybind11 function returning a 4 x 4 array; the goal is within
  2.5 times;
- batched calls on 10^5 points or pixels (project, rays, unproject):
  against the same results written by hand in numpy from the camera's
  matrices (the goal: within 2 times), and against 10^5 single calls in a
  Python loop.

Exits 1 when a goal is missed."""

import sys
import timeit

import camera_bench_floor as floor
import numpy as np
import viewer_camera as vc

SINGLE_GOAL = 2.5
BATCH_GOAL = 2.0
COUNT = 200_000
POINTS = 100_000
WIDTH, HEIGHT = 1280, 960


def best_ns(statement, namespace, number=COUNT, repeat=5):
    timer = timeit.Timer(statement, globals=namespace)
    return min(timer.repeat(repeat=repeat, number=number)) / number * 1e9


def numpy_project(cam, points):
    """project() by hand: the clip-space position from the matrices, the
    perspective division, pixels y down, depth from 0 to 1."""
    mvp = cam.projection_matrix(vc.Clip.ZERO_TO_ONE) @ cam.view_matrix()
    clip = points @ mvp[:3, :3].T + mvp[:3, 3]
    w = points @ mvp[3, :3] + mvp[3, 3]
    ndc = clip / w[:, None]
    pixels = np.empty_like(ndc)
    pixels[:, 0] = (ndc[:, 0] + 1.0) * (WIDTH / 2)
    pixels[:, 1] = (1.0 - ndc[:, 1]) * (HEIGHT / 2)
    pixels[:, 2] = ndc[:, 2]
    inside = (ndc[:, 2] >= 0.0) & (ndc[:, 2] <= 1.0) & (w > 0)
    return pixels, inside


def numpy_unproject(cam, pixels, depths):
    """unproject() by hand: the inverse of the view-projection matrix on
    normalised device coordinates."""
    inverse = np.linalg.inv(cam.projection_matrix(vc.Clip.ZERO_TO_ONE) @ cam.view_matrix())
    ndc = np.empty((len(pixels), 3))
    ndc[:, 0] = pixels[:, 0] * (2.0 / WIDTH) - 1.0
    ndc[:, 1] = 1.0 - pixels[:, 1] * (2.0 / HEIGHT)
    ndc[:, 2] = depths
    world = ndc @ inverse[:3, :3].T + inverse[:3, 3]
    w = ndc @ inverse[3, :3] + inverse[3, 3]
    return world / w[:, None]


def numpy_rays(cam, pixels):
    """rays() by hand: the pixel centres unprojected at the near and the far
    plane, the direction between them made unit length."""
    centres = np.floor(pixels) + 0.5
    near = numpy_unproject(cam, centres, 0.0)
    far = numpy_unproject(cam, centres, 1.0)
    directions = far - near
    directions /= np.linalg.norm(directions, axis=1)[:, None]
    return near, directions


def single_calls(cam):
    plain = best_ns("floor.identity_matrix()", {"floor": floor})
    namespace = {"cam": cam}
    steps = [
        ("view_matrix", "cam.view_matrix()"),
        ("projection_matrix", "cam.projection_matrix()"),
        ("pointer_move", "cam.pointer_move(640, 400); cam.pointer_move(600, 400)"),
    ]
    print(f"plain pybind11 function returning a 4x4 array: {plain:.1f} ns")
    print(f"{'single call':<20} {'Python ns':>10} {'C ns':>8} {'overhead':>9} {'/plain':>7} goal")
    missed = False
    for name, statement in steps:
        calls = statement.count("cam.")
        python = best_ns(statement, namespace) / calls
        c = min(floor.c_ns_per_call(name, COUNT) for _ in range(5))
        ratio = (python - c) / plain
        missed |= ratio > SINGLE_GOAL
        verdict = "met" if ratio <= SINGLE_GOAL else "MISSED"
        print(f"{name:<20} {python:>10.1f} {c:>8.1f} {python - c:>9.1f} {ratio:>7.2f} "
              f"{SINGLE_GOAL:g}x {verdict}")
    return missed


def batched_calls(cam):
    rng = np.random.default_rng(1)
    points = rng.uniform(-1.0, 3.0, size=(POINTS, 3))
    pixels = rng.uniform(0.0, [WIDTH, HEIGHT], size=(POINTS, 2))
    depths = rng.uniform(0.0, 1.0, size=POINTS)
    # The hand-written forms give the batched results (within rounding).
    np.testing.assert_allclose(numpy_project(cam, points)[0][:, :2], cam.project(points)[0][:, :2],
                               atol=1e-6)
    np.testing.assert_allclose(numpy_unproject(cam, pixels, depths),
                               cam.unproject(pixels, depths), rtol=1e-6, atol=1e-6)
    np.testing.assert_allclose(numpy_rays(cam, pixels)[1], cam.rays(pixels)[1], atol=1e-6)
    namespace = {"cam": cam, "np": np, "points": points, "pixels": pixels, "depths": depths,
                 "numpy_project": numpy_project, "numpy_rays": numpy_rays,
                 "numpy_unproject": numpy_unproject}
    steps = [
        ("project", "cam.project(points)", "numpy_project(cam, points)",
         "[cam.project(p) for p in points]"),
        ("rays", "cam.rays(pixels)", "numpy_rays(cam, pixels)",
         "[cam.ray(x, y) for x, y in pixels]"),
        ("unproject", "cam.unproject(pixels, depths)", "numpy_unproject(cam, pixels, depths)",
         "[cam.unproject(p, d) for p, d in zip(pixels, depths)]"),
    ]
    print(f"\n{POINTS} points or pixels a call")
    print(f"{'batched call':<14} {'batch ms':>9} {'numpy ms':>9} {'/numpy':>7} "
          f"{'loop ms':>9} {'loop/batch':>10} goal")
    missed = False
    for name, batch, by_hand, loop in steps:
        batch_ms = best_ns(batch, namespace, number=10) / 1e6
        numpy_ms = best_ns(by_hand, namespace, number=10) / 1e6
        loop_ms = best_ns(loop, namespace, number=1, repeat=3) / 1e6
        ratio = batch_ms / numpy_ms
        missed |= ratio > BATCH_GOAL
        verdict = "met" if ratio <= BATCH_GOAL else "MISSED"
        print(f"{name:<14} {batch_ms:>9.2f} {numpy_ms:>9.2f} {ratio:>7.2f} {loop_ms:>9.1f} "
              f"{loop_ms / batch_ms:>10.0f} {BATCH_GOAL:g}x {verdict}")
    return missed


def main():
    cam = vc.Camera()
    cam.set_box(0, 1, 0, 2, 0, 3)
    cam.set_viewport(WIDTH, HEIGHT)
    cam.reset()
    cam.pointer_down(vc.Button.LEFT, 600, 400)
    missed = single_calls(cam)
    cam.pointer_up(vc.Button.LEFT, 600, 400)
    missed |= batched_calls(cam)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
