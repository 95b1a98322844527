# SPDX-License-Identifier: MIT
"""The package's numpy and Python edges: batched project, rays and
unproject row for row equal to the single calls, shapes refused, floats
taken as the library rounds them, typos refused, enums equal to the old
ints, the OpenGL form of the matrices, the Key stub equal to the library's
key table, and a batch that releases the GIL beside other threads."""

import ast
import os
import pathlib
import struct
import threading

import numpy as np
import pytest
import viewer_camera as vc
from conftest import frame

STUB = pathlib.Path(os.environ["VIEWER_SOURCE_DIR"]) / "python" / "viewer_camera" / "_keys.pyi"


def points(count, seed=7):
    """World points around the framed box, some behind the eye and beyond
    the far plane."""
    return np.random.default_rng(seed).uniform(-8.0, 8.0, size=(count, 3))


def bits(array):
    return np.ascontiguousarray(array, dtype=np.float64).tobytes()


@pytest.mark.parametrize("count", [1, 5, 5000], ids=["one", "few", "beyond the GIL's release"])
def test_batches_equal_the_single_calls_bit_for_bit(camera, count):
    camera.orbit_by(20.0, 10.0)
    p = points(count)
    pixels, inside = camera.project(p)
    assert pixels.shape == (count, 3) and inside.shape == (count,) and inside.dtype == bool
    singles = [camera.project(tuple(row)) for row in p]
    assert bits(pixels) == bits([s[0] for s in singles])
    assert inside.tolist() == [s[1] for s in singles]
    assert 0 < inside.sum() < count or count == 1

    at = np.random.default_rng(3).uniform(-50.0, 700.0, size=(count, 2))
    origins, directions = camera.rays(at)
    rays = [camera.ray(x, y) for x, y in at]
    assert bits(origins) == bits([r[0] for r in rays])
    assert bits(directions) == bits([r[1] for r in rays])

    depths = np.linspace(0.0, 1.0, count)
    world = camera.unproject(at, depths)
    assert bits(world) == bits([camera.unproject(a, d) for a, d in zip(at, depths)])


@pytest.mark.parametrize("projection", ["p", "o"])
def test_unproject_undoes_project(camera, projection):
    camera.switch_projection(projection)
    camera.orbit_by(-35.0, 25.0)
    p = points(200)
    pixels, inside = camera.project(p)
    back = camera.unproject(pixels[inside, :2], pixels[inside, 2])
    np.testing.assert_allclose(back, p[inside], rtol=0, atol=1e-9)
    # One depth for every pixel, and a point at infinity's depth in
    # perspective.
    assert camera.unproject(pixels[:3, :2], 0.0).shape == (3, 3)
    if projection == "p":
        near, far = camera.view.z_near, camera.view.z_far
        assert np.isnan(camera.unproject((10.0, 10.0), far / (far - near))).all()


SHAPE_REFUSALS = [
    ("project (3, 1)", lambda c: c.project(np.zeros((3, 1)))),
    ("project (2,)", lambda c: c.project([1.0, 2.0])),
    ("project (N, 2)", lambda c: c.project(np.zeros((4, 2)))),
    ("project (N, 3, 1)", lambda c: c.project(np.zeros((4, 3, 1)))),
    ("rays (2,)", lambda c: c.rays([1.0, 2.0])),
    ("rays (N, 3)", lambda c: c.rays(np.zeros((4, 3)))),
    ("unproject depths of another length", lambda c: c.unproject(np.zeros((4, 2)), np.zeros(3))),
    ("unproject one pixel, many depths", lambda c: c.unproject((1.0, 2.0), [0.1, 0.2])),
    ("world_up (1, 3)", lambda c: setattr(c, "world_up", np.ones((1, 3)))),
    ("world_up (3, 1)", lambda c: setattr(c, "world_up", np.ones((3, 1)))),
    ("reset_from (3, 1)", lambda c: c.reset_from(np.ones((3, 1)), (0.0, 1.0, 0.0))),
    ("CamView eye of four", lambda c: vc.CamView((0, 0, 5, 1), (0, 0, 0), (0, 1, 0),
                                                 -1, 1, -1, 1, 1, 10)),
]


