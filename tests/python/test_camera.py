# SPDX-License-Identifier: MIT
"""The module against a real record: every method, the matrices beside the
C library's, refusals, views as text and the life of a Camera."""

import ctypes
import gc
import math
import pickle
import struct

import numpy as np
import pytest
import viewer_camera as vc
from conftest import frame


def view_bits(view):
    """The view's fields as bytes: equal only when equal bit for bit."""
    numbers = [*view.eye, *view.center, *view.up, view.win_left, view.win_right,
               view.win_bottom, view.win_top, view.z_near, view.z_far]
    return struct.pack("15d", *numbers) + view.projection.encode()


def all_finite(cam):
    v = cam.view
    return all(math.isfinite(x) for x in [*v.eye, *v.center, *v.up, *cam.frustum])


def drag(cam):
    cam.mouse_button("1", True, 300, 200)
    cam.mouse_motion(340, 230)
    cam.mouse_button("1", False, 340, 230)


def pointer_drag(cam):
    cam.pointer_down(vc.BUTTON_LEFT, 300, 200, mods=vc.MOD_CTRL)
    cam.pointer_move(320, 260)
    cam.pointer_up(vc.BUTTON_LEFT, 320, 260)


def restore_saved(cam):
    cam.save()
    cam.zoom_in()
    cam.restore()


def pinch(cam):
    cam.touch_down(0, 200.0, 200.0)
    cam.touch_down(1, 300.0, 200.0)
    cam.touch_move(1, 400.0, 220.0)
    cam.touch_up(1, 400.0, 220.0)
    cam.touch_up(0, 200.0, 200.0)


def coast(cam):
    """A drag released while moving coasts on under update() and stops."""
    cam.damping = 0.1
    assert cam.damping == 0.1
    cam.pointer_down(vc.BUTTON_LEFT, 300, 200)
    cam.update(1 / 60)
    cam.pointer_move(330, 200)
    cam.update(1 / 60)
    cam.pointer_up(vc.BUTTON_LEFT, 330, 200)
    released = cam.view
    assert all(cam.update(1 / 60) for _ in range(3)) and cam.view != released
    assert not all(cam.update(1 / 60) for _ in range(3600)), "still moving after a minute"


# Each method once: the call, and whether it moves the view of a freshly
# framed camera.
CALLS = [
    ("reset", lambda c: c.reset(), False),
    ("fit after a zoom", lambda c: (c.zoom_in(), c.fit()), False),
    ("zoom_in", lambda c: c.zoom_in(), True),
    ("zoom_out", lambda c: c.zoom_out(), True),
    ("zoom_step", lambda c: c.zoom_step(zoom_in=False), True),
    ("zoom_at", lambda c: c.zoom_at(10, 20, zoom_in=True), True),
    ("mouse drag", drag, True),
    ("pointer drag", pointer_drag, True),
    ("increment", lambda c: c.increment("y", sign="-"), True),
    ("key", lambda c: c.key(vc.K_LEFT), True),
    ("save and restore", restore_saved, False),
    ("set_viewport", lambda c: c.set_viewport(200, 400), True),
    ("view", lambda c: setattr(c, "view", c.view), False),
    ("orbit_by", lambda c: c.orbit_by(azimuth=10.0, elevation=-5.0), True),
    ("pan_by", lambda c: c.pan_by(12.0, -3.5), True),
    ("dolly_by", lambda c: c.dolly_by(0.5), True),
    ("dolly_at", lambda c: c.dolly_at(30.5, 40.0, factor=2.0), True),
    ("twist_by", lambda c: c.twist_by(15.0), True),
    ("field_of_view", lambda c: setattr(c, "field_of_view", 20.0), True),
    ("set_clip_range", lambda c: c.set_clip_range(0.5, 50.0), True),
    ("fit_clip_range", lambda c: (c.set_clip_range(0.5, 50.0), c.fit_clip_range()), True),
    ("switch_projection", lambda c: c.switch_projection("o"), True),
    ("reset_from", lambda c: c.reset_from([1.0, 0.0, 0.0], up=[0.0, 0.0, 1.0]), True),
    ("pinch", pinch, True),
    ("coast", coast, True),
]


