# SPDX-License-Identifier: MIT
"""The Python binding's cost per call beside the C call it makes and beside
the plainest pybind11 function returning a 4 x 4 array, all measured in this
run: the matrices and a pointer motion of a drag in progress. The binding's
overhead is its time less the C call's; the goal is a call within 10 times
the plain function's time."""

import sys
import timeit

import camera_bench_floor as floor
import viewer_camera as vc

GOAL = 10.0
COUNT = 200_000


def best_ns(statement, namespace):
    timer = timeit.Timer(statement, globals=namespace)
    return min(timer.repeat(repeat=5, number=COUNT)) / COUNT * 1e9


def main():
    cam = vc.Camera()
    cam.set_box(0, 1, 0, 2, 0, 3)
    cam.set_viewport(1280, 960)
    cam.reset()
    cam.pointer_down(vc.BUTTON_LEFT, 600, 400)
    namespace = {"cam": cam, "floor": floor}
    plain = best_ns("floor.identity_matrix()", namespace)
    steps = [
        ("view_matrix", "cam.view_matrix()"),
        ("projection_matrix", "cam.projection_matrix()"),
        ("pointer_move", "cam.pointer_move(640, 400); cam.pointer_move(600, 400)"),
    ]
    print(f"plain pybind11 function returning a 4x4 array: {plain:.1f} ns")
    print(f"{'call':<20} {'Python ns':>10} {'C ns':>8} {'Python/C':>9} {'/plain':>7} goal")
    missed = False
    for name, statement in steps:
        calls = statement.count("cam.")
        python = best_ns(statement, namespace) / calls
        c = min(floor.c_ns_per_call(name, COUNT) for _ in range(5))
        ratio = python / plain
        missed |= ratio > GOAL
        verdict = "met" if ratio <= GOAL else "MISSED"
        print(f"{name:<20} {python:>10.1f} {c:>8.1f} {python / c:>9.1f} {ratio:>7.2f} "
              f"{GOAL:g}x {verdict}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
