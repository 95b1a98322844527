// SPDX-License-Identifier: MIT
/*
 * iup.h: the application interface of the toolkit layer.
 *
 * A small dialog toolkit: elements described in LED files, handlers bound by
 * name, a main loop, an OpenGL canvas, lists, dials and push buttons. This is
 * the one header an application includes; the element structure and the
 * native backend stay behind it (toolkit/core/internal.h, toolkit/fltk/).
 *
 * Threading: every function is called from the thread that called IupOpen.
 * Null handles: every function accepts a null Ihandle and then does nothing,
 * returning null or 0 where it returns something.
 *
 * Valid C99 as well as C++: the functions have C linkage; the typed
 * registrations of IupSetFunction are C++ overloads beside the C one.
 */
#ifndef TOOLKIT_IUP_H
#define TOOLKIT_IUP_H

typedef struct Ihandle Ihandle;

/* The generic callback type. Every callback is stored as an Icallback and is
 * called through the exact signature of its kind (see the typedefs below);
 * Icallback itself is the signature of a button's ACTION. */
typedef int (*Icallback)(Ihandle*);

typedef int (*IFnff)(Ihandle*, float, float);                 /* canvas ACTION */
typedef int (*IFnii)(Ihandle*, int, int);                     /* RESIZE_CB */
typedef int (*IFniiiis)(Ihandle*, int, int, int, int, char*); /* BUTTON_CB */
typedef int (*IFniis)(Ihandle*, int, int, char*);             /* MOTION_CB */
typedef int (*IFni)(Ihandle*, int);                           /* K_ANY, toggle ACTION */
typedef int (*IFnd)(Ihandle*, double);                        /* dial callbacks */
typedef int (*IFnsii)(Ihandle*, char*, int, int);             /* list ACTION */
typedef int (*IFnfiis)(Ihandle*, float, int, int, char*);     /* WHEEL_CB */