@pytest.mark.parametrize("name,call,moves", CALLS, ids=[c[0] for c in CALLS])
def test_each_method_acts_on_the_record(camera, name, call, moves):
    before = camera.view
    call(camera)
    assert all_finite(camera)
    assert (camera.view != before) == moves


def test_modes_box_and_readings(camera):
    for name, values in (("projection", "op"), ("model", "wos"), ("control", "tr")):
        for value in values:
            setattr(camera, name, value)
            assert getattr(camera, name) == value
    camera.box = (0, 1, 0, 1, 0, 4)
    assert camera.box == (0, 1, 0, 1, 0, 4)
    eye, center, up = camera.look_at
    view = camera.view
    assert np.array_equal(eye, view.eye) and np.array_equal(center, view.center)
    assert np.array_equal(up, view.up)
    assert camera.frustum == (view.win_left, view.win_right, view.win_bottom, view.win_top,
                              view.z_near, view.z_far)
    origin, direction = camera.ray(320, 240)
    assert origin.shape == direction.shape == (3,)
    assert math.isclose(np.linalg.norm(direction), 1.0)
    pixel, inside = camera.project(center)
    assert inside and pixel.shape == (3,)
    assert pixel[:2] == pytest.approx([320.0, 240.0])



def test_control_settings_read_back(camera):
    settings = [
        ("orbit_style", vc.ORBIT_TURNTABLE),
        ("resize_policy", vc.RESIZE_KEEP_HEIGHT),
        ("limits", vc.CamLimits(min_distance=1.0, max_distance=9.0, max_elevation=80.0)),
    ]
    for name, value in settings:
        setattr(camera, name, value)
        assert getattr(camera, name) == value
    camera.world_up = (0, 0, 2)
    assert camera.world_up.tolist() == [0.0, 0.0, 1.0]
    assert vc.Camera().limits == vc.CamLimits()
    assert repr(camera.limits).startswith("CamLimits(min_distance=1.0, max_distance=9.0")
    assert camera.field_of_view == pytest.approx(
        2 * math.degrees(math.atan(camera.view.win_top / camera.view.z_near)))


def test_matrices_transform_column_vectors(camera):
    """Row-major: the view matrix takes the eye to the origin, the center onto
    the -z axis, and the projection puts the center mid-screen."""
    eye, center, _ = camera.look_at
    view = camera.view_matrix()
    assert view.dtype == np.float64 and view.shape == (4, 4) and view.flags.c_contiguous
    assert view @ np.append(eye, 1.0) == pytest.approx([0, 0, 0, 1], abs=1e-12)
    at = view @ np.append(center, 1.0)
    assert at[:2] == pytest.approx([0, 0], abs=1e-12) and at[2] < 0
    clip = camera.projection_matrix(clip=vc.CLIP_ZERO_TO_ONE) @ at
    assert clip[:2] / clip[3] == pytest.approx([0, 0], abs=1e-12)
    assert camera.view_matrix(dtype=np.float32).dtype == np.float32
    with pytest.raises(ValueError, match="float64 or float32"):
        camera.view_matrix(dtype=np.int32)


def c_matrix(function, ctype, *args):
    out = (ctype * 16)()
    result = function(*args, out)
    return result, np.frombuffer(out, dtype=np.dtype(ctype)).reshape(4, 4).T


