// SPDX-License-Identifier: MIT
/*
 * bindings.cpp: which input does what, and the pivot, for the Camera:
 * Binding values (CamBinding), the record's table read and set, the
 * presets, the wheel through the bindings, and the point orbits turn
 * about.
 *
 * Relies on binding.h, camera/camera.h, pybind11.
 */
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "camera/camera.h"
#include "python/binding.h"

namespace viewer_camera {

namespace {

// Builds the value without checking it: an unknown input or a speed of 0 makes a Binding all the
// same, and is refused only when setBindings hands the table to the library.
CamBinding makeBinding(int input, int code, int mods, int action, int axis, double speed) {
    // The values fill CamBinding by position, so their order must stay that of its members. Five
    // of them are ints, and two swapped by mistake would still compile.
    return CamBinding{input, code, mods, action, axis, speed};
}

// Both equality and hash are computed from this tuple, so a field left out here would let bindings
// that differ only in it compare equal. It holds the raw ints, not enum members.
py::tuple bindingFields(const CamBinding& b) {
    return py::make_tuple(b.input, b.code, b.mods, b.action, b.axis, b.speed);
}

/* A field as a member of the package's enum class `name`; a value the
 * class does not hold (a table read back with a stored stray) stays an int. */
py::object asMember(const char* name, int value) {
    // Any Python error raised by the lookup ends in the plain int, so reading a property or
    // printing a Binding does not fail over a stray value.
    try {
        return enumMember(name, value);
    } catch (const py::error_already_set&) {
        return py::int_(value);
    }
}

// Names and values pair up by position and must stay in step. The names are also the constructor's
// keywords, which lets the text be read back as a call; code is printed as a plain int.
std::string bindingRepr(const CamBinding& b) {
    const char* names[] = {"input", "code", "mods", "action", "axis", "speed"};
    return valueRepr(
        "Binding", names,
        py::make_tuple(asMember("Input", b.input), b.code, asMember("Mod", b.mods),
                       asMember("Action", b.action), asMember("Axis", b.axis), b.speed));
}

// Hands out a snapshot as a tuple: it cannot be edited in place, so changing one binding means
// assigning a whole new sequence, which goes through setBindings.
py::tuple bindings(const Camera& self) {
    CamBinding table[CAM_BINDINGS_CAPACITY];
    const int count = camGetBindings(self.live(), table, CAM_BINDINGS_CAPACITY);
    py::list out;
    // The second bound keeps the reads inside table whatever count says; a count of 0 gives an
    // empty tuple.
    for (int i = 0; i < count && i < CAM_BINDINGS_CAPACITY; ++i) {
        // Appending casts an lvalue, which pybind11 copies, so the Python objects outlive the
        // local array.
        out.append(table[i]);
    }
    return py::tuple(out);
}

void setBindings(const Camera& self, const std::vector<CamBinding>& table) {
    // Checked before the size is narrowed to int below. With a capacity of 32, a sequence of 33
    // raises here and the record's table is not touched.
    if (table.size() > CAM_BINDINGS_CAPACITY) {
        throw py::value_error("bindings holds at most " + std::to_string(CAM_BINDINGS_CAPACITY) +
                              " bindings, not " + std::to_string(table.size()));
    }
    // The temporary from live() lasts to the end of the full expression, so its LibraryCall covers
    // the whole library call.
    require(camSetBindings(self.live(), table.data(), static_cast<int>(table.size())), "bindings",
            "a binding with an unknown input, action or axis, a code its input does not "
            "take, mods on a finger, a classic drag on anything but a button or one finger, "
            "or a speed that is 0 or not finite");
}

py::object pivot(const Camera& self) {
    double point[3];
    // point is uninitialised until the library fills it, so it is read only after a nonzero
    // result.
    if (!camGetPivot(self.live(), point)) {
        return py::none();
    }
    return vector3(point);
}

void setPivot(const Camera& self, const py::object& point) {
    // None has to be handled first, since vector3From raises ValueError for anything but three
    // numbers.
    if (point.is_none()) {
        camClearPivot(self.live());
        return;
    }
    // Converted before live() is called, so Python code run by the conversion does not run under
    // the library lock.
    const std::array<double, 3> p = vector3From(point, "pivot");
    require(camSetPivot(self.live(), p.data()), "pivot", "a point that is not finite");
}

}  // namespace

void bindBindings(py::module_& m, py::class_<Camera>& cls) {
    py::class_<CamBinding> binding(
        m, "Binding",
        "One binding as an immutable value: an input (Input) with its code "
        "(a Button for BUTTON, a Key without modifiers for KEY, 0 for the "
        "wheel and fingers) and the Mod bits held exactly, to an action "
        "(Action) with an axis (Axis: the direction a notch or key moves "
        "an ORBIT or PAN) and a speed multiplying its amount (negative: "
        "the other way). Camera.bindings refuses a binding the library "
        "does not take.");
    // Fields are exposed read-only because the hash depends on them: a Binding changed while it is
    // a dict key could no longer be found. The axis default is cast to int, the type makeBinding
    // takes, as pybind11 converts defaults to Python objects at registration.
    binding
        .def(py::init(&makeBinding), py::arg("input"), py::arg("code"), py::arg("mods"),
             py::arg("action"), py::arg("axis") = static_cast<int>(CAM_AXIS_VERTICAL),
             py::arg("speed") = 1.0)
        .def_property_readonly(
            "input", [](const CamBinding& b) { return asMember("Input", b.input); },
            "The Input: BUTTON, WHEEL, ONE_FINGER, TWO_FINGERS or KEY.")
        .def_readonly("code", &CamBinding::code,
                      "The button or key code; 0 for the wheel and fingers.")
        .def_property_readonly(
            "mods", [](const CamBinding& b) { return asMember("Mod", b.mods); },
            "The Mod bits held, exactly.")
        .def_property_readonly(
            "action", [](const CamBinding& b) { return asMember("Action", b.action); },
            "The Action the input does.")
        .def_property_readonly(
            "axis", [](const CamBinding& b) { return asMember("Axis", b.axis); },
            "The Axis of an ORBIT or PAN on the wheel or a key; ignored otherwise.")
        .def_readonly("speed", &CamBinding::speed,
                      "The factor of the action's amount; negative turns it the other way.")
        .def("__repr__", &bindingRepr);
    bindValueEquality(binding, &bindingFields);

    cls.def_property("bindings", &bindings, &setBindings,
                     "The record's table of Binding values, first match first; set a "
                     "sequence of at most 32 (an empty one binds nothing; unbound keys "
                     "still act). Setting moves nothing and ends no drag; ValueError for a "
                     "table the library refuses.")
        .def(
            "use_bindings",
            [](const Camera& self, int preset) {
                require(camUseBindings(self.live(), preset), "use_bindings",
                        "a preset that is not a Preset");
            },
            py::arg("preset"),
            "Puts a Preset's table in place: CLASSIC (the default), ORBIT (three.js "
            "OrbitControls), BLENDER, MAYA, CAD or VTK.")
        .def(
            "wheel",
            [](const Camera& self, double x, double y, double notches, int mods) {
                require(camWheel(self.live(), x, y, notches, mods), "wheel",
                        "a position or amount that is not finite");
            },
            py::arg("x"), py::arg("y"), py::arg("notches"), py::arg("mods") = 0,
            "The wheel through the bindings: `notches` turned at canvas position (x, y) in "
            "pixels (fractional, y down), positive away from the user, fractions for smooth "
            "wheels and touchpads, with Mod bits. Under the classic preset the fractions "
            "add up and each whole notch is zoom_at at that pixel.")
        .def_property("pivot", &pivot, &setPivot,
                      "The point orbits turn about, a (3,) float64 array in world units, or "
                      "None (orbits turn about the center). Set three numbers, or None to "
                      "clear it; reset, reset_from, fit, restore and setting the view clear "
                      "it too.")
        .def(
            "set_pivot_at",
            [](const Camera& self, double x, double y, double depth) {
                // The range excludes 1, so a pixel where the depth buffer still holds a clear
                // value of 1 raises ValueError. With reversed Z, a stored 0.25 is passed as 0.75.
                require(camSetPivotAt(self.live(), x, y, depth), "set_pivot_at",
                        "a value not finite, a depth outside [0, 1) or a camera without "
                        "a view");
            },
            py::arg("x"), py::arg("y"), py::arg("depth"),
            "Sets the pivot at the point seen at canvas position (x, y) in pixels at the "
            "depth a depth buffer holds there (0 near, 1 far, as project() gives it; under "
            "a reversed-Z projection pass 1 - depth).");
}

}  // namespace viewer_camera
