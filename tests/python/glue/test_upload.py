# SPDX-License-Identifier: MIT
"""The _gl matrices uploaded as docs/python.md shows, with moderngl's write
and with PyOpenGL's glUniformMatrix4fv(..., GL_FALSE, ...), on an OpenGL
context of the virtual X server: a point drawn through them lands on the
pixel project() names. A transposed upload would put it elsewhere."""

import numpy as np
import pytest

moderngl = pytest.importorskip("moderngl", reason="needs moderngl (Debian python3-moderngl)")

import viewer_camera as vc  # noqa: E402

SIZE = (64, 48)
VERTEX = """
#version 330
uniform mat4 view;
uniform mat4 projection;
in vec3 position;
void main() { gl_Position = projection * view * vec4(position, 1.0); gl_PointSize = 1.0; }
"""
FRAGMENT = """
#version 330
out vec4 colour;
void main() { colour = vec4(1.0); }
"""
POINT = (0.8, 1.9, 0.3)


def upload_moderngl(program, cam):
    program["view"].write(cam.view_matrix_gl())
    program["projection"].write(cam.projection_matrix_gl())


def upload_pyopengl(program, cam):
    gl = pytest.importorskip("OpenGL.GL", reason="needs PyOpenGL (Debian python3-opengl)")
    gl.glUseProgram(program.glo)
    for name, matrix in (("view", cam.view_matrix_gl()),
                         ("projection", cam.projection_matrix_gl(vc.Clip.MINUS_ONE_TO_ONE))):
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program.glo, name), 1, gl.GL_FALSE,
                              matrix)


@pytest.mark.parametrize("upload", [upload_moderngl, upload_pyopengl], ids=["moderngl", "PyOpenGL"])
def test_a_point_drawn_with_the_uploaded_matrices_lands_where_project_says(upload):
    try:
        ctx = moderngl.create_standalone_context()
    except Exception as error:  # no OpenGL 3.3 here
        pytest.skip(f"no OpenGL 3.3 context: {error}")
    with vc.Camera() as cam:
        cam.set_box(-1.0, 2.0, 0.0, 3.0, -1.0, 0.5)
        cam.set_viewport(*SIZE)
        cam.reset()
        cam.orbit_by(35.0, 20.0)
        (x, y, _), inside = cam.project(POINT)
        assert inside and 0 <= x < SIZE[0] and 0 <= y < SIZE[1]

        program = ctx.program(vertex_shader=VERTEX, fragment_shader=FRAGMENT)
        upload(program, cam)
        target = ctx.simple_framebuffer(SIZE)
        target.use()
        target.clear(0.0, 0.0, 0.0, 1.0)
        points = ctx.buffer(np.array(POINT, dtype="f4").tobytes())
        ctx.vertex_array(program, [(points, "3f", "position")]).render(moderngl.POINTS)
        image = np.frombuffer(target.read(components=1), np.uint8).reshape(SIZE[1], SIZE[0])
        rows, columns = np.nonzero(image[::-1])  # rows from the top
        assert len(rows) == 1, f"{len(rows)} pixels drawn"
        assert (columns[0], rows[0]) == (int(x), int(y))
    ctx.release()