@pytest.mark.parametrize("projection", ["p", "o"])
def test_matrices_rays_and_points_equal_the_c_library_bit_for_bit(camera, ccamera, projection):
    for cam in (camera, ccamera):
        if cam is camera:
            camera.projection = projection
            drag(camera)
            camera.zoom_at(100, 50)
            camera.key(vc.K_sUP)
        else:
            ccamera.camSetProjection(ord(projection))
            ccamera.camMouseButton(ord("1"), 1, 300, 200, b"")
            ccamera.camMouseMotion(340, 230, b"")
            ccamera.camMouseButton(ord("1"), 0, 340, 230, b"")
            ccamera.camZoomAt(100, 50, 1)
            ccamera.camKey(vc.K_sUP)
    for dtype, ctype in ((np.float64, ctypes.c_double), (np.float32, ctypes.c_float)):
        get_view = ccamera.camGetViewMatrix if ctype is ctypes.c_double else ccamera.camGetViewMatrixf
        _, expected = c_matrix(get_view, ctype)
        assert camera.view_matrix(dtype=dtype).tobytes() == expected.tobytes(order="C")
        get_projection = (ccamera.camGetProjectionMatrix if ctype is ctypes.c_double
                          else ccamera.camGetProjectionMatrixf)
        for clip in (vc.CLIP_MINUS_ONE_TO_ONE, vc.CLIP_ZERO_TO_ONE, vc.CLIP_REVERSED_Z,
                     vc.CLIP_REVERSED_Z_INFINITE):
            accepted, expected = c_matrix(get_projection, ctype, clip)
            if accepted:
                got = camera.projection_matrix(clip=clip, dtype=dtype)
                assert got.tobytes() == expected.tobytes(order="C")
            else:
                with pytest.raises(ValueError):
                    camera.projection_matrix(clip=clip, dtype=dtype)
    origin, direction = (ctypes.c_double * 3)(), (ctypes.c_double * 3)()
    ccamera.camGetRay(17, 401, origin, direction)
    got_origin, got_direction = camera.ray(17, 401)
    assert got_origin.tobytes() == bytes(origin)
    assert got_direction.tobytes() == bytes(direction)
    point = (ctypes.c_double * 3)(0.3, -2.0, 7.0)
    pixel = [ctypes.c_double() for _ in range(3)]
    inside = ccamera.camProject(point, *(ctypes.byref(p) for p in pixel))
    got_pixel, got_inside = camera.project([0.3, -2.0, 7.0])
    assert got_pixel.tobytes() == struct.pack("3d", *(p.value for p in pixel))
    assert got_inside == bool(inside)


def good_view(**changes):
    fields = dict(eye=(0.0, 0.0, 5.0), center=(0.0, 0.0, 0.0), up=(0.0, 1.0, 0.0),
                  win_left=-1.0, win_right=1.0, win_bottom=-1.0, win_top=1.0, z_near=1.0,
                  z_far=10.0, projection="p")
    fields.update(changes)
    return vc.CamView(**fields)


NAN, INF = float("nan"), float("inf")

