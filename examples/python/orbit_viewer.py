#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A lit model in a pyglet window, moved by the camera library.

    orbit_viewer.py [model.obj]

Left drag orbits, middle or Shift+left drag pans, the wheel zooms about the
point under the pointer; a drag let go while moving coasts to rest
(inertia). The model is a Wavefront OBJ file, by default one of Debian's
assimp test models.
"""

import sys

import numpy as np
import pyglet
import viewer_camera as vc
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
        self.camera = vc.Camera()
        low, high = vertices.min(axis=0), vertices.max(axis=0)
        self.camera.set_box(low[0], high[0], low[1], high[1], low[2], high[2])
        self.camera.set_viewport(width, height)
        self.camera.reset()
        self.camera.damping = HALF_LIFE
        self.dragging = None
        pyglet.clock.schedule_interval(self.tick, 1 / 60)

    def pixel(self, x, y):
        """pyglet's y runs up from the bottom; the camera's down from the top."""
        return x, self.height - 1 - y

    def tick(self, dt):
        self.camera.update(dt)

    def on_resize(self, width, height):
        self.camera.set_viewport(width, height)
        return pyglet.event.EVENT_HANDLED

    def on_mouse_press(self, x, y, button, modifiers):
        pan = button == pyglet.window.mouse.MIDDLE or modifiers & pyglet.window.key.MOD_SHIFT
        if button in (pyglet.window.mouse.LEFT, pyglet.window.mouse.MIDDLE):
            self.dragging = vc.MOD_SHIFT if pan else 0
            self.camera.pointer_down(vc.BUTTON_LEFT, *self.pixel(x, y), mods=self.dragging)

    def on_mouse_drag(self, x, y, dx, dy, buttons, modifiers):
        if self.dragging is not None:
            self.camera.pointer_move(*self.pixel(x, y))

    def on_mouse_release(self, x, y, button, modifiers):
        if self.dragging is not None:
            self.camera.pointer_up(vc.BUTTON_LEFT, *self.pixel(x, y), mods=self.dragging)
            self.dragging = None

    def on_mouse_scroll(self, x, y, scroll_x, scroll_y):
        if scroll_y:
            self.camera.zoom_at(*self.pixel(x, y), zoom_in=scroll_y > 0)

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
        pyglet.clock.unschedule(self.tick)
        self.mesh.delete()
        self.camera.close()
        super().close()


def main(argv):
    OrbitViewer(argv[1] if len(argv) > 1 else DEFAULT_MODEL)
    pyglet.app.run()


if __name__ == "__main__":
    main(sys.argv)
