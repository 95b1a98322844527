// SPDX-License-Identifier: MIT
/*
 * events.cpp: what the Camera is doing and the listener that hears what
 * each call did, for programs that draw on demand.
 *
 * Relies on binding.h, camera/camera.h, pybind11. The library calls the
 * listener synchronously at the end of a call on the canvas, from inside
 * the binding's own call, so the GIL is held (taken again if a batch let
 * it go). An exception the Python listener raises cannot cross the C
 * library: it is reported as unraisable (sys.unraisablehook), as Python
 * reports errors in its own callbacks, and the call that emitted it goes
 * on.
 */
#include "camera/camera.h"
#include "python/binding.h"

namespace viewer_camera {

namespace {

void hear(void*, int event, void* user) {
    py::gil_scoped_acquire gil;
    Camera* camera = static_cast<Camera*>(user);
    try {
        camera->listener()(py::cast(camera, py::return_value_policy::reference),
                           enumMember("Event", event));
    } catch (py::error_already_set& error) {
        error.discard_as_unraisable("viewer_camera listener");
    }
}

}  // namespace

void Camera::setListener(const py::object& listener) {
    if (!listener.is_none() && !PyCallable_Check(listener.ptr())) {
        throw py::type_error("listener must be callable or None");
    }
    camSetListener(live(), listener.is_none() ? nullptr : &hear, this);
    listener_ = listener;
}

void bindEvents(py::class_<Camera>& cls) {
    cls.def_property_readonly(
           "motion",
           [](const Camera& self) { return enumMember("Motion", camGetMotion(self.live())); },
           "What the camera is doing: Motion.DRAGGING from a press that chose a drag (or a "
           "touch) to its release, Motion.COASTING while damping carries a motion on (update() "
           "has motion to go), Motion.IDLE otherwise.")
        .def_property("listener", &Camera::listener, &Camera::setListener,
                      "A callable listener(camera, event) or None. After each call on this "
                      "camera it hears, in order, Event.CHANGE once if the view changed, "
                      "Event.END if a drag or gesture ended, Event.REST if a coast stopped, "
                      "Event.START if a drag or gesture began; a refused call emits nothing. "
                      "It may read and move the camera (its own commands emit no events) but "
                      "not close it; what it raises is reported by sys.unraisablehook. The "
                      "camera holds it until it is set to None or the camera is closed.");
}

}  // namespace viewer_camera