# Each refused input: the call, and what the message names.
REFUSALS = [
    ("view with NaN eye", lambda c: setattr(c, "view", good_view(eye=(NAN, 0, 5))), "view"),
    ("view with near 0", lambda c: setattr(c, "view", good_view(z_near=0.0)), "view"),
    ("view with near beyond far", lambda c: setattr(c, "view", good_view(z_near=20.0)), "view"),
    ("view with eye on center", lambda c: setattr(c, "view", good_view(eye=(0, 0, 0))), "view"),
    ("view with up along sight", lambda c: setattr(c, "view", good_view(up=(0, 0, 1))), "view"),
    ("view with flat window", lambda c: setattr(c, "view", good_view(win_right=-1.0)), "view"),
    ("view projected 'x'", lambda c: setattr(c, "view", good_view(projection="x")), "view"),
    ("box with infinite bound", lambda c: c.set_box(0, INF, 0, 1, 0, 1), "set_box"),
    ("box property with NaN", lambda c: setattr(c, "box", (0, 1, NAN, 1, 0, 1)), "set_box"),
    ("unknown clip convention", lambda c: c.projection_matrix(clip=7), "projection_matrix"),
    ("mode of two characters", lambda c: setattr(c, "model", "ws"), "model"),
    ("empty key", lambda c: c.mouse_button("", True, 1, 1), "button"),
    ("reset of a box inverted on every axis", lambda c: (c.set_box(1, 0, 1, 0, 1, 0), c.reset()),
     "reset"),
    ("orbit by NaN", lambda c: c.orbit_by(NAN, 0.0), "orbit_by"),
    ("pan by infinity", lambda c: c.pan_by(INF, 0.0), "pan_by"),
    ("dolly by zero", lambda c: c.dolly_by(0.0), "dolly_by"),
    ("dolly at by a negative factor", lambda c: c.dolly_at(5, 5, -2.0), "dolly_at"),
    ("twist by NaN", lambda c: c.twist_by(NAN), "twist_by"),
    ("unknown orbit style", lambda c: setattr(c, "orbit_style", 7), "orbit_style"),
    ("zero world up", lambda c: setattr(c, "world_up", (0, 0, 0)), "world_up"),
    ("limits minimum above maximum", lambda c: setattr(
        c, "limits", vc.CamLimits(min_distance=5.0, max_distance=1.0)), "limits"),
    ("elevation limit beyond 90", lambda c: setattr(
        c, "limits", vc.CamLimits(max_elevation=91.0)), "limits"),
    ("field of view NaN", lambda c: setattr(c, "field_of_view", NAN), "field_of_view"),
    ("clip range near beyond far", lambda c: c.set_clip_range(5.0, 1.0), "set_clip_range"),
    ("switch to projection 'x'", lambda c: c.switch_projection("x"), "switch_projection"),
    ("reset from parallel vectors", lambda c: c.reset_from((0, 1, 0), (0, 2, 0)), "reset_from"),
    ("unknown resize policy", lambda c: setattr(c, "resize_policy", 4), "resize_policy"),
    ("negative damping", lambda c: setattr(c, "damping", -1.0), "damping"),
    ("touch at NaN", lambda c: c.touch_down(0, NAN, 1.0), "touch_down"),
    ("touch moved to infinity", lambda c: c.touch_move(0, 1.0, INF), "touch_move"),
    ("touch lifted at NaN", lambda c: c.touch_up(0, 1.0, NAN), "touch_up"),
]