@pytest.mark.parametrize("name,call", SHAPE_REFUSALS, ids=[r[0] for r in SHAPE_REFUSALS])
def test_shapes_that_are_not_the_asked_ones_are_refused(camera, name, call):
    before = camera.view
    with pytest.raises(ValueError, match="shape"):
        call(camera)
    assert camera.view == before


def test_a_nan_in_a_batch_names_its_row(camera):
    at = np.zeros((5, 2))
    at[3, 1] = np.nan
    with pytest.raises(ValueError, match="row 3"):
        camera.rays(at)
    with pytest.raises(ValueError, match="row 3"):
        camera.unproject(at, 0.5)
    with pytest.raises(TypeError):
        camera.project([["a", "b", "c"]])


# Float positions reach the library as the pixel they lie in, as the C
# adapters round them: each pair must act as the whole pixels do.
FLOAT_CALLS = [
    ("pointer drag", lambda c, x, y: (c.pointer_down(vc.Button.LEFT, x, y),
                                      c.pointer_move(x + 40, y + 30),
                                      c.pointer_up(vc.Button.LEFT, x + 40, y + 30))),
    ("zoom_at", lambda c, x, y: c.zoom_at(x, y)),
    ("mouse drag", lambda c, x, y: (c.mouse_button("1", True, x, y),
                                    c.mouse_motion(x + 30, y), c.mouse_button("1", False, x + 30, y))),
]


@pytest.mark.parametrize("name,call", FLOAT_CALLS, ids=[f[0] for f in FLOAT_CALLS])
def test_float_positions_act_as_the_pixel_they_lie_in(name, call):
    with vc.Camera() as floats, vc.Camera() as whole:
        frame(floats)
        frame(whole)
        call(floats, 200.75, 120.5)
        call(whole, 200, 120)
        assert floats.view.to_text() == whole.view.to_text()
    with vc.Camera() as cam:
        frame(cam)
        assert [a.tobytes() for a in cam.ray(-0.5, 10.99)] == \
            [a.tobytes() for a in cam.ray(-1, 10)]
        with pytest.raises(ValueError, match="not a number"):
            cam.pointer_move(float("nan"), 1.0)
        cam.zoom_at(float("inf"), -1e300)  # held at the edges of int, as the adapters do


TYPOS = [
    ("projection 'x'", lambda c: setattr(c, "projection", "x"), "projection"),
    ("projection 'pp'", lambda c: setattr(c, "projection", "pp"), "projection"),
    ("model 'x'", lambda c: setattr(c, "model", "x"), "model"),
    ("control 'x'", lambda c: setattr(c, "control", "x"), "control"),
    ("increment axis 'q'", lambda c: c.increment("q"), "axis"),
    ("increment sign '*'", lambda c: c.increment("x", "*"), "sign"),
    ("mouse_button '4'", lambda c: c.mouse_button("4", True, 1, 1), "button"),
    ("switch_projection 'x'", lambda c: c.switch_projection("x"), "switch_projection"),
    ("negative width", lambda c: c.set_viewport(-5, 10), "negative size"),
    ("negative height", lambda c: c.set_viewport(5, -1), "negative size"),
    ("unknown key", lambda c: c.key(9999), "9999"),
    ("negative dt", lambda c: c.update(-0.1), "dt"),
    ("NaN dt", lambda c: c.update(float("nan")), "dt"),
]


@pytest.mark.parametrize("name,call,what", TYPOS, ids=[t[0] for t in TYPOS])
def test_typos_raise_and_change_nothing(camera, name, call, what):
    before = (camera.view, camera.projection, camera.model, camera.control, camera.viewport)
    with pytest.raises(ValueError, match=what):
        call(camera)
    assert (camera.view, camera.projection, camera.model, camera.control,
            camera.viewport) == before


