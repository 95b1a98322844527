// SPDX-License-Identifier: MIT
/*
 * internal.h: the inside of the toolkit layer, shared by the core and the
 * native backend. Applications never include it.
 *
 * The core (this folder) owns the element tree, the attribute store, the two
 * global name tables, the LED loader and the translation of keys and mouse
 * state into the toolkit's key codes and status strings. It knows nothing of
 * FLTK. A backend turns elements into native widgets when a dialog is first
 * shown and reports events back through the callback helpers below.
 */
#ifndef TOOLKIT_CORE_INTERNAL_H
#define TOOLKIT_CORE_INTERNAL_H

#include "../iup.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace iup {

/* The element types the layer knows and what the loader takes for each:
 * one table, read by the loader and by the backend. */
enum class ElementType {
    Dialog,
    Vbox,
    Hbox,
    Frame,
    Fill,
    Label,
    Button,
    Toggle,
    List,
    Dial,
    GlCanvas,
    Canvas
};

/* What a parameter of an element stands for. */
enum class ParamRole { Child, Title, Action, Orientation };

struct ElementKind {
    const char* name; /* the LED type, lower case */
    ElementType type;
    int minParams;
    int maxParams;      /* kAnyNumber: no upper bound */
    ParamRole roles[2]; /* the role of the first and of every later parameter */
    const char* takes;  /* the parameters in words, for load errors */
};

constexpr int kAnyNumber = -1;

/* The kind of a LED type in any case, or null for an unknown type. */
const ElementKind* findElementKind(const std::string& name);

/* Every kind of the table, for a range-for. */
struct ElementKindRange {
    const ElementKind* first;
    const ElementKind* last;
    const ElementKind* begin() const {
        return first;
    }
    const ElementKind* end() const {
        return last;
    }
};
ElementKindRange elementKinds();

}  // namespace iup

/* An element of a dialog. Created by the loader (or by tests), destroyed with
 * IupDestroy or IupClose. */
struct Ihandle {
    std::string type;                       /* LED type in lower case: "dialog", "vbox", ... */
    const iup::ElementKind* kind = nullptr; /* null for a type the layer does not know */
    std::map<std::string, std::string> attributes; /* names in upper case */
    Ihandle* parent = nullptr;
    std::vector<Ihandle*> children;
    void* native = nullptr; /* the backend's data, set when the element is mapped */
};