@pytest.mark.parametrize("name,call,what", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_raise_value_error_and_change_nothing(camera, name, call, what):
    camera.set_box(1, 0, 1, 0, 1, 0)

    def state():
        return (view_bits(camera.view), camera.model, camera.orbit_style, camera.limits,
                camera.world_up.tobytes(), camera.resize_policy)

    before = state()
    with pytest.raises(ValueError, match=what):
        call(camera)
    assert state() == before
    assert camera.box == (1, 0, 1, 0, 1, 0)


VIEW_REFUSALS = [
    ("to_text of a view near 0", lambda: good_view(z_near=0.0).to_text(), "to_text"),
    ("from_text of garbage", lambda: vc.CamView.from_text("camview2 p 1 2 3"), "from_text"),
    ("from_text with an embedded NUL", lambda: vc.CamView.from_text(
        good_view().to_text() + "\0 junk"), "from_text"),
    ("interpolation beyond 1", lambda: vc.interpolate_view(good_view(), good_view(), 1.5),
     "interpolate_view"),
    ("interpolation of a refused view", lambda: vc.interpolate_view(
        good_view(z_far=0.5), good_view(), 0.5), "interpolate_view"),
]


@pytest.mark.parametrize("name,call,what", VIEW_REFUSALS, ids=[r[0] for r in VIEW_REFUSALS])
def test_view_refusals_raise_value_error(name, call, what):
    with pytest.raises(ValueError, match=what):
        call()


@pytest.mark.parametrize("view", [
    good_view(eye=(1 / 3, -2 / 7, 5e-300), center=(0.1, 0.2, -1e-310), up=(0.0, -1.0, 1e-17)),
    good_view(eye=(1e50, 0, 1e50), center=(-1e50, 3.0, 0.0), win_left=-1e-3,
              win_right=math.pi, z_near=1e-5, z_far=1e10, projection="o"),
    good_view(win_left=-0.0, win_right=5e-324 * 2**60, z_near=math.nextafter(1.0, 2.0),
              z_far=math.nextafter(1.0, 2.0) * 3),
], ids=["thirds and subnormals", "huge and orthographic", "smallest steps"])
def test_views_survive_text_and_pickle_bit_for_bit(view):
    text = view.to_text()
    assert view_bits(vc.CamView.from_text(text)) == view_bits(view)
    assert view_bits(pickle.loads(pickle.dumps(view))) == view_bits(view)


def test_a_view_text_refuses_still_pickles():
    fresh = vc.Camera().view
    with pytest.raises(ValueError, match="to_text"):
        fresh.to_text()
    assert view_bits(pickle.loads(pickle.dumps(fresh))) == view_bits(fresh)


def test_views_are_immutable_values(camera):
    view = camera.view
    assert eval(repr(view), {"CamView": vc.CamView}) == view
    assert view == vc.CamView.from_text(view.to_text()) and hash(view) == hash(camera.view)
    assert view != good_view() and view != "a view"
    with pytest.raises(AttributeError):
        view.z_near = 2.0
    with pytest.raises(ValueError):
        view.eye[0] = 1.0
    halfway = vc.interpolate_view(view, good_view(), 0.5)
    assert vc.interpolate_view(view, good_view(), 0.0) == view
    # A view of another shape is widened to the canvas; one read from the
    # canvas comes back exactly.
    camera.view = halfway
    taken = camera.view
    assert tuple(taken.eye) == tuple(halfway.eye) and taken.z_near == halfway.z_near
    size = (taken.win_right - taken.win_left, taken.win_top - taken.win_bottom)
    given = (halfway.win_right - halfway.win_left, halfway.win_top - halfway.win_bottom)
    assert size != given and size[0] >= given[0] and size[1] >= given[1]
    camera.view = taken
    assert camera.view == taken


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4096


class MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks",
        "fordblks", "keepcost")]


def heap_in_use():
    mallinfo2 = ctypes.CDLL(None).mallinfo2
    mallinfo2.restype = MallInfo2
    return mallinfo2().uordblks


def test_collected_cameras_leave_no_record_and_no_memory_behind():
    """10^5 cameras, in rounds of 4000 alive at once: a new Camera often takes
    the address of one just collected, and a record left behind for an
    address is replaced when that address makes a record again, so only
    cameras alive side by side would show the records they leave. Half of
    each round is closed, half collected. A record is hundreds of bytes of
    heap: 4000 left behind show as megabytes. Resident memory is compared
    after a first round, once Python holds the memory its objects need."""
    def churn(rounds):
        for _ in range(rounds):
            cameras = [frame(vc.Camera()) for _ in range(4000)]
            for cam in cameras[::2]:
                cam.close()
            del cameras
        gc.collect()

    heap = heap_in_use()
    churn(1)
    resident = resident_bytes()
    churn(24)
    assert heap_in_use() - heap < 1 << 20
    assert resident_bytes() - resident < 2 << 20


CLOSED_CALLS = [
    lambda c: c.reset(), lambda c: c.view, lambda c: c.view_matrix(), lambda c: c.box,
    lambda c: c.projection_matrix(), lambda c: c.ray(0, 0), lambda c: c.project((0, 0, 0)),
    lambda c: c.pointer_move(1, 1), lambda c: c.mouse_motion(1, 1), lambda c: c.key(vc.K_D),
    lambda c: setattr(c, "projection", "o"), lambda c: c.set_box(0, 1, 0, 1, 0, 1),
    lambda c: c.__enter__(),
]


def test_methods_after_close_raise():
    with vc.Camera() as cam:
        assert not cam.closed
    assert cam.closed
    cam.close()
    for call in CLOSED_CALLS:
        with pytest.raises(ValueError, match="closed Camera"):
            call(cam)