#ifdef __cplusplus
extern "C" {
#endif

/* Callback return codes. */
enum { IUP_IGNORE = -1, IUP_DEFAULT = -2, IUP_CLOSE = -3, IUP_CONTINUE = -4 };

/* Results of IupOpen and IupShow. */
enum { IUP_NOERROR = 0, IUP_ERROR = 1, IUP_OPENED = -1 };

/* Opens the toolkit and connects to the display. Returns IUP_NOERROR,
 * IUP_OPENED when it is already open, or IUP_ERROR when there is no display;
 * the first later call that needs the display then ends the process with a
 * message on standard error. The arguments may be null. */
int IupOpen(int* argc, char*** argv);
/* Destroys every element and forgets the registered handlers. The display
 * connection itself stays open until the process ends: the native toolkit
 * cannot open one again, so a later IupOpen reuses it. */
void IupClose(void);
/* IupControlsOpen (the dial) and IupGLCanvasOpen (the OpenGL canvas) do
 * nothing: every element type, these included, is in the layer's one table
 * of kinds from the start, so descriptions may use them without the calls.
 * They are here so that programs written to call them build unchanged.
 * IupControlsOpen returns IUP_NOERROR. */
int IupControlsOpen(void);
void IupGLCanvasOpen(void);

/* Loads a LED description. Returns null on success, otherwise a one-line error
 * text "file:line:column: message" ("file: message" when the file as a whole
 * is refused) that stays valid until the next load. A failed load creates no
 * element and no name. Works before IupOpen. Only a regular file is read: a
 * directory, FIFO, device or socket is refused at once with
 * "file: not a regular file". When a file given by a relative name cannot be
 * opened or is not a regular file, the message ends with the folder it was
 * looked for in: "quib6.led: No such file or directory (looked in /home/me)". */
char* IupLoad(const char* filename);
/* The same for a description held in memory; errors name the file "buffer". */
char* IupLoadBuffer(const char* buffer);

/* The element defined under this name by a loaded description, or null. */
Ihandle* IupGetHandle(const char* name);
/* Registers func under name in the global handler table (null unregisters);
 * returns the function registered before, or null. A function registered as
 * an Icallback is trusted to have the signature of every event it is bound
 * to, as in C. */
Icallback IupSetFunction(const char* name, Icallback func);
Icallback IupGetFunction(const char* name);

/* Maps the dialog to native widgets on first use and shows it. */
int IupShow(Ihandle* dialog);
int IupHide(Ihandle* dialog);
/* Runs until a callback returns IUP_CLOSE or no dialog is visible. */
int IupMainLoop(void);
/* Processes the pending events and returns. */
void IupFlush(void);
/* A modal message window with one to three buttons (b2 and b3 may be null).
 * Returns the number of the button pressed; Enter and closing the window
 * count as button 1. Works before any dialog was shown. Without a display
 * it writes "title: message" on standard error, then ends the process like
 * every call that needs the display. */
int IupAlarm(const char* title, const char* message, const char* b1, const char* b2,
             const char* b3);
/* The element that has the keyboard focus, or null. */
Ihandle* IupGetFocus(void);

/* Attributes: names are case-insensitive; values are copied. */
void IupSetAttribute(Ihandle* element, const char* name, const char* value);
void IupStoreAttribute(Ihandle* element, const char* name, const char* value);
/* The value, or null when the attribute is not set. The pointer stays valid
 * until the attribute is set again or the element is destroyed. */
char* IupGetAttribute(Ihandle* element, const char* name);

/* Destroys the element and its children. */
void IupDestroy(Ihandle* element);

/* The element's type as the description file names it, in lower case
 * ("dialog", "glcanvas", "list", ...), or null for a null handle. */
char* IupGetClassName(Ihandle* element);
/* The element that contains it, or null for a dialog, a detached element or
 * a null handle. */
Ihandle* IupGetParent(Ihandle* element);

/* OpenGL canvas: makes its context current; swaps its buffers. */
void IupGLMakeCurrent(Ihandle* canvas);
void IupGLSwapBuffers(Ihandle* canvas);

/* Key codes handed to K_ANY.
 *
 * A printable ASCII character is its character code, taken from the text the
 * key produced (Shift+= on a US keyboard gives K_plus, Shift+W gives K_W).
 * Ctrl with a letter is the letter's control code (1 to 26), with or without
 * Shift. Ctrl with any other printable character is that character's code.
 * Enter, Esc, Tab and Backspace are 13, 27, 9 and 8 whatever the modifiers.
 *
 * The navigation and function keys have codes above 255: 256 plus the PC
 * keyboard's extended scan code for the plain key and for Ctrl, and a block of
 * their own from 456 for Shift+navigation keys. Ctrl wins over Shift when both
 * are held. Every code below is distinct.
 *
 * No code (the key never reaches K_ANY): anything with Alt, lone modifiers,
 * characters outside ASCII, keys not listed here. */
enum {
    K_BS = 8,
    K_TAB = 9,
    K_CR = 13,
    K_ESC = 27,
    K_SP = 32,
    K_cA = 1,
    K_cB,
    K_cC,
    K_cD,
    K_cE,
    K_cF,
    K_cG,
    K_cH,
    K_cI,
    K_cJ,
    K_cK,
    K_cL,
    K_cM,
    K_cN,
    K_cO,
    K_cP,
    K_cQ,
    K_cR,
    K_cS,
    K_cT,
    K_cU,
    K_cV,
    K_cW,
    K_cX,
    K_cY,
    K_cZ,
    K_plus = 43,
    K_minus = 45,
    K_D = 68,
    K_F = 70,
    K_O = 79,
    K_R = 82,
    K_S = 83,
    K_T = 84,
    K_W = 87,
    K_a = 97,
    K_d = 100,
    K_s = 115,
    K_w = 119,
    K_UP = 328,
    K_LEFT = 331,
    K_RIGHT = 333,
    K_DOWN = 336,
    K_cUP = 397,
    K_cDOWN = 401,
    K_sUP = 457,
    K_sLEFT = 459,
    K_sRIGHT = 460,
    K_sDOWN = 462,

    K_HOME = 327,
    K_PGUP = 329,
    K_END = 335,
    K_PGDN = 337,
    K_INS = 338,
    K_DEL = 339,
    K_F1 = 315,
    K_F2,
    K_F3,
    K_F4,
    K_F5,
    K_F6,
    K_F7,
    K_F8,
    K_F9,
    K_F10,
    K_F11 = 389,
    K_F12 = 390,

    K_sHOME = 456,
    K_sPGUP = 458,
    K_sEND = 461,
    K_sPGDN = 463,
    K_sINS = 464,
    K_sDEL = 465,
    K_sF1 = 340,
    K_sF2,
    K_sF3,
    K_sF4,
    K_sF5,
    K_sF6,
    K_sF7,
    K_sF8,
    K_sF9,
    K_sF10,
    K_sF11 = 391,
    K_sF12 = 392,

    K_cLEFT = 371,
    K_cRIGHT = 372,
    K_cEND = 373,
    K_cPGDN = 374,
    K_cHOME = 375,
    K_cPGUP = 388,
    K_cINS = 402,
    K_cDEL = 403,
    K_cF1 = 350,
    K_cF2,
    K_cF3,
    K_cF4,
    K_cF5,
    K_cF6,
    K_cF7,
    K_cF8,
    K_cF9,
    K_cF10,
    K_cF11 = 393,
    K_cF12 = 394
};

#ifdef __cplusplus
} /* extern "C" */

/* Typed registration: the layer records the handler's signature and never
 * calls it for an event of another signature. Such a handler bound to the
 * wrong event is not called; one line on standard error names the handler
 * and the event, once. */
Icallback IupSetFunction(const char* name, IFnff func);    /* canvas ACTION */
Icallback IupSetFunction(const char* name, IFnii func);    /* RESIZE_CB */
Icallback IupSetFunction(const char* name, IFniiiis func); /* BUTTON_CB */
Icallback IupSetFunction(const char* name, IFniis func);   /* MOTION_CB */
Icallback IupSetFunction(const char* name, IFni func);     /* K_ANY, toggle ACTION */
Icallback IupSetFunction(const char* name, IFnd func);     /* dial callbacks */
Icallback IupSetFunction(const char* name, IFnsii func);   /* list ACTION */
Icallback IupSetFunction(const char* name, IFnfiis func);  /* WHEEL_CB */
/* Unregisters: a plain nullptr fits every overload above equally. */
Icallback IupSetFunction(const char* name, decltype(nullptr));
#endif

#endif
