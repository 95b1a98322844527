// SPDX-License-Identifier: MIT
/*
 * elements.cpp: the element tree, the attribute helpers and the two global
 * name tables.
 *
 * Every element is created here and recorded as live until it is destroyed,
 * so that IupClose can destroy what the application left behind and a stale
 * or repeated IupDestroy does nothing. Destroying an element unmaps it
 * through the backend when it is mapped; children go before their parent.
 */
#include "registry.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

namespace iup {
namespace {

std::unordered_set<Ihandle*>& liveElements() {
    static std::unordered_set<Ihandle*> elements;
    return elements;
}

std::map<std::string, Ihandle*>& nameTable() {
    static std::map<std::string, Ihandle*> names;
    return names;
}

std::map<std::string, RegisteredHandler>& handlerTable() {
    static std::map<std::string, RegisteredHandler> handlers;
    return handlers;
}

/* Handler name, element type and attribute of each mismatch already reported. */
std::set<std::string>& reportedMismatches() {
    static std::set<std::string> reported;
    return reported;
}

/* Indexed by HandlerKind: the typedef of iup.h each kind stands for. */
#define IUP_KIND_NAME(type) #type,
constexpr const char* kHandlerKindNames[] = {"Icallback", IUP_HANDLER_TYPES(IUP_KIND_NAME)};
#undef IUP_KIND_NAME

static_assert(sizeof kHandlerKindNames / sizeof kHandlerKindNames[0] ==
                  static_cast<std::size_t>(HandlerKind::Count),
              "a name for every handler kind");

const char* kindName(HandlerKind kind) {
    return kHandlerKindNames[static_cast<int>(kind)];
}

/* One line per handler name and event, the event being the attribute on
 * that type of element (a list's ACTION is not a button's): a handler bound
 * wrongly in a description file would otherwise repeat the line on every
 * repaint or pointer motion. The record is kept until IupClose. */
void reportMismatch(const Ihandle* element, const std::string& attributeName,
                    const std::string& handlerName, HandlerKind registered, HandlerKind wanted) {
    const std::string key = handlerName + '\0' + element->type + '\0' + attributeName;
    if (!reportedMismatches().insert(key).second) {
        return;
    }
    std::fprintf(stderr,
                 "toolkit: handler '%s' (%s) does not fit %s of %s (%s); it is not called\n",
                 handlerName.c_str(), kindName(registered), attributeName.c_str(),
                 element->type.c_str(), kindName(wanted));
}

void destroyTree(Ihandle* element) {
    for (Ihandle* child : element->children) {
        child->parent = nullptr;
        destroyTree(child);
    }
    if (element->native) {
        backend().unmap(element);
    }
    forgetNamesOf(element);
    liveElements().erase(element);
    delete element;
}

}  // namespace

namespace {

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), upperAscii);
    return text;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
    return text;
}

bool sameText(const char* value, const char* keyword) {
    if (!value || !keyword) {
        return false;
    }
    for (; *value && *keyword; ++value, ++keyword) {
        if (upperAscii(*value) != upperAscii(*keyword)) {
            return false;
        }
    }
    return *value == *keyword;
}

Ihandle* createElement(const std::string& type) {
    Ihandle* element = new Ihandle;
    element->type = lowerCase(type);
    element->kind = findElementKind(type);
    liveElements().insert(element);
    return element;
}

void destroyElement(Ihandle* element) {
    if (!element || liveElements().count(element) == 0) {
        return;
    }
    if (Ihandle* parent = element->parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), element), siblings.end());
        element->parent = nullptr;
    }
    destroyTree(element);
}

/* A child that already has a parent stays where it is: an element belongs to
 * one tree, in one place. */
void appendChild(Ihandle* parent, Ihandle* child) {
    if (!parent || !child || child->parent) {
        return;
    }
    child->parent = parent;
    parent->children.push_back(child);
}

void destroyAllElements() {
    // Names first, so that each destruction does not search the name table.
    clearNames();
    std::vector<Ihandle*> roots;
    for (Ihandle* element : liveElements()) {
        if (!element->parent) {
            roots.push_back(element);
        }
    }
    for (Ihandle* root : roots) {
        destroyTree(root);
    }
}

std::size_t liveElementCount() {
    return liveElements().size();
}

const char* attribute(const Ihandle* element, const char* name) {
    if (!element || !name) {
        return nullptr;
    }
    auto found = element->attributes.find(upperCase(name));
    return found == element->attributes.end() ? nullptr : found->second.c_str();
}

/* "YES" and "ON" in any case are yes; anything else, or no value, is no
 * (sameText takes no value for a mismatch). */
bool attributeIsYes(const Ihandle* element, const char* name) {
    const char* value = attribute(element, name);
    return sameText(value, "YES") || sameText(value, "ON");
}

Icallback handlerOf(const Ihandle* element, const char* attributeName) {
    const char* handlerName = attribute(element, attributeName);
    return handlerName ? lookupHandler(handlerName) : nullptr;
}

Icallback handlerFor(const Ihandle* element, const char* attributeName, HandlerKind wanted) {
    const char* handlerName = attribute(element, attributeName);
    if (!handlerName) {
        return nullptr;
    }
    auto found = handlerTable().find(handlerName);
    if (found == handlerTable().end()) {
        return nullptr;
    }
    const RegisteredHandler& handler = found->second;
    if (handler.kind != HandlerKind::Generic && handler.kind != wanted) {
        reportMismatch(element, upperCase(attributeName), handlerName, handler.kind, wanted);
        return nullptr;
    }
    return handler.func;
}

void bindName(const std::string& name, Ihandle* element) {
    nameTable()[lowerCase(name)] = element;
}

Ihandle* lookupName(const std::string& name) {
    auto found = nameTable().find(lowerCase(name));
    return found == nameTable().end() ? nullptr : found->second;
}

void forgetNamesOf(const Ihandle* element) {
    auto& names = nameTable();
    for (auto it = names.begin(); it != names.end();) {
        it = it->second == element ? names.erase(it) : std::next(it);
    }
}

void clearNames() {
    nameTable().clear();
}

Icallback registerHandler(const std::string& name, Icallback func, HandlerKind kind) {
    auto& handlers = handlerTable();
    auto found = handlers.find(name);
    Icallback previous = found == handlers.end() ? nullptr : found->second.func;
    if (func) {
        handlers[name] = RegisteredHandler{func, kind};
    } else if (found != handlers.end()) {
        handlers.erase(found);
    }
    return previous;
}

Icallback lookupHandler(const std::string& name) {
    auto found = handlerTable().find(name);
    return found == handlerTable().end() ? nullptr : found->second.func;
}

void clearHandlers() {
    handlerTable().clear();
    reportedMismatches().clear();
}

}  // namespace iup
