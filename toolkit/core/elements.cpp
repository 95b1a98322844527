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
#include <map>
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

std::map<std::string, Icallback>& handlerTable() {
    static std::map<std::string, Icallback> handlers;
    return handlers;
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

/* "YES" and "ON" in any case are yes; anything else, or no value, is no. */
bool attributeIsYes(const Ihandle* element, const char* name) {
    const char* value = attribute(element, name);
    if (!value) {
        return false;
    }
    return sameText(value, "YES") || sameText(value, "ON");
}

Icallback handlerOf(const Ihandle* element, const char* attributeName) {
    const char* handlerName = attribute(element, attributeName);
    return handlerName ? lookupHandler(handlerName) : nullptr;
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

Icallback registerHandler(const std::string& name, Icallback func) {
    auto& handlers = handlerTable();
    auto found = handlers.find(name);
    Icallback previous = found == handlers.end() ? nullptr : found->second;
    if (func) {
        handlers[name] = func;
    } else if (found != handlers.end()) {
        handlers.erase(found);
    }
    return previous;
}

Icallback lookupHandler(const std::string& name) {
    auto found = handlerTable().find(name);
    return found == handlerTable().end() ? nullptr : found->second;
}

void clearHandlers() {
    handlerTable().clear();
}

}  // namespace iup