def test_constants_are_enums_equal_to_the_old_ints(camera):
    cases = [(vc.Button, "BUTTON_", 1), (vc.Mod, "MOD_", 1), (vc.Clip, "CLIP_", 0),
             (vc.OrbitStyle, "ORBIT_", 0), (vc.ResizePolicy, "RESIZE_", 0)]
    for enum, prefix, first in cases:
        members = list(enum)
        assert members, enum
        for member in members:
            old = getattr(vc, prefix + member.name)
            assert old is member and isinstance(old, int)
            assert getattr(vc._camera, prefix + member.name) == member
    assert repr(vc.BUTTON_LEFT) == "<Button.LEFT: 1>"
    assert vc.Mod.SHIFT | vc.Mod.CTRL == 3 and isinstance(vc.Mod.SHIFT | vc.Mod.CTRL, vc.Mod)
    camera.orbit_style = vc.OrbitStyle.TURNTABLE
    assert camera.orbit_style is vc.OrbitStyle.TURNTABLE
    camera.resize_policy = 1
    assert camera.resize_policy is vc.ResizePolicy.KEEP_HEIGHT


def test_keys_are_the_library_table_and_the_stub_says_so():
    table = {name: code for name, code, *_ in vc._camera.KEYS}
    assert {f"K_{name}" for name in table} == {n for n in dir(vc) if n.startswith("K_")}
    for name, code in table.items():
        assert getattr(vc, f"K_{name}") == code and isinstance(getattr(vc, f"K_{name}"), vc.Key)
    assert sorted(m.value for m in vc.Key) == sorted(table.values())
    stub = ast.parse(STUB.read_text())
    key_class = next(n for n in stub.body if isinstance(n, ast.ClassDef) and n.name == "Key")
    declared = [n.target.id for n in key_class.body if isinstance(n, ast.AnnAssign)]
    assert declared == [m.name for m in vc.Key]


def test_gl_matrices_are_what_glUniformMatrix4fv_takes(camera):
    camera.orbit_by(30.0, -20.0)
    for gl, matrix in [(camera.view_matrix_gl(), camera.view_matrix(dtype=np.float32)),
                       (camera.projection_matrix_gl(vc.Clip.ZERO_TO_ONE),
                        camera.projection_matrix(vc.Clip.ZERO_TO_ONE, dtype=np.float32))]:
        assert gl.dtype == np.float32 and gl.shape == (16,) and gl.flags.c_contiguous
        # GL reads column after column: element 4*c + r is row r, column c.
        assert gl.tobytes() == matrix.T.tobytes()
        assert struct.unpack("16f", gl.tobytes())[12:15] == tuple(matrix[:3, 3])


def described(member):
    """A member's docstring without the signature line pybind11 puts first."""
    doc = (member.__doc__ or "").strip()
    if not isinstance(member, property) and doc.startswith(member.__name__ + "("):
        doc = doc.partition("\n")[2].strip()
    return doc


def test_every_member_has_a_docstring():
    classes = (vc.Camera, vc.CamView, vc.CamLimits)
    missing = [f"{cls.__name__}.{name}" for cls in classes for name in dir(cls)
               if not name.startswith("_") and not described(getattr(cls, name))]
    assert missing == []


def test_a_large_batch_lets_other_threads_run_and_waits_for_calls_on_the_camera(camera):
    p = points(400_000)
    expected = camera.project(p)[0]
    ticks = []
    stop = threading.Event()

    def other():
        while not stop.is_set():
            ticks.append(1)
            camera.pointer_move(1, 1)

    thread = threading.Thread(target=other)
    thread.start()
    try:
        got = [camera.project(p)[0] for _ in range(3)]
    finally:
        stop.set()
        thread.join()
    assert ticks, "the other thread never ran"
    assert all(bits(g) == bits(expected) for g in got)
