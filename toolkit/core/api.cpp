// SPDX-License-Identifier: MIT
/*
 * api.cpp: the public functions of iup.h, all but IupOpen (the native
 * backend defines it and installs itself).
 *
 * Each function checks its handle, does the element and table work here and
 * forwards whatever needs a display to the backend in use. A null handle or
 * name makes a function do nothing and return null or 0.
 */
#include "registry.h"

namespace {

void storeAttribute(Ihandle* element, const char* name, const char* value) {
    if (!element || !name) {
        return;
    }
    const std::string key = iup::upperCase(name);
    if (value) {
        element->attributes[key] = value;
    } else {
        element->attributes.erase(key);
    }
    if (element->native) {
        iup::backend().attributeChanged(element, key);
    }
}

}  // namespace

/* Elements go first, each unmapped while the backend can still release its
 * native data; then the backend closes and the null backend takes over.
 * Handlers are forgotten too: after IupClose the toolkit starts afresh. */
void IupClose(void) {
    iup::destroyAllElements();
    iup::clearHandlers();
    iup::backend().close();
    iup::installBackend(nullptr);
}

/* Nothing to register: the dial and the canvases are in the kinds table
 * (element_kinds.cpp) whether or not these are called. */
int IupControlsOpen(void) {
    return IUP_NOERROR;
}

void IupGLCanvasOpen(void) {}

Ihandle* IupGetHandle(const char* name) {
    return name ? iup::lookupName(name) : nullptr;
}

Icallback iup::setHandler(const char* name, Icallback func, HandlerKind kind) {
    return name ? registerHandler(name, func, kind) : nullptr;
}

namespace {

/* Stores a typed handler as the generic type, with its kind beside it. */
template <typename Fn>
Icallback setTyped(const char* name, Fn func) {
    return iup::setHandler(name, reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(func)),
                           iup::HandlerKindOf<Fn>::value);
}

}  // namespace

Icallback IupSetFunction(const char* name, Icallback func) {
    return iup::setHandler(name, func, iup::HandlerKind::Generic);
}

Icallback IupSetFunction(const char* name, decltype(nullptr)) {
    return iup::setHandler(name, nullptr, iup::HandlerKind::Generic);
}

#define IUP_SET_TYPED(type)                                 \
    Icallback IupSetFunction(const char* name, type func) { \
        return setTyped(name, func);                        \
    }
IUP_HANDLER_TYPES(IUP_SET_TYPED)
#undef IUP_SET_TYPED

Icallback IupGetFunction(const char* name) {
    return name ? iup::lookupHandler(name) : nullptr;
}

int IupShow(Ihandle* dialog) {
    return dialog ? iup::backend().show(dialog) : IUP_NOERROR;
}

int IupHide(Ihandle* dialog) {
    return dialog ? iup::backend().hide(dialog) : IUP_NOERROR;
}

int IupMainLoop(void) {
    return iup::backend().mainLoop();
}

void IupFlush(void) {
    iup::backend().flush();
}

int IupAlarm(const char* title, const char* message, const char* b1, const char* b2,
             const char* b3) {
    return iup::backend().alarm(title, message, b1, b2, b3);
}

Ihandle* IupGetFocus(void) {
    return iup::backend().focus();
}

/* A null value removes the attribute. */
void IupSetAttribute(Ihandle* element, const char* name, const char* value) {
    storeAttribute(element, name, value);
}

void IupStoreAttribute(Ihandle* element, const char* name, const char* value) {
    storeAttribute(element, name, value);
}

char* IupGetAttribute(Ihandle* element, const char* name) {
    if (!element || !name) {
        return nullptr;
    }
    auto found = element->attributes.find(iup::upperCase(name));
    return found == element->attributes.end() ? nullptr : &found->second[0];
}

void IupDestroy(Ihandle* element) {
    iup::destroyElement(element);
}

char* IupGetClassName(Ihandle* element) {
    return element ? element->type.data() : nullptr;
}

Ihandle* IupGetParent(Ihandle* element) {
    return element ? element->parent : nullptr;
}

void IupGLMakeCurrent(Ihandle* canvas) {
    if (canvas) {
        iup::backend().glMakeCurrent(canvas);
    }
}

void IupGLSwapBuffers(Ihandle* canvas) {
    if (canvas) {
        iup::backend().glSwapBuffers(canvas);
    }
}
