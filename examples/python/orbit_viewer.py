#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A lit model in a pyglet window, moved by the camera library.

    orbit_viewer.py [model.obj]

Left drag orbits, Shift+left drag pans, Ctrl+left drag zooms, right drag
twists, the wheel zooms about the point under the pointer, the camera's
keys act (Shift+D resets the view); a drag let go while moving coasts to
rest (inertia). viewer_camera.pyglet maps the window's events. The model is a Wavefront OBJ file, by default one of Debian's
assimp test models.
"""

import sys

import numpy as np
import pyglet
import viewer_camera
import viewer_camera.pyglet
from pyglet import gl

DEFAULT_MODEL = "/usr/share/assimp/models/OBJ/WusonOBJ.obj"
HALF_LIFE = 0.12  # seconds for a released drag's speed to halve


def load_obj(path):
    """Triangles of an OBJ file as flat (vertices, normals) arrays, n x 3
    each: polygons become fans, each triangle gets its face's normal."""
    positions, triangles = [], []
    with open(path, encoding="utf-8", errors="replace") as obj:
        for line in obj:
            fields = line.split()
            if fields[:1] == ["v"]:
                positions.append([float(x) for x in fields[1:4]])
            elif fields[:1] == ["f"]:
                corners = [int(f.split("/")[0]) for f in fields[1:]]
                corners = [c - 1 if c > 0 else len(positions) + c for c in corners]
                triangles += [(corners[0], b, c) for b, c in zip(corners[1:], corners[2:])]
    if not triangles:
        raise ValueError(f"{path}: no faces")
    vertices = np.asarray(positions, dtype=np.float64)[np.asarray(triangles)]
    normals = np.cross(vertices[:, 1] - vertices[:, 0], vertices[:, 2] - vertices[:, 0])
    lengths = np.linalg.norm(normals, axis=1, keepdims=True)
    normals = np.divide(normals, lengths, out=np.zeros_like(normals), where=lengths > 0)
    return vertices.reshape(-1, 3), np.repeat(normals, 3, axis=0)


def gl_matrix(m):
    """A row-major 4x4 numpy matrix as the column-major array GL loads."""
    return (gl.GLdouble * 16)(*m.T.ravel())


class OrbitViewer(pyglet.window.Window):
    def __init__(self, model_path, width=800, height=600, **kwargs):
        super().__init__(width, height, caption="orbit viewer", resizable=True, **kwargs)
        vertices, normals = load_obj(model_path)
        self.mesh = pyglet.graphics.vertex_list(
            len(vertices), ("v3f", vertices.ravel()), ("n3f", normals.ravel()))
        self.camera = viewer_camera.Camera()
        low, high = vertices.min(axis=0), vertices.max(axis=0)
        self.camera.set_box(low[0], high[0], low[1], high[1], low[2], high[2])
        self.camera.set_viewport(width, height)
        self.camera.reset()
        self.camera.damping = HALF_LIFE
        # Buttons, modifiers, the y flip, the wheel, keys, resizes and the
        # inertia's updates on pyglet's clock.
        self.controls = viewer_camera.pyglet.CameraControls(self, self.camera)

    def on_draw(self):
        gl.glViewport(0, 0, *self.get_framebuffer_size())
        gl.glClearColor(0.12, 0.13, 0.16, 1.0)
        gl.glClear(gl.GL_COLOR_BUFFER_BIT | gl.GL_DEPTH_BUFFER_BIT)
        gl.glEnable(gl.GL_DEPTH_TEST)
        gl.glMatrixMode(gl.GL_PROJECTION)
        gl.glLoadMatrixd(gl_matrix(self.camera.projection_matrix()))
        gl.glMatrixMode(gl.GL_MODELVIEW)
        gl.glLoadIdentity()
        # A light at the eye, whatever the view: set before the view matrix.
        gl.glLightfv(gl.GL_LIGHT0, gl.GL_POSITION, (gl.GLfloat * 4)(0.3, 0.5, 1.0, 0.0))
        gl.glLoadMatrixd(gl_matrix(self.camera.view_matrix()))
        gl.glEnable(gl.GL_LIGHTING)
        gl.glEnable(gl.GL_LIGHT0)
        gl.glEnable(gl.GL_NORMALIZE)
        gl.glLightModeli(gl.GL_LIGHT_MODEL_TWO_SIDE, gl.GL_TRUE)
        gl.glMaterialfv(gl.GL_FRONT_AND_BACK, gl.GL_AMBIENT_AND_DIFFUSE,
                        (gl.GLfloat * 4)(0.9, 0.62, 0.25, 1.0))
        self.mesh.draw(gl.GL_TRIANGLES)

    def close(self):
        self.controls.close()
        self.mesh.delete()
        self.camera.close()
        super().close()


def main(argv):
    OrbitViewer(argv[1] if len(argv) > 1 else DEFAULT_MODEL)
    pyglet.app.run()


if __name__ == "__main__":
    main(sys.argv)
