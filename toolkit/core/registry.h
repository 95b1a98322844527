// SPDX-License-Identifier: MIT
/*
 * registry.h: the core's global tables, shared by its own files only.
 *
 * Element names (for IupGetHandle) are case-insensitive, as names are in a
 * LED file: they are kept folded to lower case. Handler names (for
 * IupSetFunction and the handler attributes) keep their case, as attribute
 * values do.
 */
#ifndef TOOLKIT_CORE_REGISTRY_H
#define TOOLKIT_CORE_REGISTRY_H

#include "internal.h"

#include <string>

namespace iup {

/* ASCII case folding, independent of the C locale. */
std::string upperCase(std::string text);
std::string lowerCase(std::string text);

/* Element names. Binding a name that is already bound moves it. */
void bindName(const std::string& name, Ihandle* element);
Ihandle* lookupName(const std::string& name);
void forgetNamesOf(const Ihandle* element);
void clearNames();

/* Handler names. */
struct RegisteredHandler {
    Icallback func;
    HandlerKind kind;
};
/* Registers func with its kind (null unregisters); returns the previous one. */
Icallback registerHandler(const std::string& name, Icallback func, HandlerKind kind);
Icallback lookupHandler(const std::string& name);
/* Forgets the handlers and the mismatches already reported. */
void clearHandlers();

}  // namespace iup

#endif
