// SPDX-License-Identifier: MIT
/*
 * element_kinds.cpp: the element types the layer knows, the one table that
 * the loader (parameters) and the backend (widgets) both read.
 */
#include "registry.h"

#include <iterator>

namespace iup {
namespace {

using R = ParamRole;

// Declares what each element type accepts, and hands out the rows either as a range or one at a
// time by name. The loader checks a parameter count against the two bounds, then takes the first
// role for parameter 0 and the second for all later ones, so a button's title comes before its
// action. Names must be lower case here, because the lookup folds only the name it is given.
constexpr ElementKind kElementKinds[] = {
    {"dialog", ElementType::Dialog, 1, 1, {R::Child, R::Child}, "one child"},
    {"vbox", ElementType::Vbox, 1, kAnyNumber, {R::Child, R::Child}, "one or more children"},
    {"hbox", ElementType::Hbox, 1, kAnyNumber, {R::Child, R::Child}, "one or more children"},
    {"frame", ElementType::Frame, 1, 1, {R::Child, R::Child}, "one child"},
    {"fill", ElementType::Fill, 0, 0, {R::Child, R::Child}, "no parameters"},
    {"label", ElementType::Label, 1, 1, {R::Title, R::Title}, "a title string"},
    {"button",
     ElementType::Button,
     2,
     2,
     {R::Title, R::Action},
     "a title string and an action name"},
    {"toggle",
     ElementType::Toggle,
     1,
     2,
     {R::Title, R::Action},
     "a title string and an optional action name"},
    {"list", ElementType::List, 1, 1, {R::Action, R::Action}, "an action name"},
    {"dial",
     ElementType::Dial,
     0,
     1,
     {R::Orientation, R::Orientation},
     "an optional orientation string"},
    {"glcanvas", ElementType::GlCanvas, 1, 1, {R::Action, R::Action}, "an action name"},
    {"canvas", ElementType::Canvas, 0, 1, {R::Action, R::Action}, "an optional action name"},
};

}  // namespace

ElementKindRange elementKinds() {
    return ElementKindRange{std::begin(kElementKinds), std::end(kElementKinds)};
}

// Elements keep the returned pointer as their kind, which works because the table is constant and
// lasts as long as the program.
const ElementKind* findElementKind(const std::string& name) {
    // Folding first lets "VBox" match the "vbox" row.
    const std::string lower = lowerCase(name);
    for (const ElementKind& kind : kElementKinds) {
        if (lower == kind.name) {
            return &kind;
        }
    }
    // The loader turns null into an "unknown element type" error.
    return nullptr;
}

}  // namespace iup