namespace iup {

/* What a native backend implements. The core calls it from the public
 * functions; until IupOpen installs a native backend, the null backend is in
 * place: it maps nothing, shows nothing and reports no display. */
class Backend {
public:
    virtual ~Backend() = default;
    virtual int show(Ihandle* dialog) = 0;
    virtual int hide(Ihandle* dialog) = 0;
    virtual int mainLoop() = 0;
    virtual void flush() = 0;
    virtual int alarm(const char* title, const char* message, const char* b1, const char* b2,
                      const char* b3) = 0;
    virtual Ihandle* focus() = 0;
    /* An attribute of a mapped element was set from the program. */
    virtual void attributeChanged(Ihandle* element, const std::string& name) = 0;
    /* Releases the native data of one element before the core deletes it. */
    virtual void unmap(Ihandle* element) = 0;
    virtual void glMakeCurrent(Ihandle* canvas) = 0;
    virtual void glSwapBuffers(Ihandle* canvas) = 0;
    virtual void close() = 0;
};

/* The backend in use; never null. */
Backend& backend();
/* Installs a backend (null puts the null backend back). */
void installBackend(Backend* native);
/* Notes that opening the display failed and which display was tried (as
 * DISPLAY named it; empty when it named none), so that the null backend's
 * message can say so; null forgets it. */
void noteDisplayUnavailable(const char* displayName);

/* Elements. */
Ihandle* createElement(const std::string& type);
void destroyElement(Ihandle* element); /* with its children; unlinks it from its parent */
void appendChild(Ihandle* parent, Ihandle* child);
void destroyAllElements(); /* every element created and not yet destroyed */

/* Attribute access for the backend: null when unset. */
const char* attribute(const Ihandle* element, const char* name);
/* Attribute value as "YES"/"NO" style flag. */
bool attributeIsYes(const Ihandle* element, const char* name);
/* Whether a value equals a keyword, ignoring case; false for a null value.
 * Case folding everywhere in the layer is ASCII only, whatever the C locale
 * an application has set. */
bool sameText(const char* value, const char* keyword);

/* The handler named by an attribute of the element (ACTION, K_ANY, *_CB), or
 * null when the attribute is unset or the name has no registered function.
 * It says whether a handler is bound, whatever its kind. */
Icallback handlerOf(const Ihandle* element, const char* attribute);

/* Every typed handler signature of iup.h, once: the handler kinds, their
 * names in messages and the typed IupSetFunction overloads are made from this
 * list. */
#define IUP_HANDLER_TYPES(X) \
    X(IFnff) X(IFnii) X(IFniiiis) X(IFniis) X(IFni) X(IFnd) X(IFnsii) X(IFnfiis)

/* The signature a handler was registered with, named after its typedef.
 * Generic is a registration through Icallback alone, as C makes it; such a
 * handler is trusted to fit the event it is bound to. Icallback is also the
 * signature of a button's ACTION, so a call of that kind wants Generic. */
#define IUP_KIND_ENUMERATOR(type) type,
enum class HandlerKind { Generic, IUP_HANDLER_TYPES(IUP_KIND_ENUMERATOR) Count };
#undef IUP_KIND_ENUMERATOR

/* The kind of each handler typedef; any other type does not compile. */
template <typename Fn>
struct HandlerKindOf;
template <>
struct HandlerKindOf<Icallback> {
    static constexpr HandlerKind value = HandlerKind::Generic;
};
#define IUP_KIND_OF(type)                                       \
    template <>                                                 \
    struct HandlerKindOf<type> {                                \
        static constexpr HandlerKind value = HandlerKind::type; \
    };
IUP_HANDLER_TYPES(IUP_KIND_OF)
#undef IUP_KIND_OF

/* Registers func under name with its kind; returns the function registered
 * before, or null. A null func unregisters. IupSetFunction is this. */
Icallback setHandler(const char* name, Icallback func, HandlerKind kind);

/* The handler named by an attribute of the element when it may be called as
 * `wanted`: registered with that kind or generically. A handler of another
 * kind is refused (null), and the first refusal for each handler name and
 * event writes one line on standard error. */
Icallback handlerFor(const Ihandle* element, const char* attribute, HandlerKind wanted);

/* Calls the handler through its exact signature; IUP_DEFAULT when there is
 * none or when the handler registered under the name is of another kind.
 * Fn is one of the typedefs of iup.h. */
template <typename Fn, typename... Args>
int callHandler(Ihandle* element, const char* attribute, Args... args) {
    Icallback cb = handlerFor(element, attribute, HandlerKindOf<Fn>::value);
    if (!cb) {
        return IUP_DEFAULT;
    }
    // Through void (*)(), the type compilers accept as any function pointer,
    // so that the cast back to the handler's own signature stays warning-free.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(cb))(element, args...);
}

/* Keys, in terms that need no native toolkit. */
enum class Key {
    None,      /* a key that produces no code (a lone modifier, ...) */
    Character, /* the key produced text: see KeyPress::text */
    Enter,
    Escape,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12
};

struct KeyPress {
    Key key = Key::None;
    int text = 0; /* for Key::Character: the first byte of the produced text, or for a
                     Ctrl letter the plain letter ('a' to 'z') */
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

/* The toolkit key code of a key press, or 0 when the key has no code. */
int keyCode(const KeyPress& press);

/* Fills status (at least 7 bytes) as the mouse callbacks hand it over:
 * position 0 'S' (Shift), 1 'C' (Control), 2 '1', 3 '2', 4 '3' (buttons held;
 * in a release the released button too), blanks otherwise; 'D' at position 5
 * on the press of a double click; then the terminating zero. */
void statusString(char* status, bool shift, bool ctrl, bool button1, bool button2, bool button3,
                  bool doubleClick);

/* Loads a LED description of `size` bytes (zero bytes included) whose errors
 * name `fileName`; IupLoad and IupLoadBuffer are this with a file's contents
 * and with "buffer". Returns null on success or the error text, valid until
 * the next load.
 *
 * What it stores for the parameters of an element:
 *   label, button, toggle    the title string as TITLE
 *   button, toggle, list,
 *   glcanvas, canvas         the action name as ACTION
 *   dial                     the orientation as ORIENTATION, upper case:
 *                            HORIZONTAL, VERTICAL or CIRCULAR; when omitted,
 *                            the brackets' ORIENTATION or else HORIZONTAL
 * A parameter wins over an attribute of the same name in the brackets. */
char* loadDescription(const char* text, std::size_t size, const char* fileName);

/* The number of elements created and not yet destroyed. */
std::size_t liveElementCount();

}  // namespace iup

#endif
